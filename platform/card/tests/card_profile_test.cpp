/*
 * Checks the text GoogleTest prints for a CardProfile, which is what identifies a card in the
 * output of a failing test. One test looks for fragments that must or must not appear for three
 * attachments; the other changes one setting at a time and requires the text to move away from the
 * default's. Both get the text through the same helper, and neither needs a running card.
 */
#include "card/card_profile.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "record_ids.h"

namespace hvw::card {
namespace {

// PrintToString uses the type's own printer where there is one; GoogleTest's fallback is a dump of
// raw bytes, which would contain none of the fragments expected below.
std::string Text(const CardProfile& profile) {
    return ::testing::PrintToString(profile);
}

TEST(CardProfileText, NamesWhatAReaderLooksFor) {
    CardProfile isa;
    isa.bus = CardBus::kIsa;
    // Three hex digits here, but the text is expected to pad to four: 0x0300.
    isa.io_base = 0x300;
    CardProfile mapped;
    // Not a bridge identity, so the registers are memory-mapped: the text must give the memory
    // base and leave out the I/O base.
    mapped.pci_device_id = 0x1101;
    // An override with words replaces the record's contents and prints them in hex; one holding
    // nullopt takes the record away and prints as missing.
    mapped.record_overrides[RID_REGULATORY_DOMAIN] = std::vector<std::uint16_t>{1};
    mapped.record_overrides[RID_PHY_TYPE] = std::nullopt;
    // Fragments are matched as plain substrings, so punctuation in them matters. The default hides
    // ", record " with its comma because "strict record checks" rightly contains the word. The ISA
    // case hides "1638" and "memory", since neither a PCI identity nor a memory base applies
    // there.
    const struct {
        CardProfile profile;
        std::vector<std::string> shown;
        std::vector<std::string> hidden;
    } cases[] = {
        {CardProfile{},
         {"pci 1638:1100 bridge, subsystem 5648:2410 revision 2, io 0xe000, memory 0xf4000000, "
          "interrupt 10",
          "mac 02:48:56:24:10:01", "serial \"HVW000000001\"", "generation 2", "primary 1.2 level 2",
          "station 1.7 level 8", "build 4", "firmware id \"HVW2410A-STA.bin\"", "channels 0x07ff",
          "domain 0x10", "phy 2", "privacy", "strict record checks"},
         {", record ", "also changed"}},
        {isa, {"isa, io 0x0300, interrupt 10"}, {"1638", "memory"}},
        {mapped,
         {"pci 1638:1101 memory-mapped", "memory 0xf4000000",
          "record fd11 = 0001, record fdc0 missing"},  // RID_REGULATORY_DOMAIN, RID_PHY_TYPE
         {"io 0x"}},
    };
    for (const auto& c : cases) {
        const std::string text = Text(c.profile);
        // The text must stay on one line, whatever the profile holds.
        EXPECT_EQ(text.find('\n'), std::string::npos) << text;
        for (const std::string& part : c.shown) {
            EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
        }
        for (const std::string& part : c.hidden) {
            EXPECT_EQ(text.find(part), std::string::npos) << part << " in " << text;
        }
    }
}

// A profile that differs from the default in any one field prints differently.
TEST(CardProfileText, TellsEveryFieldApart) {
    // Each entry must set a value other than the default, as revision 3 does against the usual 2;
    // otherwise the texts match and the entry fails. A field added to CardProfile is covered only
    // once it has an entry here. The two override entries differ in kind: nullopt removes the
    // record, while an empty vector keeps it with no words.
    const std::vector<std::pair<const char*, std::function<void(CardProfile&)>>> changes = {
        {"bus", [](CardProfile& p) { p.bus = CardBus::kPcmcia; }},
        {"vendor", [](CardProfile& p) { p.pci_vendor_id = 0x16EC; }},
        {"device", [](CardProfile& p) { p.pci_device_id = 0x3685; }},
        {"subsystem vendor", [](CardProfile& p) { p.pci_subsystem_vendor_id = 1; }},
        {"subsystem", [](CardProfile& p) { p.pci_subsystem_id = 1; }},
        {"revision", [](CardProfile& p) { p.pci_revision = 3; }},
        {"io base", [](CardProfile& p) { p.io_base = 0xD000; }},
        {"memory base", [](CardProfile& p) { p.memory_base = 0xF5000000; }},
        {"interrupt", [](CardProfile& p) { p.interrupt_line = 5; }},
        {"mac address", [](CardProfile& p) { p.mac_address[5] = 0x02; }},
        {"serial", [](CardProfile& p) { p.serial_number = "X"; }},
        {"mac identity", [](CardProfile& p) { p.mac_identity.major = 1; }},
        {"mac identity minor", [](CardProfile& p) { p.mac_identity.minor = 9; }},
        {"primary identity", [](CardProfile& p) { p.primary_identity.minor = 9; }},
        {"primary identity id", [](CardProfile& p) { p.primary_identity.component_id = 9; }},
        {"station identity", [](CardProfile& p) { p.station_identity.major = 9; }},
        {"station identity variant", [](CardProfile& p) { p.station_identity.variant = 9; }},
        {"primary level", [](CardProfile& p) { p.primary_supplier.top = 3; }},
        {"primary bottom", [](CardProfile& p) { p.primary_supplier.bottom = 0; }},
        {"station level", [](CardProfile& p) { p.station_supplier.top = 4; }},
        {"station role", [](CardProfile& p) { p.station_supplier.role = 2; }},
        {"modem supplier", [](CardProfile& p) { p.modem_supplier.top = 2; }},
        {"controller supplier", [](CardProfile& p) { p.controller_supplier.top = 2; }},
        {"modem actor", [](CardProfile& p) { p.modem_actor.top = 2; }},
        {"controller actor", [](CardProfile& p) { p.controller_actor.top = 2; }},
        {"build", [](CardProfile& p) { p.firmware_build = 5; }},
        {"firmware id", [](CardProfile& p) { p.firmware_id_text = "X"; }},
        {"channels", [](CardProfile& p) { p.channel_mask = 0x1FFF; }},
        {"domain", [](CardProfile& p) { p.regulatory_domain = 0x30; }},
        {"phy", [](CardProfile& p) { p.phy_type = 1; }},
        {"privacy", [](CardProfile& p) { p.privacy_implemented = false; }},
        {"strict", [](CardProfile& p) { p.strict_record_checks = false; }},
        {"override", [](CardProfile& p) { p.record_overrides[RID_PORT_TYPE] = std::nullopt; }},
        {"override words",
         [](CardProfile& p) { p.record_overrides[RID_PORT_TYPE] = std::vector<std::uint16_t>{}; }},
        {"download buffer", [](CardProfile& p) { p.download_buffer[0] = 0x0900; }},
        {"card information", [](CardProfile& p) { p.card_information.push_back(0); }},
    };
    const std::string usual = Text(CardProfile{});
    for (const auto& [field, change] : changes) {
        // A fresh profile for each change keeps them from adding up. With a shared one, an earlier
        // difference would hide a later field that the text leaves out.
        CardProfile profile;
        change(profile);
        // Compared with the default only, so two different changes may still print alike.
        EXPECT_NE(Text(profile), usual) << field;
    }
}

}  // namespace
}  // namespace hvw::card
