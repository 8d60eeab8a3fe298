#pragma once

// The three ways the library finds adapters, each appending to a list until it runs out of
// adapters or the list cannot grow. A first pass lists only the registry-found adapters that
// open; a second pass lists, without opening them, those the list does not hold yet.

#include <string>

#include "name_list.h"

namespace hvxwioc {

enum class Pass { kFirst, kSecond };

// The network class key of the running Windows (9x form, or NT 5 form when the major version is
// odd), subkeys holding the marker.
void ScanClassKey(NameList& list, Pass pass);
// Windows NT 4: the network cards whose service's Parameters key holds the marker.
void ScanNt4(NameList& list, Pass pass);
// A first pass's test of a registry-found adapter: it opens (and is closed again).
bool AdapterOpens(const std::string& name);

// Windows 9x: the adapters the driver registered with the HVXWIOC virtual device.
void ScanVxd(NameList& list);

}  // namespace hvxwioc
