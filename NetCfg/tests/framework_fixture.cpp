/*
 * Supplies the applet's frame and a simulated machine to the tests that derive from the fixture.
 * The fixture builds the machine, registers the applet and its resource library as modules, makes
 * the calling thread the owner process and then loads the applet. A call to one of the four
 * exports finds the application object of the calling process, makes its module current and passes
 * the arguments on. The application logs what the frame asks for and hands out sheets, which
 * report their creation and destruction to a shared tally.
 */
#include "framework_fixture.h"

#include "card/card_profile.h"
#include "hvxwres/hvxwres_module.h"
#include "hvxwres/resource_ids.h"
#include "win32/module_api.h"
#include "win32/window_api.h"

namespace hvxwcfg::testing {

// The sheet takes its own share of the tally, so its destructor can still count when the
// application's members are already gone. The two pages are members of the sheet and therefore
// last as long as it does.
TestSheet::TestSheet(TestApp& owner, CWnd* parent)
    : CNetPropertySheet(16389, parent, 0),
      app(owner),
      tally(owner.sheets),
      link_page(hvw::hvxwres::IDD_LINK_PAGE),
      config_page(hvw::hvxwres::IDD_CONFIG_PAGE) {
    AddPage(&link_page);
    AddPage(&config_page);
    tally->live = this;
}

TestSheet::~TestSheet() {
    ++tally->destroyed;
    // A newer sheet may have taken this place since, so a sheet clears only its own entry.
    if (tally->live == this) {
        tally->live = nullptr;
    }
}

int TestSheet::DoModal() {
    // Logged before the end is decided, so a sheet that never really runs leaves the same trace.
    app.log.push_back(app.m_pMainWnd == this ? "sheet runs as the main window" : "sheet runs");
    return app.sheet_result ? *app.sheet_result : CNetPropertySheet::DoModal();
}

TestApp::TestApp() {
    m_iconId = 128;
    m_nameStringId = 16389;
    m_infoStringId = 16390;
    m_helpFileStringId = 16391;
}

CNetPropertySheet* TestApp::CreateSheet(CWnd* parent, DWORD /*unused*/) {
    // The log entry comes first, so that a refused request is recorded as well. Refusal also wins
    // over a sheet maker set by the test.
    log.push_back(std::string(m_installing ? "wizard for " : "sheet for ") + GetDriverKeyPath());
    if (refuse_sheet) {
        return nullptr;
    }
    if (make_sheet) {
        return make_sheet(*this, parent);
    }
    return new TestSheet(*this, parent);
}

BOOL TestApp::InitInstance() {
    resources = LoadLibraryA("HVXWRES.DLL");
    if (resources != 0) {
        AfxSetResourceHandle(resources);
    }
    // The application starts even without the library; resources then come from the module that
    // was current before.
    return TRUE;
}

int TestApp::ExitInstance() {
    if (resources != 0) {
        FreeLibrary(resources);
        // Cleared so that the library cannot be freed twice.
        resources = 0;
    }
    return CNetCfgApp::ExitInstance();
}

DWORD TestApp::StartTrayProgram() {
    log.push_back("tray start");
    return tray_answer;
}

DWORD TestApp::StopTrayProgram() {
    log.push_back("tray stop");
    return tray_answer;
}

namespace {

// The export's module made current, as a library's export does on entry.
template <typename Call>
auto InApplet(Call call) {
    AppletModule& module = hvw::win32::CallingProcess().ModuleState<AppletModule>();
    // The module stays current until the call has returned, so resources looked up in between come
    // from the applet's side.
    AfxModuleScope scope(module.Module());
    return call(module.Application());
}

}  // namespace

LONG TestCPlApplet(HWND window, UINT message, LPARAM lparam1, LPARAM lparam2) {
    return InApplet(
        [&](TestApp& app) { return app.HandleCplApplet(window, message, lparam1, lparam2); });
}

BOOL TestConfigure(DWORD mode, ConfigureArgs* args, LPCSTR* status) {
    return InApplet([&](TestApp& app) { return app.HandleConfigure(mode, args, status); });
}

DWORD TestNdiProc(DI_FUNCTION function, HDEVINFO set, PSP_DEVINFO_DATA element,
                  PCOINSTALLER_CONTEXT_DATA context) {
    return InApplet(
        [&](TestApp& app) { return app.HandleCoInstaller(function, set, element, context); });
}

BOOL TestNetPropPageProvider(PSP_PROPSHEETPAGE_REQUEST request, LPFNADDPROPSHEETPAGE add_page,
                             LPARAM lparam) {
    return InApplet(
        [&](TestApp& app) { return app.HandlePropPageProvider(request, add_page, lparam); });
}

void AddAppletModules(hvw::win32::UserSide& user) {
    using hvw::win32::ProcOf;
    hvw::win32::ModuleDefinition applet;
    applet.file_name = kAppletFile;
    applet.exports = {{"CPlApplet", ProcOf(&TestCPlApplet)},
                      {"Configure", ProcOf(&TestConfigure)},
                      {"NdiProc", ProcOf(&TestNdiProc)},
                      {"NetPropPageProvider", ProcOf(&TestNetPropPageProvider)}};
    applet.make_state = hvw::mfc::LibraryStateOf<TestApp>(kAppletFile);
    user.AddModule(std::move(applet));
    hvw::win32::ModuleDefinition resources;
    // Has to be the name that the application's start loads, or it would find no library.
    resources.file_name = "HVXWRES.DLL";
    resources.resources =
        std::make_shared<const hvw::win32::ResourceModule>(hvw::hvxwres::BuildHvxwresModule());
    user.AddModule(std::move(resources));
}

FrameworkTest::FrameworkTest(hvw::win32::WindowsVersion version) {
    Install(version);
}

FrameworkTest::~FrameworkTest() {
    if (applet != 0) {
        // Freed while the owner process is still the current one, because the load belongs to that
        // process.
        FreeLibrary(applet);
    }
    owner.reset();
}

// Takes the old set-up down in the reverse order of its making, since the owner and the input were
// both made from the machine that is replaced here.
void FrameworkTest::Install(hvw::win32::WindowsVersion version) {
    if (applet != 0) {
        FreeLibrary(applet);
        applet = 0;
    }
    owner.reset();
    input.reset();
    machine = std::make_unique<hvw::machine::Machine>(
        version,
        hvw::machine::DriverPackage{{"HVXWNDS", nullptr, 0}, "HVW2410A Wireless LAN Adapter", {}});
    machine->AddStation(hvw::card::CardProfile{});
    AddAppletModules(machine->User());
    owner.emplace(machine->User());
    input.emplace(machine->User().Windows());
    // Comes last: the module must be registered and the owner process current before the load can
    // find either.
    applet = LoadLibraryA(kAppletFile);
}

HWND FrameworkTest::HostWindow(const char* title) {
    return CreateWindowExA(0, WC_STATICA, title, WS_POPUP, 0, 0, 400, 300, 0, 0, 0, nullptr);
}

TestApp& FrameworkTest::App() {
    return hvw::win32::CallingProcess().ModuleState<AppletModule>().Application();
}

std::string FrameworkTest::DriverKey() const {
    const std::string& key = Station().key;
    // Keeps what follows the first backslash, which drops the root's name. With no backslash, the
    // position wraps round to 0 and the whole key is returned.
    return key.substr(key.find('\\') + 1);
}

}  // namespace hvxwcfg::testing
