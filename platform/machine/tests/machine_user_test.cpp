// The machine's user side: its programs run on the machine's clock against the machine's
// registry and release, and the machine goes cleanly with a program still running.

#include <gtest/gtest.h>

#include <string>

#include "machine/machine.h"
#include "win32/process_api.h"
#include "win32/registry_api.h"
#include "win32/synch_api.h"
#include "win32/system_info_api.h"

namespace hvw::machine {
namespace {

// Every second, for as long as the machine runs, the version the registry and GetVersion give.
TEST(MachineUserTest, AProgramRunsOnTheMachinesClockRegistryAndRelease) {
    std::vector<std::string> seen;
    {
        Machine machine(win32::WindowsVersion::kWindows98, DriverPackage{});
        machine.User().AddProgram("POLL.EXE", [&](win32::Process&) {
            for (;;) {
                Sleep(1000);
                HKEY key = 0;
                RegOpenKeyExA(HKEY_LOCAL_MACHINE, R"(Software\Microsoft\Windows\CurrentVersion)", 0,
                              KEY_READ, &key);
                char version[32] = {};
                DWORD size = sizeof(version);
                RegQueryValueExA(key, "VersionNumber", nullptr, nullptr,
                                 reinterpret_cast<BYTE*>(version), &size);
                RegCloseKey(key);
                seen.push_back(std::to_string(GetTickCount()) + " " + version + " " +
                               std::to_string(GetVersion()));
            }
            return 0;
        });
        machine.User().Start("POLL.EXE", SW_HIDE);
        machine.Scheduler().Advance(2'500'000);
    }
    const std::string ninety_eight = std::to_string(0xC0000A04u);
    EXPECT_EQ(seen, (std::vector<std::string>{"1000 4.10.1998 " + ninety_eight,
                                              "2000 4.10.1998 " + ninety_eight}));
}

}  // namespace
}  // namespace hvw::machine
