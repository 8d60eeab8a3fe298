#pragma once

// The shell's part of one Windows machine, beside the user side's processes: the disk as the
// programs name it, the installed services, the notification area, where programs and modules
// are installed, and the common file dialogs shown with the answers queued for them. The machine
// attaches it to its user side (AttachTo), which is how the Win32 calls of a process
// reach it.

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/virtual_time.h"
#include "win32/disk_opener.h"
#include "win32/file_namespace.h"
#include "win32/notification_area.h"
#include "win32/service_table.h"
#include "win32/types.h"
#include "win32/windows_version.h"

namespace hvw::win32 {

class UserSide;

// One open or save dialog as it was shown and answered.
struct FileDialogRecord {
    DWORD process_id = 0;
    std::string program;
    bool save = false;
    HWND owner = 0;
    std::string title;                 // empty: the dialog's own "Open" or "Save As"
    std::vector<std::string> filters;  // "Firmware (*.hex, *.pda)", ...: the type list shown
    std::string folder;                // the folder it opened in
    std::string initial_name;
    DWORD flags = 0;     // OFN_...
    std::string chosen;  // the full path the dialog gave back; empty when cancelled
    sim::Microseconds shown_at = 0;
    std::size_t boxes_before = 0;  // message boxes shown before it, which places it among them
};

class ShellSide final : public DiskOpener {
  public:
    explicit ShellSide(WindowsVersion version);
    // Makes this the shell and the disk of `user`, which it must outlive.
    void AttachTo(UserSide& user);
    HANDLE OpenDiskFile(LPCSTR path, DWORD access, DWORD disposition) override;
    ShellSide(const ShellSide&) = delete;
    ShellSide& operator=(const ShellSide&) = delete;

    WindowsVersion Version() const { return version_; }
    FileNamespace& Files() { return files_; }
    const FileNamespace& Files() const { return files_; }
    ServiceTable& Services() { return services_; }
    const ServiceTable& Services() const { return services_; }
    NotificationArea& Tray() { return tray_; }
    const NotificationArea& Tray() const { return tray_; }

    // The Windows folder of system files: "C:\WINDOWS\SYSTEM" on 9x, "C:\WINNT\System32" on NT 4
    // and 2000, "C:\WINDOWS\System32" on XP. Programs and modules live there unless installed
    // elsewhere.
    std::string SystemFolder() const;
    void InstallAt(std::string_view file_name, std::string folder);
    // The full path of an installed program or module file, as GetModuleFileName gives it.
    std::string InstalledPath(std::string_view file_name) const;

    // The next file dialog's answer: a path (relative to the folder the dialog shows), or
    // nullopt to cancel it. With none queued a dialog is cancelled.
    void QueueFileAnswer(std::optional<std::string> answer) { file_answers_.push_back(answer); }
    std::size_t QueuedFileAnswers() const { return file_answers_.size(); }
    std::optional<std::optional<std::string>> TakeFileAnswer();
    std::vector<FileDialogRecord>& FileDialogs() { return file_dialogs_; }
    const std::vector<FileDialogRecord>& FileDialogs() const { return file_dialogs_; }

  private:
    WindowsVersion version_;
    FileNamespace files_;
    ServiceTable services_;
    NotificationArea tray_;
    std::map<std::string, std::string> install_folders_;  // by upper-case file name
    std::deque<std::optional<std::string>> file_answers_;
    std::vector<FileDialogRecord> file_dialogs_;
};

// The shell of the calling process's machine; a machine without one is a fault of the platform.
ShellSide& CallingShell();

// The host file a Windows path names for the calling process; outside every machine, and for a
// path no drive holds, the path as it is. Code that opens files with the C++ library calls this.
std::string HostPathOf(std::string_view windows_path);

}  // namespace hvw::win32
