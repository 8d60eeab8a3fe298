#pragma once

// The card as a device on the machine's bus: its regions as its attachment lays them out, each
// access decoded to the register file or the attribute memory, its PCI configuration space and
// its interrupt line.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "attribute_memory.h"
#include "bus/device.h"
#include "card/card_profile.h"
#include "card/fault_knobs.h"
#include "card/pci_config_space.h"
#include "event_registers.h"
#include "register_file.h"

namespace hvw::card {

class CardBusDevice final : public bus::Device {
  public:
    CardBusDevice(const CardProfile& profile, const FaultKnobs& faults, RegisterFile& registers,
                  AttributeMemory& attribute_memory, PciConfigSpace& pci,
                  EventRegisters& event_registers);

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
    // What a region decodes to.
    enum class Decoding { kRegisterPorts, kRegisterWindow, kAttributeMemory };
    struct Layout {
        bus::Region region;
        Decoding decoding;
    };

    const Layout* LayoutOf(std::size_t region) const;

    const CardProfile& profile_;
    const FaultKnobs& faults_;
    RegisterFile& registers_;
    AttributeMemory& attribute_memory_;
    PciConfigSpace& pci_;
    EventRegisters& event_registers_;
    std::vector<Layout> layout_;
};

}  // namespace hvw::card
