#pragma once

// The applet's frame on a machine: a derived application of the test's that supplies a sheet
// (the base class creates none), records what the frame asked of it, and stands in for the
// tray program's start and stop; and a machine with our adapter installed by its family's setup.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hvxwcfg/net_cfg_app.h"
#include "hvxwcfg/net_property_page.h"
#include "hvxwcfg/net_property_sheet.h"
#include "machine/machine.h"
#include "mfc/app_runner.h"
#include "win32/calling_thread.h"
#include "win32/desktop.h"
#include "win32/dialog_command_ids.h"
#include "win32/operator_input.h"

namespace hvxwcfg::testing {

class TestApp;
class TestSheet;

// The sheets an application made, kept apart from it so that a sheet the application destroys
// at its own end can still be counted.
struct SheetTally {
    TestSheet* live = nullptr;
    int destroyed = 0;
};

// A page of the test's on one of HVXWRES's page templates.
class TestPage : public CNetPropertyPage {
  public:
    explicit TestPage(UINT template_id) { Construct(template_id); }
};

// The sheet a derived application creates: the link and configuration pages of HVXWRES.
class TestSheet : public CNetPropertySheet {
  public:
    TestSheet(TestApp& app, CWnd* parent);
    ~TestSheet() override;

    // Runs as the framework's sheet unless the test decided its end.
    int DoModal() override;

    TestApp& app;
    std::shared_ptr<SheetTally> tally;
    TestPage link_page;
    TestPage config_page;
};

class TestApp : public CNetCfgApp {
  public:
    TestApp();

    // As the product's application does: the resource library HVXWRES becomes the module every
    // later resource comes from.
    BOOL InitInstance() override;
    int ExitInstance() override;

    CNetPropertySheet* CreateSheet(CWnd* parent, DWORD unused) override;
    DWORD StartTrayProgram() override;
    DWORD StopTrayProgram() override;

    // What the test sets.
    std::optional<int> sheet_result;  // the sheet's end, without running it
    bool refuse_sheet = false;        // as when another sheet is already open
    DWORD tray_answer = 0;            // what the tray program's start and stop answer
    // Another sheet of the test's in place of a TestSheet.
    std::function<CNetPropertySheet*(TestApp& app, CWnd* parent)> make_sheet;

    // What the frame did.
    std::vector<std::string> log;
    std::shared_ptr<SheetTally> sheets = std::make_shared<SheetTally>();
    HMODULE resources = 0;
};

using AppletModule = hvw::mfc::LibraryModule<TestApp>;

// The applet's four ways in, as its exports pass them to the application object of the calling
// process's load.
LONG TestCPlApplet(HWND window, UINT message, LPARAM lparam1, LPARAM lparam2);
BOOL TestConfigure(DWORD mode, ConfigureArgs* args, LPCSTR* status);
DWORD TestNdiProc(DI_FUNCTION function, HDEVINFO set, PSP_DEVINFO_DATA element,
                  PCOINSTALLER_CONTEXT_DATA context);
BOOL TestNetPropPageProvider(PSP_PROPSHEETPAGE_REQUEST request, LPFNADDPROPSHEETPAGE add_page,
                             LPARAM lparam);

inline constexpr const char* kAppletFile = "HVXWCFG.CPL";

// A machine of the release with one bridged PCI station installed, the applet (and HVXWRES)
// among its modules, and the calling thread as the machine's owner process, which has loaded the
// applet: its application object is App().
class FrameworkTest : public ::testing::Test {
  protected:
    explicit FrameworkTest(
        hvw::win32::WindowsVersion version = hvw::win32::WindowsVersion::kWindowsXp);
    ~FrameworkTest() override;

    // A fresh machine of another release.
    void Install(hvw::win32::WindowsVersion version);
    TestApp& App();
    // The station's driver key as the applet names it: relative to HKEY_LOCAL_MACHINE (the
    // registry ignores the case of key names).
    std::string DriverKey() const;
    const hvw::machine::Station& Station() const { return *machine->Stations().front(); }

    // A top-level window of the host's (a device property sheet, the new-device wizard).
    HWND HostWindow(const char* title);

    std::unique_ptr<hvw::machine::Machine> machine;
    std::optional<hvw::win32::OperatorInput> input;
    std::optional<hvw::win32::OwnerScope> owner;
    HMODULE applet = 0;
};

// Adds the applet's module of the test and HVXWRES to a machine.
void AddAppletModules(hvw::win32::UserSide& user);

}  // namespace hvxwcfg::testing
