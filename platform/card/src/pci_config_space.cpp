#include "card/pci_config_space.h"

#include "card_identity.h"
#include "mac_registers.h"

namespace hvw::card {
namespace {

constexpr std::uint32_t kVendorId = 0x00;
constexpr std::uint32_t kCommand = 0x04;
constexpr std::uint32_t kRevisionAndClass = 0x08;
constexpr std::uint32_t kSubsystem = 0x2C;
constexpr std::uint32_t kInterrupt = 0x3C;
constexpr std::uint32_t kBar0 = 0x10;
constexpr std::uint32_t kBar2 = 0x18;
constexpr std::uint32_t kBar3 = 0x1C;
constexpr std::uint32_t kIoSpace = 0x1;

// Both attachments present the adapter as a network controller (class 0x02, subclass 0x80) that
// the machine's firmware has already set up: I/O and memory decoding on, interrupt pin A.
constexpr std::uint32_t kNetworkControllerClass = 0x02800000;
constexpr std::uint16_t kDecodingOn = 0x0003;
constexpr std::uint8_t kInterruptPinA = 1;

}  // namespace

PciConfigSpace::PciConfigSpace(const CardProfile& profile) {
    if (profile.Attachment() == CardAttachment::kIoPorts) {
        return;  // off PCI the bus never reaches it
    }
    StoreDword(kVendorId, profile.PciIdentity());
    StoreDword(kCommand, kDecodingOn);
    StoreDword(kRevisionAndClass, kNetworkControllerClass | profile.pci_revision);
    StoreDword(kSubsystem, (static_cast<std::uint32_t>(profile.pci_subsystem_id) << 16) |
                               profile.pci_subsystem_vendor_id);
    StoreDword(kInterrupt, (kInterruptPinA << 8) | profile.interrupt_line);
    if (profile.Attachment() == CardAttachment::kBridge) {
        bars_[0] = {kBar2, ATTRIBUTE_MEMORY_BYTES, 0};
        bars_[1] = {kBar3, REG_FILE_PORTS, kIoSpace};
        StoreDword(kBar2, profile.memory_base);
        StoreDword(kBar3, profile.io_base | kIoSpace);
    } else {
        bars_[0] = {kBar0, kRegisterWindowBytes, 0};
        StoreDword(kBar0, profile.memory_base);
    }
}

std::uint8_t PciConfigSpace::Read(std::uint32_t offset) const {
    return offset < kPciConfigBytes ? bytes_[offset] : 0xFF;
}

void PciConfigSpace::Write(std::uint32_t offset, std::uint8_t value) {
    if (const Bar* bar = BarAt(offset)) {
        WriteBarByte(*bar, offset, value);
    } else if (offset == kCommand || offset == kCommand + 1 || offset == kInterrupt) {
        bytes_[offset] = value;
    }
}

void PciConfigSpace::StoreDword(std::uint32_t offset, std::uint32_t value) {
    for (std::uint32_t i = 0; i < 4; ++i) {
        bytes_[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

const PciConfigSpace::Bar* PciConfigSpace::BarAt(std::uint32_t offset) const {
    for (const Bar& bar : bars_) {
        if (bar.size != 0 && offset >= bar.offset && offset < bar.offset + 4) {
            return &bar;
        }
    }
    return nullptr;
}

// A BAR keeps only the address bits its size leaves free, so writing all ones reads back the
// size mask.
void PciConfigSpace::WriteBarByte(const Bar& bar, std::uint32_t offset, std::uint8_t value) {
    std::uint32_t dword = 0;
    for (std::uint32_t i = 0; i < 4; ++i) {
        dword |= static_cast<std::uint32_t>(bytes_[bar.offset + i]) << (8 * i);
    }
    const std::uint32_t shift = 8 * (offset - bar.offset);
    dword = (dword & ~(0xFFu << shift)) | (static_cast<std::uint32_t>(value) << shift);
    StoreDword(bar.offset, (dword & ~(bar.size - 1)) | bar.flags);
}

}  // namespace hvw::card
