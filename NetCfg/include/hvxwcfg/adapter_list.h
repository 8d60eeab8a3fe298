#pragma once

// The adapter lists of the applet's lookup: for every adapter accepted, its key name and its
// description as two NUL-terminated texts, one behind the other, and one empty text after the
// last pair. The block comes from the process heap (std::malloc); the caller frees it.

#include <functional>

#include "win32/registry_api.h"

namespace hvxwcfg {

struct AdapterList {
    LPSTR block = nullptr;  // null while empty
    DWORD pairs = 0;
    DWORD used = 0;  // bytes, the final empty text included
};

// Grows the block by the text and its NUL; FALSE, the list as it was, when it cannot grow.
BOOL AppendString(AdapterList& list, LPCSTR text);
void FreeAdapterList(AdapterList& list);

// Asked for each candidate: the key holding its marker, the sub-key path below it (may be null)
// and its description.
using AcceptFunction = std::function<BOOL(HKEY key, LPCSTR sub_key, LPCSTR description)>;

// The network class's adapters: sub-keys whose names begin with a digit, described as
// "[name] " and their DriverDesc. The class key is the 2000/XP one when the major version of
// `version` (GetVersion's form) is odd, else the 9x one. A sub-key name of 16 or more characters
// ends the list.
AdapterList ListClassAdapters(DWORD version, const AcceptFunction& accept);

// NT 4's network cards: each card's service name and its Title, the card asked about with its
// service's Parameters key.
AdapterList ListNt4Adapters(const AcceptFunction& accept);

// The tray program's form of the NT 4 list: names of 16 or more characters end it, and a card is
// asked about by its Title alone, before its service name is read.
AdapterList ListNt4AdaptersByTitle(const std::function<BOOL(LPCSTR title)>& accept);

// The pairs of a list, in order: (key name, description).
void ForEachPair(const AdapterList& list, const std::function<bool(LPCSTR, LPCSTR)>& visit);

}  // namespace hvxwcfg
