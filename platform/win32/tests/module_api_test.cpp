// Modules from the machine's table: per-process loads and state, typed exports, modules the
// machine lacks, and KERNEL32.DLL as each Windows family has it.

#include "win32/module_api.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "user_side_fixture.h"
#include "win32/calling_thread.h"
#include "win32/handle_api.h"
#include "win32/last_error.h"
#include "win32/module_table.h"
#include "win32/synch_api.h"

namespace hvw::win32 {
namespace {

using ::testing::ElementsAre;

// A library's globals: a counter its export bumps, and a note when a load of it ends.
struct CounterGlobals {
    std::vector<std::string>* log = nullptr;
    int bumps = 0;
    ~CounterGlobals() { log->push_back("counter gone after " + std::to_string(bumps)); }
};

int Bump() {
    return ++CallingProcess().ModuleState<CounterGlobals>().bumps;
}

using BumpFunction = int();

class ModuleTest : public UserSideTest {
  protected:
    explicit ModuleTest(WindowsVersion version = WindowsVersion::kWindowsXp)
        : UserSideTest(version) {
        ModuleDefinition counter{.file_name = "Counter.dll",
                                 .exports = {{"Bump", ProcOf(&Bump)}},
                                 .installed = true,
                                 .make_state = [this] {
                                     auto globals = std::make_shared<CounterGlobals>();
                                     globals->log = &log;
                                     return PerProcessState{typeid(CounterGlobals), globals};
                                 }};
        user->AddModule(std::move(counter));
        user->AddModule({.file_name = "HVXWCSH.DLL", .installed = false});
    }

    // Bumps the counter of the calling process through a freshly looked-up export.
    static int BumpThrough(HMODULE module) {
        BumpFunction* const bump = ProcAs<BumpFunction>(GetProcAddress(module, "Bump"));
        return bump ? bump() : -1;
    }
};

TEST_F(ModuleTest, EachProcessHasItsOwnLoadWhoseStateGoesWithTheLastReference) {
    AddProgram("FIRST.EXE", [&](Process&) {
        const HMODULE module = LoadLibraryA("counter");
        const int once = BumpThrough(module);
        const int twice = BumpThrough(module);
        Note("first " + std::to_string(once) + " " + std::to_string(twice));
        Sleep(10);
        EXPECT_EQ(LoadLibraryA("COUNTER.DLL"), module);
        EXPECT_TRUE(FreeLibrary(module));
        Note("still " + std::to_string(BumpThrough(module)));
        EXPECT_TRUE(FreeLibrary(module));
        EXPECT_EQ(GetModuleHandleA("Counter.dll"), 0u);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
        EXPECT_FALSE(FreeLibrary(module));
        Note("reloaded " + std::to_string(BumpThrough(LoadLibraryA("Counter.dll"))));
        return 0;
    });
    AddProgram("SECOND.EXE", [&](Process&) {
        Sleep(5);
        Note("second " + std::to_string(BumpThrough(LoadLibraryA("C:\\WINDOWS\\COUNTER.DLL"))));
        Sleep(20);
        return 0;  // without FreeLibrary: the load ends with the process
    });
    Start("FIRST.EXE");
    Start("SECOND.EXE");
    clock.RunUntilIdle();
    EXPECT_THAT(log, ElementsAre("0 first 1 2", "5 second 1", "10 still 3", "counter gone after 3",
                                 "10 reloaded 1", "counter gone after 1", "counter gone after 1"));
}

TEST_F(ModuleTest, LookUpsThatFailSayWhy) {
    const OwnerScope scope(*user);
    EXPECT_EQ(LoadLibraryA("HVXWCSH.DLL"), 0u);  // in the table, not on this machine
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    EXPECT_EQ(LoadLibraryA("NOWHERE.DLL"), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    EXPECT_FALSE(GetProcAddress(user->Modules().Find("Counter.dll")->handle, "Bump"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));  // not loaded here

    const HMODULE counter = LoadLibraryA("COUNTER.DLL");
    EXPECT_FALSE(GetProcAddress(counter, "bump"));  // export names keep their case
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    EXPECT_EQ(ProcAs<int(int)>(GetProcAddress(counter, "Bump")), nullptr);  // another type
    EXPECT_NE(ProcAs<BumpFunction>(GetProcAddress(counter, "Bump")), nullptr);
    EXPECT_FALSE(GetProcAddress(GetModuleHandleA(nullptr), "Bump"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    FreeLibrary(counter);
}

// An applet's globals load its resource library when it is loaded and free it when unloaded,
// as the configuration applet's application object does.
struct AppletGlobals {
    AppletGlobals() : resources(LoadLibraryA("RES.DLL")) {}
    ~AppletGlobals() { FreeLibrary(resources); }
    HMODULE resources;
};

TEST_F(ModuleTest, AModulesStateMayLoadAndFreeOtherModules) {
    user->AddModule({.file_name = "RES.DLL"});
    user->AddModule({.file_name = "APPLET.CPL", .make_state = StateOf<AppletGlobals>()});
    AddProgram("TRAY.EXE", [&](Process& process) {
        const HMODULE applet = LoadLibraryA("APPLET.CPL");
        EXPECT_NE(GetModuleHandleA("RES.DLL"), 0u);
        EXPECT_EQ(process.ModuleState<AppletGlobals>().resources, GetModuleHandleA("RES"));
        FreeLibrary(applet);
        Note("res " + std::to_string(GetModuleHandleA("RES.DLL")));
        LoadLibraryA("APPLET.CPL");  // left loaded: the process's end unloads both
        return 0;
    });
    Start("TRAY.EXE");
    clock.RunUntilIdle();
    EXPECT_THAT(log, ElementsAre("0 res 0"));
}

// The driver interface library looks OpenVxDHandle up at run time; only the 9x family has it.
TEST(Kernel32Test, OpenVxDHandleIsThereOnlyOnThe9xFamily) {
    for (const WindowsVersion version :
         {WindowsVersion::kWindows95, WindowsVersion::kWindows98, WindowsVersion::kWindowsMe,
          WindowsVersion::kWindowsNt4, WindowsVersion::kWindows2000, WindowsVersion::kWindowsXp}) {
        sim::Scheduler clock;
        Registry registry;
        UserSide user(clock, registry, version);
        const OwnerScope scope(user);
        EXPECT_EQ(GetVersion(), GetVersionValue(version));
        const HMODULE kernel32 = GetModuleHandleA("KERNEL32.DLL");
        ASSERT_NE(kernel32, 0u) << DisplayName(version);
        auto* const open_vxd_handle =
            ProcAs<HANDLE(HANDLE)>(GetProcAddress(kernel32, "OpenVxDHandle"));
        ASSERT_EQ(open_vxd_handle != nullptr, IsWindows9x(version)) << DisplayName(version);
        if (open_vxd_handle) {
            const HANDLE event = CreateEventA(nullptr, FALSE, FALSE, "MacIoctlEvent1");
            EXPECT_NE(open_vxd_handle(event), 0u);
            const HANDLE mutex = CreateMutexA(nullptr, FALSE, nullptr);
            EXPECT_EQ(open_vxd_handle(mutex), 0u);
            CloseHandle(event);
            CloseHandle(mutex);
        } else {
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
        }
        EXPECT_TRUE(FreeLibrary(LoadLibraryA("kernel32")));
        EXPECT_EQ(GetModuleHandleA("KERNEL32.DLL"), kernel32);  // the system's own stays
    }
}

}  // namespace
}  // namespace hvw::win32
