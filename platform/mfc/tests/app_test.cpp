// Where application objects live: each process that runs a program has its own, made and run as
// the class library's WinMain does; a library of ours loaded into a process has one of its own
// besides, initialised at the load and ended at the last FreeLibrary, current while its export
// runs.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mfc/app_runner.h"
#include "mfc/win_app.h"
#include "sim/scheduler.h"
#include "win32/module_api.h"
#include "win32/registry.h"
#include "win32/synch_api.h"
#include "win32/user_side.h"

namespace hvw::mfc::testing {
namespace {

using ::testing::ElementsAre;

// What the process's application objects did, for the program to hand to the test.
struct Trace {
    std::vector<std::string> lines;
};

void Note(const std::string& line) {
    win32::CallingProcess().State<Trace>().lines.push_back(line);
}

class CProgramApp : public CWinApp {
  public:
    CProgramApp() : CWinApp("Program") {}

    BOOL InitInstance() override {
        Note(std::string("init ") + (AfxGetApp() == this ? "own" : "other") + " " +
             std::string(m_lpCmdLine.View()));
        Sleep(1000);
        return FALSE;
    }
    int ExitInstance() override {
        Note("exit");
        return 7;
    }
};

class CLibraryApp : public CWinApp {
  public:
    CLibraryApp() : CWinApp("Library") {}

    BOOL InitInstance() override {
        AfxSetResourceHandle(0x1234);
        Note("library init");
        return TRUE;
    }
    int ExitInstance() override {
        Note("library exit");
        return CWinApp::ExitInstance();
    }
};

// The library's export: its own application is current while it runs.
LPCSTR WhoseApp() {
    AfxModuleScope scope(
        win32::CallingProcess().ModuleState<LibraryModule<CLibraryApp>>().Module());
    return AfxGetApp()->m_pszAppName;
}

class AppTest : public ::testing::Test {
  protected:
    AppTest() {
        user.AddModule(
            win32::ModuleDefinition{.file_name = "LIBAPP.DLL",
                                    .exports = {{"WhoseApp", win32::ProcOf(&WhoseApp)}},
                                    .make_state = LibraryStateOf<CLibraryApp>("LIBAPP.DLL")});
    }

    sim::Scheduler clock;
    win32::Registry registry;
    win32::UserSide user{clock, registry, win32::WindowsVersion::kWindowsXp};
    std::vector<std::vector<std::string>> traces;
};

TEST_F(AppTest, EachProcessRunsItsOwnApplicationObject) {
    std::vector<const CWinApp*> apps;
    user.AddProgram("APP.EXE", [&](win32::Process& process) {
        const int code = RunProgram<CProgramApp>(process);
        apps.push_back(&process.State<ProgramModule<CProgramApp>>().Application());
        traces.push_back(process.State<Trace>().lines);
        return code;
    });
    const auto first = user.Start("APP.EXE one", SW_SHOWNORMAL);
    const auto second = user.Start("APP.EXE two", SW_SHOWNORMAL);
    clock.RunUntilIdle();
    EXPECT_EQ(first->ExitCode(), 7u);
    EXPECT_EQ(second->ExitCode(), 7u);
    ASSERT_EQ(apps.size(), 2u);
    EXPECT_NE(apps[0], apps[1]);
    EXPECT_THAT(traces, ElementsAre(ElementsAre("init own one", "exit"),
                                    ElementsAre("init own two", "exit")));
}

TEST_F(AppTest, ALibrarysApplicationIsItsOwnAndLivesFromLoadToFree) {
    std::vector<std::string> seen;
    user.AddProgram("APP.EXE", [&](win32::Process& process) {
        ProgramModule<CProgramApp>& program = process.State<ProgramModule<CProgramApp>>();
        AfxModuleScope scope(program.Module());
        const HMODULE library = LoadLibraryA("LIBAPP.DLL");
        auto* whose = win32::ProcAs<LPCSTR()>(GetProcAddress(library, "WhoseApp"));
        seen.push_back(whose());
        seen.push_back(std::string(AfxGetApp()->m_pszAppName.View()));
        seen.push_back(AfxGetResourceHandle() == program.Module().instance ? "own resources"
                                                                           : "other resources");
        FreeLibrary(library);
        traces.push_back(process.State<Trace>().lines);
        return 0;
    });
    user.Start("APP.EXE", SW_SHOWNORMAL);
    clock.RunUntilIdle();
    EXPECT_THAT(seen, ElementsAre("Library", "Program", "own resources"));
    EXPECT_THAT(traces, ElementsAre(ElementsAre("library init", "library exit")));
}

}  // namespace
}  // namespace hvw::mfc::testing
