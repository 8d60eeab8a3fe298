#pragma once

// A machine of one Windows release with our stations installed and the driver started on the
// ones asked for, and the test acting as its owner process with HVXWIOC loaded, as a program
// linked to the library has it: the exports are then called as plain functions.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "win32/calling_thread.h"
#include "win32/windows_version.h"

namespace hvxwioc::testing {

using hvw::win32::WindowsVersion;

inline constexpr WindowsVersion kEveryRelease[] = {
    WindowsVersion::kWindows95,  WindowsVersion::kWindows98,   WindowsVersion::kWindowsMe,
    WindowsVersion::kWindowsNt4, WindowsVersion::kWindows2000, WindowsVersion::kWindowsXp};

// What the driver registers an adapter under with the virtual device: its vendor description.
inline constexpr char kVendorDescription[] = "Halvex HVW2410A WLAN PCI adapter PC Card";

class LibraryMachine {
  public:
    // `booted` of the `stations` installed are started, the first ones first.
    LibraryMachine(WindowsVersion version, unsigned stations = 1, unsigned booted = 1);
    ~LibraryMachine();

    bool Is9x() const { return hvw::win32::IsWindows9x(machine.Version()); }
    // What the library lists the n-th adapter under: name, description and registry path.
    std::string NameOf(unsigned station) const;
    std::string DescriptionOf(unsigned station) const;
    std::string PathOf(unsigned station) const;
    // The adapter's key as the installer gave it, for editing it.
    const std::string& KeyOf(unsigned station) const;

    hvw::machine::Machine machine;

  private:
    std::unique_ptr<hvw::win32::OwnerScope> scope_;
};

std::string ReleaseName(const ::testing::TestParamInfo<WindowsVersion>& info);

// The texts of a name list, in order, its closing empty text included.
std::vector<std::string> TextsOf(const char* list, unsigned long size);

}  // namespace hvxwioc::testing
