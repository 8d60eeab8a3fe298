#include "card/card_profile.h"

#include "card_identity.h"

namespace hvw::card {

std::vector<std::uint8_t> CardProfile::DefaultCardInformation() {
    // The tuple chain; the identity bytes the driver checks are laid over it from
    // kCardIdentityPattern so that both sides take them from one place.
    std::vector<std::uint8_t> tuples = {
        0x01, 0x03, 0,    0,    0,                         // device tuple (identity)
        0x17, 0x04, 0,    0,    0,    0,                   // attribute device tuple (identity)
        0x20, 0x04, 0,    0,    0,    0,                   // manufacturer tuple (identity)
        0x21, 0x02, 0x06, 0x00,                            // function: network adapter
        0x15, 0x28, 0x04, 0x01,                            // version 1 tuple and its texts
        'H',  'a',  'l',  'v',  'e',  'x',  0,             //
        'H',  'V',  'W',  '2',  '4',  '1',  '0',  'A', 0,  //
        'W',  'i',  'r',  'e',  'l',  'e',  's',  's', ' ', 'L', 'A',
        'N',  ' ',  'P',  'C',  ' ',  'C',  'a',  'r', 'd', 0,   0xFF,  //
        0x1A, 0x05, 0x01, 0x01, 0xE0, 0x03, 0x03,                       // configuration at 0x3E0
        0x1B, 0x01, 0x41,                                               // default entry, index 1
        0xFF,                                                           // end of chain
    };
    for (const CardIdentityByte& identity : kCardIdentityPattern) {
        tuples[identity.attribute_offset / 2] = identity.value;
    }
    return tuples;
}

CardAttachment CardProfile::Attachment() const {
    if (bus != CardBus::kPci) {
        return CardAttachment::kIoPorts;
    }
    return IsBridgePciIdentity(PciIdentity()) ? CardAttachment::kBridge
                                              : CardAttachment::kMemoryMapped;
}

std::uint32_t CardProfile::PciIdentity() const {
    return ::PciIdentity(pci_vendor_id, pci_device_id);
}

}  // namespace hvw::card
