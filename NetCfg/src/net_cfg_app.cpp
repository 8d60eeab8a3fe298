// CNetCfgApp's fields, its help and the sheet it holds as the main window.

#include "hvxwcfg/net_cfg_app.h"

#include "hvxwcfg/context_help.h"

CNetCfgApp::CNetCfgApp() = default;

CNetCfgApp::~CNetCfgApp() {
    // A host's sheet may still be held when the library goes without DIF_DESTROYPRIVATEDATA.
    DestroySheet();
    if (m_contextHelp != 0) {
        FreeLibrary(m_contextHelp);
    }
    m_parentWindow.Detach();
}

void CNetCfgApp::WinHelp(DWORD data, UINT command) {
    if (m_contextHelp == 0) {
        return;
    }
    CWinApp::WinHelp(data & 0xFFFF, command);
}

CNetPropertySheet* CNetCfgApp::CreateSheet(CWnd* /*parent*/, DWORD /*unused*/) {
    return nullptr;
}

CString& CNetCfgApp::GetClassKeySuffix() {
    return m_classKeySuffix;
}

CString& CNetCfgApp::GetDeviceDescription() {
    return m_deviceDescription;
}

LPSTR CNetCfgApp::GetDriverKeyPath() {
    return m_driverKeyPath;
}

void CNetCfgApp::LoadHelpFileName() {
    CString name;
    name.LoadString(m_helpFileStringId);
    SetHelpFile(name);
}

void CNetCfgApp::SetHelpFile(LPCSTR name) {
    if (name == nullptr || name[0] == '\0') {
        return;
    }
    m_pszHelpFilePath = CString(name);
    // Each call loads the library again; the reference of the one it replaces goes with it.
    const HMODULE previous = m_contextHelp;
    m_contextHelp = LoadContextHelp(m_pszHelpFilePath, 1);
    if (previous != 0) {
        FreeLibrary(previous);
    }
}

DWORD CNetCfgApp::StartTrayProgram() {
    return 0;
}

DWORD CNetCfgApp::StopTrayProgram() {
    return 0;
}

void CNetCfgApp::ReservedHook() {}

CNetPropertySheet* CNetCfgApp::Sheet() const {
    return dynamic_cast<CNetPropertySheet*>(m_pMainWnd);
}

void CNetCfgApp::DestroySheet() {
    CNetPropertySheet* sheet = Sheet();
    if (sheet == nullptr) {
        return;
    }
    sheet->Detach();
    delete sheet;
    m_pMainWnd = nullptr;
}

int CNetCfgApp::RunModalSheet() {
    CNetPropertySheet* sheet = CreateSheet(nullptr, 0);
    if (sheet == nullptr) {
        return 0;
    }
    m_pMainWnd = sheet;
    const int result = sheet->DoModal();
    delete sheet;
    m_pMainWnd = nullptr;
    return result;
}
