/*
 * Lists the resources of one module that share a name or an id. DuplicateFaults passes dialogs,
 * menus and icon groups through FindDuplicates and compares the string ids itself. Both append to
 * the same vector, so faults come out in that order, and an empty vector means nothing was given
 * twice.
 */
#include "resource_checks/module_checks.h"

#include <sstream>

namespace hvw::resource_checks {
namespace {

template <typename T>
void FindDuplicates(const std::vector<win32::NamedResource<T>>& list, const char* kind,
                    std::vector<std::string>& faults) {
    // Every pair is compared once, because j starts past i. A name given three times therefore
    // yields three faults, for the pairs (0,1), (0,2) and (1,2).
    for (std::size_t i = 0; i < list.size(); ++i) {
        for (std::size_t j = i + 1; j < list.size(); ++j) {
            if (win32::SameName(list[i].name, list[j].name)) {
                std::ostringstream fault;
                fault << kind << " " << list[j].name << " is there twice";
                faults.push_back(fault.str());
            }
        }
    }
}

}  // namespace

std::vector<std::string> DuplicateFaults(const win32::ResourceModule& module) {
    std::vector<std::string> faults;
    FindDuplicates(module.Dialogs(), "dialog", faults);
    FindDuplicates(module.Menus(), "menu", faults);
    FindDuplicates(module.IconGroups(), "icon", faults);
    const win32::StringTable& strings = module.Strings();
    for (std::size_t i = 0; i < strings.size(); ++i) {
        for (std::size_t j = i + 1; j < strings.size(); ++j) {
            if (strings[i].id == strings[j].id) {
                faults.push_back("string " + std::to_string(strings[j].id) + " is there twice");
            }
        }
    }
    return faults;
}

}  // namespace hvw::resource_checks
