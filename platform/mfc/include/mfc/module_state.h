#pragma once

// What the class library keeps for one module (a program or a library) in one process: its
// application object, its own module handle and the module its resources come from. A process
// holds one for its program and one for each of our libraries it loaded; the calls below act on
// the current one, which an export or a window of a library makes current while it runs.

#include "win32/types.h"
#include "win32/window_types.h"

class CWinApp;
class CWnd;

struct AfxModuleState {
    CWinApp* app = nullptr;
    HINSTANCE instance = 0;
    HINSTANCE resource = 0;  // the module itself until set
};

// Makes `state` current until the scope ends, as a library's export does on entry.
class AfxModuleScope {
  public:
    explicit AfxModuleScope(AfxModuleState& state);
    ~AfxModuleScope();
    AfxModuleScope(const AfxModuleScope&) = delete;
    AfxModuleScope& operator=(const AfxModuleScope&) = delete;

  private:
    AfxModuleState* previous_;
};

// The calling process's current module; a process with no module of ours current gets one of
// its own with no application.
AfxModuleState* AfxGetModuleState();
CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE resource);
