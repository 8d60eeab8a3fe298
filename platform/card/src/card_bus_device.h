#pragma once

// The card as a device on the machine's bus: its regions as its attachment lays them out, each
// access decoded to the register file or the attribute memory, its PCI configuration space and
// its interrupt line.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "bus/device.h"

namespace hvw::card {

class MacController;

class CardBusDevice final : public bus::Device {
  public:
    explicit CardBusDevice(MacController& card);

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

    // The card calls this from its own state change when its line moved.
    void TellInterruptListener() const;

  private:
    // What a region decodes to.
    enum class Decoding { kRegisterPorts, kRegisterWindow, kAttributeMemory };
    struct Layout {
        bus::Region region;
        Decoding decoding;
    };

    const Layout* LayoutOf(std::size_t region) const;

    MacController& card_;
    std::vector<Layout> layout_;
    std::function<void()> listener_;
};

}  // namespace hvw::card
