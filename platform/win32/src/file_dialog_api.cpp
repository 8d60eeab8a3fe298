/*
 * Runs the open and save file dialogs without drawing one: both entry points go through one
 * routine that checks the caller's structure, adds a record of the dialog to the shell and then
 * takes answers until one is accepted or none is given. Each answer is resolved to a full path,
 * given the default extension and tested against the caller's flags; a refusal shows a message box
 * and the loop takes the next answer. Only an accepted path is written to the caller's buffers.
 * The outcome code is kept per process, for CommDlgExtendedError to read afterwards.
 */
#include "win32/file_dialog_api.h"

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "win32/calling_thread.h"
#include "win32/message_box_api.h"
#include "win32/process.h"
#include "win32/shell_side.h"
#include "win32/user_side.h"
#include "win32/waitable.h"

namespace hvw::win32 {
namespace {

// Held in the calling process's state, so one program's dialog failure is not seen by another. It
// stays 0 until a call fails.
struct DialogError {
    DWORD code = 0;
};

// Returns FALSE so that a caller can store the code and leave in one statement. Code 0 is used for
// a dialog that ended without a choice.
BOOL Fail(DWORD code) {
    CallingProcess().State<DialogError>().code = code;
    return FALSE;
}

// The filter is a run of name and pattern strings, each zero-terminated, closed by an empty
// string. The flag flips at each string, so "Text\0*.txt\0All\0*.*\0" gives "Text" and "All". A
// null filter gives no names.
std::vector<std::string> FilterNames(LPCSTR filter) {
    std::vector<std::string> names;
    for (bool name = true; filter != nullptr && *filter != '\0'; name = !name) {
        if (name) {
            names.emplace_back(filter);
        }
        filter += std::strlen(filter) + 1;
    }
    return names;
}

// Expects a full path. A slash at index 2 is the drive's root and is kept: "C:\A.TXT" gives "C:\",
// while "C:\DOCS\A.TXT" gives "C:\DOCS".
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('\\');
    return slash == 2 ? path.substr(0, 3) : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    return path.substr(path.find_last_of('\\') + 1);
}

// An initial folder that is null, empty or refused by FullPath falls back to the current
// directory. Whether the folder exists is not checked here.
std::string StartFolder(const FileNamespace& files, const OPENFILENAMEA& ofn) {
    if (ofn.lpstrInitialDir != nullptr && *ofn.lpstrInitialDir != '\0') {
        if (const auto full = files.FullPath(ofn.lpstrInitialDir)) {
            return *full;
        }
    }
    return files.CurrentDirectory();
}

// The error_code overloads make a failed disk query count as "not there" instead of throwing.
bool Exists(const FileNamespace& files, const std::string& path, bool as_folder) {
    const auto host = files.HostPath(path);
    std::error_code error;
    return host && (as_folder ? std::filesystem::is_directory(*host, error)
                              : std::filesystem::is_regular_file(*host, error));
}

// Whether the dialog takes the path, or tells the user why not and waits for another.
bool Accepts(const FileNamespace& files, const OPENFILENAMEA& ofn, bool save,
             const std::string& path, const char* caption) {
    const std::string name = NameOf(path);
    const bool file_must_exist = !save && (ofn.Flags & OFN_FILEMUSTEXIST) != 0;
    // A save needs its folder whatever the flags say, and a file that must exist implies a folder
    // that must exist.
    const bool path_must_exist = file_must_exist || (ofn.Flags & OFN_PATHMUSTEXIST) != 0 || save;
    if (path_must_exist && !Exists(files, FolderOf(path), true)) {
        MessageBoxA(
            ofn.hwndOwner,
            (name + "\nPath does not exist.\nPlease verify the correct path was given.").c_str(),
            caption, MB_OK | MB_ICONWARNING);
        return false;
    }
    if (file_must_exist && !Exists(files, path, false)) {
        MessageBoxA(
            ofn.hwndOwner,
            (name + "\nFile not found.\nPlease verify the correct file name was given.").c_str(),
            caption, MB_OK | MB_ICONWARNING);
        return false;
    }
    // Answering No returns false, so the dialog goes on to another answer instead of ending.
    if (save && (ofn.Flags & OFN_OVERWRITEPROMPT) != 0 && Exists(files, path, false)) {
        return MessageBoxA(ofn.hwndOwner,
                           (name + " already exists.\nDo you want to replace it?").c_str(), caption,
                           MB_YESNO | MB_ICONWARNING) == IDYES;
    }
    return true;
}

// The caller must have checked that the path and its terminating zero fit in nMaxFile.
void GiveBack(OPENFILENAMEA& ofn, const std::string& path) {
    std::memcpy(ofn.lpstrFile, path.c_str(), path.size() + 1);
    const std::size_t name = path.find_last_of('\\') + 1;
    const std::size_t dot = path.find_last_of('.');
    ofn.nFileOffset = static_cast<WORD>(name);
    // For "C:\DOCS\A.TXT" the name starts at 8 and the extension at 10. A dot inside a folder name
    // does not count: "C:\A.B\FILE" gives 11, the position of the terminating zero.
    ofn.nFileExtension =
        static_cast<WORD>(dot != std::string::npos && dot >= name ? dot + 1 : path.size());
    // Strictly greater, to leave room for the terminating zero. A title that does not fit is left
    // unwritten, and the call still succeeds.
    if (ofn.lpstrFileTitle != nullptr && ofn.nMaxFileTitle > path.size() - name) {
        std::memcpy(ofn.lpstrFileTitle, path.c_str() + name, path.size() - name + 1);
    }
}

BOOL RunFileDialog(LPOPENFILENAMEA ofn, bool save) {
    if (ofn == nullptr || ofn->lStructSize != sizeof(OPENFILENAMEA)) {
        return Fail(CDERR_STRUCTSIZE);
    }
    if (ofn->lpstrFile == nullptr || ofn->nMaxFile == 0) {
        return Fail(CDERR_INITIALIZATION);
    }
    Process& process = CallingProcess();
    UserSide& user = process.User();
    ShellSide& shell = CallingShell();
    FileNamespace& files = shell.Files();
    const char* caption =
        ofn->lpstrTitle != nullptr ? ofn->lpstrTitle : (save ? "Save As" : "Open");
    const std::string folder = StartFolder(files, *ofn);
    shell.FileDialogs().push_back({.process_id = process.Id(),
                                   .program = process.ImageName(),
                                   .save = save,
                                   .owner = ofn->hwndOwner,
                                   .title = ofn->lpstrTitle != nullptr ? ofn->lpstrTitle : "",
                                   .filters = FilterNames(ofn->lpstrFilter),
                                   .folder = folder,
                                   .initial_name = ofn->lpstrFile,
                                   .flags = ofn->Flags,
                                   .chosen = {},
                                   .shown_at = user.Clock().Now(),
                                   .boxes_before = user.Screen().MessageBoxes().size()});
    // An index stays usable if further records are appended while this dialog waits, where a
    // reference could be left dangling.
    const std::size_t record = shell.FileDialogs().size() - 1;
    BlockUntil({}, user.Clock().Now());
    for (;;) {
        const std::optional<std::optional<std::string>> answer = shell.TakeFileAnswer();
        // Either layer being empty ends the dialog with FALSE and code 0, which lets the program
        // tell this from a real error.
        if (!answer || !*answer) {
            return Fail(0);
        }
        const std::string& given = **answer;
        // Names without a drive or leading backslash are taken from the dialog's own folder, not
        // from the current directory.
        const bool relative = given.find(':') == std::string::npos && !given.starts_with('\\');
        std::optional<std::string> path = files.FullPath(relative ? folder + "\\" + given : given);
        if (!path) {
            MessageBoxA(ofn->hwndOwner, (given + "\nThe file name is not valid.").c_str(), caption,
                        MB_OK | MB_ICONWARNING);
            continue;
        }
        // This comes before the checks so that they test the final name. FullPath has already
        // dropped trailing dots, so with "txt" both "REPORT" and "REPORT." become "REPORT.txt",
        // while "REPORT.1" is unchanged.
        if (ofn->lpstrDefExt != nullptr && *ofn->lpstrDefExt != '\0' &&
            NameOf(*path).find('.') == std::string::npos) {
            *path += std::string(".") + ofn->lpstrDefExt;
        }
        if (!Accepts(files, *ofn, save, *path, caption)) {
            continue;
        }
        if (path->size() + 1 > ofn->nMaxFile) {
            // The needed size, terminating zero included, goes into the first two bytes of the
            // buffer: 14 for "C:\DOCS\A.TXT". A one-byte buffer cannot hold it and is left alone.
            if (ofn->nMaxFile >= 2) {
                const auto needed = static_cast<WORD>(path->size() + 1);
                std::memcpy(ofn->lpstrFile, &needed, sizeof needed);
            }
            return Fail(FNERR_BUFFERTOOSMALL);
        }
        GiveBack(*ofn, *path);
        // The current directory moves only after a successful choice, so later relative names
        // resolve beside the chosen file.
        if ((ofn->Flags & OFN_NOCHANGEDIR) == 0) {
            files.SetCurrentDirectory(FolderOf(*path));
        }
        shell.FileDialogs()[record].chosen = *path;
        process.State<DialogError>().code = 0;
        return TRUE;
    }
}

}  // namespace
}  // namespace hvw::win32

BOOL GetOpenFileNameA(LPOPENFILENAMEA lpofn) {
    return hvw::win32::RunFileDialog(lpofn, false);
}

BOOL GetSaveFileNameA(LPOPENFILENAMEA lpofn) {
    return hvw::win32::RunFileDialog(lpofn, true);
}

// Reports on the calling process's latest dialog call; success resets the code to 0.
DWORD CommDlgExtendedError() {
    return hvw::win32::CallingProcess().State<hvw::win32::DialogError>().code;
}
