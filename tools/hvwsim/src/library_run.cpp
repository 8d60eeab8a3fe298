/*
 * Loads HVXWIOC.DLL as the machine's owner, looks its exports up by name and prints what they
 * answer. A Library object spans the whole of a listing or a series of requests, and the function
 * pointers taken from it are good only while it lives. Listing walks the packed strings the
 * library returns and then hands them back to it; sending finds and opens an adapter, issues one
 * request and closes the adapter again.
 */
#include "library_run.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "hvxwioc/hvxwioc.h"
#include "request_names.h"
#include "win32/calling_thread.h"
#include "win32/module_api.h"

namespace hvw::hvwsim {
namespace {

// The library as a program reaches it: loaded for as long as this lives.
class Library {
  public:
    explicit Library(machine::Machine& machine)
        : scope_(machine.User()), module_(LoadLibraryA("HVXWIOC.DLL")) {}
    ~Library() {
        if (module_ != 0) {
            FreeLibrary(module_);
        }
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    template <typename Function>
    Function* Export(const char* name) const {
        return win32::ProcAs<Function>(GetProcAddress(module_, name));
    }

  private:
    // Declared before module_ so that the scope is in place when LoadLibraryA runs and still is
    // when the destructor body frees the module.
    win32::OwnerScope scope_;
    HMODULE module_;
};

std::string Hex(const std::vector<UCHAR>& bytes, ULONG count) {
    std::string text;
    // The count comes from the library and may exceed the buffer, so the buffer's own size bounds
    // the loop as well.
    for (ULONG i = 0; i < count && i < bytes.size(); ++i) {
        char digits[4];
        std::snprintf(digits, sizeof digits, " %02x", bytes[i]);
        text += digits;
    }
    return text;
}

void SendOne(const Library& library, const IoctlSpec& wanted, std::ostream& out) {
    auto* find = library.Export<decltype(MacFindFirstMatch)>("MacFindFirstMatch");
    auto* open = library.Export<decltype(MacOpen)>("MacOpen");
    auto* ioctl = library.Export<decltype(MacIoctl)>("MacIoctl");
    auto* close = library.Export<decltype(MacClose)>("MacClose");
    out << "ioctl " << OidName(wanted.oid) << " length " << wanted.length;
    char name[256] = "";
    UCHAR context = 0;
    // A failed find and a failed open both end as INVALID_HANDLE_VALUE, so one test covers them.
    const HANDLE adapter = find(name) ? open(name, &context) : INVALID_HANDLE_VALUE;
    if (adapter == INVALID_HANDLE_VALUE) {
        out << ": no adapter opens\n";
        return;
    }
    // Zeros fill what the request leaves out: 2 bytes with length 6 go out followed by 4 zeros.
    // The copy relies on there being no more bytes than length.
    std::vector<UCHAR> buffer(wanted.length, 0);
    std::copy(wanted.bytes.begin(), wanted.bytes.end(), buffer.begin());
    ULONG returned = 0;
    const BOOLEAN ok = ioctl(adapter, wanted.oid, buffer.empty() ? nullptr : buffer.data(),
                             wanted.length, &returned);
    close(name, context, adapter);
    out << " on " << name << ": " << (ok ? "TRUE" : "FALSE") << ", returned " << returned;
    if (returned != 0) {
        out << ", bytes" << Hex(buffer, returned);
    }
    out << '\n';
}

}  // namespace

void ListAdapters(machine::Machine& machine, std::ostream& out) {
    const Library library(machine);
    auto* get_names = library.Export<decltype(MacGetNamesEx)>("MacGetNamesEx");
    auto* free_names = library.Export<decltype(MacFreeNames)>("MacFreeNames");
    ULONG count = 0;
    ULONG size = 0;
    LPSTR list = get_names(&count, &size, TRUE);
    out << "adapters: " << count << " found\n";
    std::size_t offset = 0;
    for (ULONG i = 0; i < count; ++i) {
        std::string texts[3];
        for (std::string& text : texts) {
            text.assign(list + offset, strnlen(list + offset, size - offset));
            // Steps over the text and its terminator, but never past size; otherwise size - offset
            // would wrap to a huge bound for the next strnlen.
            offset = std::min<std::size_t>(offset + text.size() + 1, size);
        }
        out << "adapter " << texts[0] << ": \"" << texts[1] << "\" at " << texts[2] << '\n';
    }
    free_names(list);
}

void SendIoctls(machine::Machine& machine, const std::vector<IoctlSpec>& ioctls,
                std::ostream& out) {
    if (ioctls.empty()) {
        return;
    }
    const Library library(machine);
    for (const IoctlSpec& wanted : ioctls) {
        SendOne(library, wanted, out);
    }
}

}  // namespace hvw::hvwsim
