/*
 * Builds the simulated machine the library tests run on and works out the adapter names,
 * descriptions and registry paths they expect from the library. The constructor installs the
 * stations, loads the driver, boots the first ones, then enters the owner process and loads
 * HVXWIOC, so a test body can call the exports at once. The lookups index the machine's stations
 * and pick their text form by its Windows release.
 */
#include "library_machine.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>

#include "hvxwnds/driver_package.h"
#include "win32/module_api.h"

namespace hvxwioc::testing {

LibraryMachine::LibraryMachine(WindowsVersion version, unsigned stations, unsigned booted)
    : machine(version, hvxwnds::DriverPackage()) {
    for (unsigned i = 0; i < stations; ++i) {
        hvw::card::CardProfile profile;
        profile.io_base = 0xE000 + 0x100 * i;
        profile.memory_base = 0xF4000000 + 0x100000 * i;
        profile.interrupt_line = static_cast<UCHAR>(10 + i);
        profile.mac_address[5] = static_cast<UCHAR>(1 + i);
        machine.AddStation(profile);
    }
    EXPECT_EQ(machine.LoadDriver(), NDIS_STATUS_SUCCESS);
    // Needs booted to be no more than stations, since the index is not checked here.
    for (unsigned i = 0; i < booted; ++i) {
        EXPECT_EQ(machine.BootStation(*machine.Stations()[i]), NDIS_STATUS_SUCCESS);
    }
    // Entered before the load, so that the library goes into the owner process. The member is
    // declared after machine and so is destroyed before it.
    scope_ = std::make_unique<hvw::win32::OwnerScope>(machine.User());
    EXPECT_NE(LoadLibraryA("HVXWIOC.DLL"), 0u);
}

LibraryMachine::~LibraryMachine() {
    EXPECT_TRUE(machine.Host().Violations().empty());
}

std::string LibraryMachine::NameOf(unsigned station) const {
    return machine.Stations()[station]->description.name;
}

std::string LibraryMachine::DescriptionOf(unsigned station) const {
    const std::string description = machine.Driver().device_description;
    switch (machine.Version()) {
        case WindowsVersion::kWindowsNt4:
            // NT 4 numbers from 1, so station 0 is listed as "[1] ".
            return "[" + std::to_string(station + 1) + "] " + description;
        case WindowsVersion::kWindows2000:
        case WindowsVersion::kWindowsXp:
            // The fixed zeros give four digits for stations 0 to 9: station 1 becomes "[0001] ".
            return "[000" + std::to_string(station) + "] " + description;
        default:
            return kVendorDescription;
    }
}

// The class key's name as the library spells it; the installer's has the GUID in capitals.
std::string LibraryMachine::PathOf(unsigned station) const {
    const std::string instance = "000" + std::to_string(station);
    switch (machine.Version()) {
        case WindowsVersion::kWindowsNt4:
            return "System\\CurrentControlSet\\Services\\" + NameOf(station) + "\\Parameters";
        case WindowsVersion::kWindows2000:
        case WindowsVersion::kWindowsXp:
            return "System\\CurrentControlSet\\Control\\Class\\"
                   "{4d36e972-e325-11ce-bfc1-08002be10318}\\" +
                   instance;
        default:
            return "System\\CurrentControlSet\\Services\\Class\\Net\\" + instance;
    }
}

const std::string& LibraryMachine::KeyOf(unsigned station) const {
    return machine.Stations()[station]->key;
}

std::string ReleaseName(const ::testing::TestParamInfo<WindowsVersion>& info) {
    std::string name = hvw::win32::DisplayName(info.param);
    // Test names may not hold spaces or punctuation. The cast keeps a negative char out of
    // isalnum, where it would be undefined.
    std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
    return name;
}

std::vector<std::string> TextsOf(const char* list, unsigned long size) {
    std::vector<std::string> texts;
    for (unsigned long offset = 0; list && offset < size;) {
        // Bounded by what is left, so a last text without a terminator is still read safely within
        // size. "A\0a\0\0" with size 5 gives offsets 0, 2 and 4: "A", "a" and the closing "".
        const std::size_t length = strnlen(list + offset, size - offset);
        texts.emplace_back(list + offset, length);
        offset += length + 1;
    }
    return texts;
}

}  // namespace hvxwioc::testing
