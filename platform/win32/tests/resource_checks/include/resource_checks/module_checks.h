#pragma once

// Checks of a whole module: no two resources of one kind under the same name and no string id
// twice, since a lookup only ever finds the first.

#include <string>
#include <vector>

#include "win32/resource_module.h"

namespace hvw::resource_checks {

std::vector<std::string> DuplicateFaults(const win32::ResourceModule& module);

}  // namespace hvw::resource_checks
