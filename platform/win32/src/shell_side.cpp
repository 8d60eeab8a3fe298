/*
 * Holds the shell's part of a simulated machine: its files, services, install folders and queued
 * file dialog answers. AttachTo links it to a UserSide, and from then on CallingShell and
 * HostPathOf reach it through the calling thread. AttachTo must therefore run before a shell call
 * is made.
 */
#include "win32/shell_side.h"

#include <cctype>

#include "context/thread_context.h"
#include "platform_fault.h"
#include "upper_case.h"
#include "win32/calling_thread.h"
#include "win32/disk_file_api.h"
#include "win32/process.h"
#include "win32/user_side.h"

namespace hvw::win32 {
ShellSide::ShellSide(WindowsVersion version) : version_(version), services_(version) {}

void ShellSide::AttachTo(UserSide& user) {
    // This one object fills both parameters, so it has to outlive the UserSide's use of either.
    user.AttachShell(*this, *this);
}

HANDLE ShellSide::OpenDiskFile(LPCSTR path, DWORD access, DWORD disposition) {
    return OpenFileOnDisk(files_, path, access, disposition);
}

std::string ShellSide::SystemFolder() const {
    // Windows NT 4 and 2000 use WINNT, XP uses WINDOWS, and the remaining versions fall to the
    // default with its SYSTEM folder.
    switch (version_) {
        case WindowsVersion::kWindowsNt4:
        case WindowsVersion::kWindows2000:
            return "C:\\WINNT\\System32";
        case WindowsVersion::kWindowsXp:
            return "C:\\WINDOWS\\System32";
        default:
            return "C:\\WINDOWS\\SYSTEM";
    }
}

void ShellSide::InstallAt(std::string_view file_name, std::string folder) {
    install_folders_[Upper(file_name)] = std::move(folder);
}

// A file without a folder of its own is taken to be in the system folder. The lookup ignores case,
// but the path keeps the caller's spelling: "Foo.dll" on Windows XP gives
// C:\WINDOWS\System32\Foo.dll.
std::string ShellSide::InstalledPath(std::string_view file_name) const {
    const auto found = install_folders_.find(Upper(file_name));
    return (found == install_folders_.end() ? SystemFolder() : found->second) + "\\" +
           std::string(file_name);
}

// The two optionals mean different things: an empty outer one says no answer was queued, while an
// engaged outer one with an empty inner says the queued answer was itself empty. Each answer is
// used once, in queue order.
std::optional<std::optional<std::string>> ShellSide::TakeFileAnswer() {
    if (file_answers_.empty()) {
        return std::nullopt;
    }
    std::optional<std::string> answer = std::move(file_answers_.front());
    file_answers_.pop_front();
    return answer;
}

ShellSide& CallingShell() {
    ShellSide* const shell = CallingUserSide().Shell();
    // A missing shell counts as a fault in the setup, so callers get a reference and need no null
    // test.
    if (shell == nullptr) {
        PlatformFault("a shell call on a machine without a shell");
    }
    return *shell;
}

// Unlike CallingShell, this tolerates a thread with no process or no shell. In those cases, and
// when the path has no host counterpart, the Windows path comes back unchanged.
std::string HostPathOf(std::string_view windows_path) {
    win32::Process* const process = context::CurrentThread().machine.process;
    ShellSide* const shell = process == nullptr ? nullptr : process->User().Shell();
    if (shell == nullptr) {
        return std::string(windows_path);
    }
    const auto host = shell->Files().HostPath(windows_path);
    return host ? host->string() : std::string(windows_path);
}

}  // namespace hvw::win32
