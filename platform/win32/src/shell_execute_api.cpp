/*
 * Starts a program or opens a document the way the shell does. A file with no extension, or with
 * .exe or .com, becomes a command line directly. Any other file must exist on disk, and its
 * extension leads through the registry to a command in which the document's path is filled in.
 * Both ways end in Run, and failures come back as SE_ERR codes.
 */
#include "win32/shell_execute_api.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "upper_case.h"
#include "win32/calling_thread.h"
#include "win32/disk_file_api.h"
#include "win32/registry.h"
#include "win32/shell_side.h"
#include "win32/user_side.h"

namespace hvw::win32 {
namespace {

// What ShellExecute answers on success: any value above 32.
constexpr HINSTANCE kStarted = 42;

std::string ExtensionOf(std::string_view path) {
    const std::size_t dot = path.find_last_of('.');
    const std::size_t slash = path.find_last_of("\\/");
    // A dot before the last slash belongs to a folder: "C:\data.v2\readme" has no extension, while
    // "notes.txt" gives ".txt" with its dot, as the registry key needs it.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
        return {};
    }
    return std::string(path.substr(dot));
}

// Reads the unnamed default value of a key under HKEY_CLASSES_ROOT. A missing value or one that is
// not a string gives nullopt.
std::optional<std::string> DefaultText(const Registry& registry, const std::string& key) {
    const auto value = registry.GetValue("HKEY_CLASSES_ROOT\\" + key, "");
    if (!value || (value->type != REG_SZ && value->type != REG_EXPAND_SZ)) {
        return std::nullopt;
    }
    std::string text(value->data.begin(), value->data.end());
    // String data in the registry usually includes its terminating zero, which would otherwise end
    // up inside key names and command lines.
    text.erase(std::find(text.begin(), text.end(), '\0'), text.end());
    return text;
}

// "%1" and "%L" become the document, "%*" the parameters.
std::string Expand(std::string_view command, const std::string& document,
                   std::string_view parameters) {
    std::string line;
    // One pass over the command only, so percent signs inside the inserted path or parameters are
    // not expanded again. With the document C:\a b.txt, the command view "%1" becomes view "C:\a
    // b.txt". Any other percent sign, including one at the very end, is copied as it is.
    for (std::size_t i = 0; i < command.size(); ++i) {
        if (command[i] == '%' && i + 1 < command.size()) {
            const char what = command[i + 1];
            if (what == '1' || what == 'L' || what == 'l') {
                line += document;
                ++i;
                continue;
            }
            if (what == '*') {
                line += parameters;
                ++i;
                continue;
            }
        }
        line += command[i];
    }
    return line;
}

HINSTANCE Run(UserSide& user, const std::string& command_line, INT show) {
    // Every failure to start is reported as file not found.
    return user.Start(command_line, static_cast<WORD>(show)) ? kStarted : SE_ERR_FNF;
}

}  // namespace
}  // namespace hvw::win32

HINSTANCE ShellExecuteA(HWND /*hwnd*/, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters,
                        LPCSTR lpDirectory, INT nShowCmd) {
    namespace w = hvw::win32;
    if (lpFile == nullptr || *lpFile == '\0') {
        return SE_ERR_FNF;
    }
    w::UserSide& user = w::CallingUserSide();
    w::FileNamespace& files = w::CallingShell().Files();
    const std::string parameters = lpParameters == nullptr ? "" : lpParameters;
    const std::string extension = w::Upper(w::ExtensionOf(lpFile));
    if (extension.empty() || extension == ".EXE" || extension == ".COM") {
        std::string command_line = lpFile;
        // Without quotes a path with a space would be split into program and arguments. "C:\My
        // Tools\run.exe" with "-v" becomes "C:\My Tools\run.exe" -v, the quotes around the path
        // only.
        if (command_line.find(' ') != std::string::npos) {
            command_line = "\"" + command_line + "\"";
        }
        return w::Run(user, parameters.empty() ? command_line : command_line + " " + parameters,
                      nShowCmd);
    }
    // A relative document is looked for in the given folder, else the current directory.
    const std::string_view file = lpFile;
    // A drive colon or a leading slash makes the path stand on its own, and the given folder is
    // then ignored. Otherwise "notes.txt" with the folder "C:\docs" becomes "C:\docs\notes.txt".
    const bool relative = file.find(':') == std::string_view::npos && !file.starts_with('\\') &&
                          !file.starts_with('/');
    const bool in_folder = relative && lpDirectory != nullptr && *lpDirectory != '\0';
    const std::optional<std::string> full =
        files.FullPath(in_folder ? std::string(lpDirectory) + "\\" + lpFile : std::string(file));
    const std::optional<std::filesystem::path> host = full ? files.HostPath(*full) : std::nullopt;
    std::error_code error;
    // The folder is tested before the file so that a missing folder reports path not found and a
    // missing file reports file not found. The error_code argument keeps the filesystem calls from
    // throwing.
    if (!host || !std::filesystem::is_directory(host->parent_path(), error)) {
        return SE_ERR_PNF;
    }
    if (!std::filesystem::exists(*host, error)) {
        return SE_ERR_FNF;
    }
    const w::Registry& registry = user.Registry();
    // Two steps: the extension's key names a file type, and the type's key holds the command per
    // verb. If ".txt" names "txtfile", opening reads txtfile\shell\open\command.
    const std::optional<std::string> type = w::DefaultText(registry, w::ExtensionOf(lpFile));
    const std::string verb = lpOperation == nullptr ? "open" : lpOperation;
    const std::optional<std::string> command =
        type ? w::DefaultText(registry, *type + "\\shell\\" + verb + "\\command") : std::nullopt;
    if (!command) {
        return SE_ERR_NOASSOC;
    }
    // The command receives the full Windows path, not the host path used for the checks above.
    return w::Run(user, w::Expand(*command, *full, parameters), nShowCmd);
}
