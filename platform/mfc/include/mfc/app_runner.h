#pragma once

// Where an application object lives: in the state of the process that runs the program, or of
// the library's load into a process, never in a global. A program's entry runs it as the class
// library's WinMain does; a library's load runs InitInstance when it is attached and
// ExitInstance when it is detached.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "mfc/module_state.h"
#include "mfc/win_app.h"
#include "mfc/wnd.h"
#include "win32/calling_thread.h"
#include "win32/module_table.h"
#include "win32/process.h"
#include "win32/user_side.h"

namespace hvw::mfc {

// A module's class-library state with its application object, made with the module current,
// as the module's static application object would be.
template <class App>
class ModuleWithApp {
  public:
    explicit ModuleWithApp(HINSTANCE instance) {
        module_.instance = instance;
        module_.resource = instance;
        AfxModuleScope scope(module_);
        app_.emplace();
    }
    ~ModuleWithApp() {
        AfxModuleScope scope(module_);
        app_.reset();
    }
    ModuleWithApp(const ModuleWithApp&) = delete;
    ModuleWithApp& operator=(const ModuleWithApp&) = delete;

    AfxModuleState& Module() { return module_; }
    App& Application() { return *app_; }

  private:
    AfxModuleState module_;
    std::optional<App> app_;
};

// The program's own module in the process that runs it.
template <class App>
class ProgramModule : public ModuleWithApp<App> {
  public:
    ProgramModule() : ModuleWithApp<App>(win32::CallingProcess().Image()) {}
};

// The class library's WinMain for a program whose application object is an App.
template <class App>
int RunProgram(win32::Process& process) {
    ProgramModule<App>& program = process.State<ProgramModule<App>>();
    AfxModuleScope scope(program.Module());
    App& app = program.Application();
    app.m_lpCmdLine = CString(process.Arguments());
    app.m_nCmdShow = process.ShowCommand();
    if (!app.InitApplication()) {
        return -1;
    }
    if (!app.InitInstance()) {
        if (app.m_pMainWnd != nullptr) {
            app.m_pMainWnd->DestroyWindow();
        }
        return app.ExitInstance();
    }
    return app.Run();
}

// One load of a library into a process: InitInstance at attach, ExitInstance at detach.
template <class App>
class LibraryModule : public ModuleWithApp<App> {
  public:
    explicit LibraryModule(HINSTANCE instance) : ModuleWithApp<App>(instance) {
        AfxModuleScope scope(this->Module());
        this->Application().InitInstance();
    }
    ~LibraryModule() {
        AfxModuleScope scope(this->Module());
        this->Application().ExitInstance();
    }
};

// The module definition's make_state for a library of ours whose application object is an App;
// an export reaches it with CallingProcess().ModuleState<LibraryModule<App>>().
template <class App>
std::function<win32::PerProcessState()> LibraryStateOf(std::string file_name) {
    return [file_name] {
        const win32::RegisteredModule* module = win32::CallingUserSide().Modules().Find(file_name);
        return win32::PerProcessState{
            typeid(LibraryModule<App>),
            std::make_shared<LibraryModule<App>>(module == nullptr ? 0 : module->handle)};
    };
}

}  // namespace hvw::mfc
