// The optional context-help library: told the help file each time the applet names one, absent
// without harm, and never left loaded by the applet once it has gone.

#include "hvxwcfg/context_help.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework_fixture.h"
#include "win32/process.h"

namespace hvxwcfg::testing {
namespace {

struct HelpCalls {
    std::vector<std::string> seen;
};

BOOL TestCSHInitialize(LPCSTR help_file, DWORD flag) {
    hvw::win32::CallingProcess().State<HelpCalls>().seen.push_back(std::string(help_file) + " " +
                                                                   std::to_string(flag));
    return TRUE;
}

// One load of the library into the process, for as long as it stays loaded.
struct HelpLoad {
    explicit HelpLoad(std::shared_ptr<int> count) : loads(std::move(count)) { ++*loads; }
    ~HelpLoad() { --*loads; }
    std::shared_ptr<int> loads;
};

class ContextHelpTest : public FrameworkTest {
  protected:
    void AddContextHelp() {
        hvw::win32::ModuleDefinition library;
        library.file_name = kContextHelpLibrary;
        library.exports = {{"CSHInitialize", hvw::win32::ProcOf(&TestCSHInitialize)}};
        library.make_state = [loads = loads] {
            return hvw::win32::PerProcessState{typeid(HelpLoad), std::make_shared<HelpLoad>(loads)};
        };
        machine->User().AddModule(std::move(library));
    }

    std::shared_ptr<int> loads = std::make_shared<int>(0);
};

TEST_F(ContextHelpTest, WithoutTheLibraryTheHelpFileIsStillKept) {
    EXPECT_EQ(LoadContextHelp("HVXWCFG.hlp", 1), 0u);
    App().SetHelpFile("HVXWCFG.hlp");
    EXPECT_EQ(App().m_contextHelp, 0u);
    EXPECT_EQ(App().m_pszHelpFilePath, "HVXWCFG.hlp");
    App().SetHelpFile("");
    EXPECT_EQ(App().m_pszHelpFilePath, "HVXWCFG.hlp") << "an empty name is ignored";
}

// Mended: each help file named loaded the library again and only the last load was given back.
TEST_F(ContextHelpTest, TheLibraryIsToldEachHelpFileAndLeavesWithTheApplet) {
    AddContextHelp();
    {
        AfxModuleScope module(hvw::win32::CallingProcess().ModuleState<AppletModule>().Module());
        App().LoadHelpFileName();  // HVXWRES's help file name
    }
    App().SetHelpFile("OTHER.hlp");
    App().SetHelpFile("HVXWCFG.hlp");
    EXPECT_NE(App().m_contextHelp, 0u);
    EXPECT_EQ(hvw::win32::CallingProcess().State<HelpCalls>().seen,
              (std::vector<std::string>{"HVXWCFG.hlp 1", "OTHER.hlp 1", "HVXWCFG.hlp 1"}));
    EXPECT_EQ(*loads, 1);

    FreeLibrary(applet);
    applet = 0;
    EXPECT_EQ(*loads, 0);
}

// Mended: a host's sheet still held when the applet went was never destroyed.
TEST_F(ContextHelpTest, ASheetStillHeldForAHostGoesWithTheApplet) {
    const std::shared_ptr<SheetTally> sheets = App().sheets;
    App().m_pMainWnd = App().CreateSheet(nullptr, 0);
    ASSERT_NE(sheets->live, nullptr);
    FreeLibrary(applet);
    applet = 0;
    EXPECT_EQ(sheets->live, nullptr);
    EXPECT_EQ(sheets->destroyed, 1);
}

}  // namespace
}  // namespace hvxwcfg::testing
