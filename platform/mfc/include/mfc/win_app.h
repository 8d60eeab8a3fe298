#pragma once

// CWinApp: the one application object of a program or library. Its constructor makes it the
// application of the current module; the class library then calls InitApplication,
// InitInstance, and Run or ExitInstance, as its WinMain does (see mfc/app_runner.h).

#include "mfc/cmd_target.h"
#include "mfc/cstring.h"
#include "win32/window_types.h"

class CWnd;

// One message taken and dispatched, after the windows' PreTranslateMessage; FALSE at WM_QUIT.
BOOL AfxPumpMessage(MSG& message);

class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)

  public:
    explicit CWinApp(LPCSTR app_name = nullptr);
    ~CWinApp() override;

    virtual BOOL InitApplication();
    virtual BOOL InitInstance();
    // The quit message's code.
    virtual int ExitInstance();
    // The message loop until WM_QUIT, then ExitInstance.
    virtual int Run();
    virtual void WinHelp(DWORD data, UINT command);
    // Modal windows begin (FALSE) and end (TRUE).
    virtual void EnableModeless(BOOL enable);

    // From the application's resource module.
    HICON LoadIcon(UINT id) const;

    CWnd* m_pMainWnd = nullptr;
    HINSTANCE m_hInstance = 0;
    CString m_lpCmdLine;
    int m_nCmdShow = 0;
    CString m_pszAppName;
    CString m_pszHelpFilePath;
    MSG m_msgCur{};
};
