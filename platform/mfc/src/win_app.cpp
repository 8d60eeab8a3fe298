/*
 * Registers the application object with the current module, pumps messages until the pump reports
 * the end, and takes the exit code from the last message.
 */
#include "mfc/win_app.h"

#include "mfc/module_state.h"
#include "mfc/wnd.h"
#include "win32/dialog_api.h"
#include "win32/picture_api.h"

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

CWinApp::CWinApp(LPCSTR app_name) : m_pszAppName(app_name) {
    AfxModuleState* module = AfxGetModuleState();
    module->app = this;
    m_hInstance = module->instance;
}

CWinApp::~CWinApp() {
    AfxModuleState* module = AfxGetModuleState();
    // Another application object may have registered since, so only our own entry is cleared.
    if (module->app == this) {
        module->app = nullptr;
    }
}

BOOL CWinApp::InitApplication() {
    return TRUE;
}

BOOL CWinApp::InitInstance() {
    return TRUE;
}

int CWinApp::ExitInstance() {
    // After Run, m_msgCur holds the WM_QUIT that ended the pump, whose wParam is the exit code.
    return static_cast<int>(m_msgCur.wParam);
}

int CWinApp::Run() {
    while (AfxPumpMessage(m_msgCur)) {
    }
    return ExitInstance();
}

// No help viewer runs on this machine; a help request is taken and shows nothing.
void CWinApp::WinHelp(DWORD, UINT) {}

void CWinApp::EnableModeless(BOOL) {}

HICON CWinApp::LoadIcon(UINT id) const {
    return LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(static_cast<WORD>(id)));
}
