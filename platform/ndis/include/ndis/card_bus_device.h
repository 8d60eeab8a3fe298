#pragma once

// The card as a bus device, until the card offers one of its own: its regions by how it sits on
// the bus, and the placement its profile names.

#include "bus/bus.h"

namespace hvw::card {
class MacController;
struct CardProfile;
}  // namespace hvw::card

namespace hvw::ndis {

class CardBusDevice : public bus::Device {
  public:
    explicit CardBusDevice(card::MacController& card) : card_(card) {}

    std::vector<bus::Region> Regions() const override;
    std::uint16_t Read16(std::size_t region, std::uint32_t offset) override;
    std::uint8_t Read8(std::size_t region, std::uint32_t offset) override;
    void Write16(std::size_t region, std::uint32_t offset, std::uint16_t value) override;
    void Write8(std::size_t region, std::uint32_t offset, std::uint8_t value) override;
    std::uint32_t ReadConfig(std::uint32_t offset, void* buffer, std::uint32_t length) override;
    std::uint32_t WriteConfig(std::uint32_t offset, const void* buffer,
                              std::uint32_t length) override;
    bool InterruptAsserted() const override;
    void SetInterruptListener(std::function<void()> listener) override;

  private:
    bool IsAttributeMemory(std::size_t region) const;
    bool IsRegisterWindow(std::size_t region) const;

    card::MacController& card_;
};

bus::Placement PlacementOf(const card::CardProfile& profile);

}  // namespace hvw::ndis
