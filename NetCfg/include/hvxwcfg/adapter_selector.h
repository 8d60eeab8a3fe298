#pragma once

// CAdapterSelector: the tray program's stand-alone copy of the applet's adapter lookup, without
// the application's flags: no marker test, no silent flag, and a driver key path always formed
// from the adapter's class-key suffix. Never attached to a window.

#include "mfc/controls.h"

class CAdapterSelector : public CEdit {
  public:
    CAdapterSelector() = default;

    virtual CString& GetClassKeySuffix();
    virtual CString& GetDeviceDescription();
    virtual LPSTR GetDriverKeyPath();
    virtual CString& GetFilter();
    // Whether the description holds the filter; an empty filter takes every description.
    virtual BOOL AcceptAdapter(LPCSTR description);
    virtual BOOL SelectAdapter(LPCSTR filter, LPCSTR instance_name);

    void SetAdapterKeys(LPCSTR key_name, LPCSTR description);

  private:
    CHAR m_driverKeyPath[260] = {};
    CString m_deviceDescription;
    CString m_classKeySuffix;
    CString m_filter;
};
