/*
 * Builds the registry path under which a network adapter's settings are kept; the class key, the
 * numbering and the use of the driver's name all depend on the Windows family.
 */
#include <cstdio>

#include "ndis/machine_adapter.h"

namespace hvw::ndis {

std::string NetworkAdapterKey(WindowsVersion family, const std::string& driver, unsigned instance) {
    char number[16];
    switch (family) {
        case WindowsVersion::kWindows95:
        case WindowsVersion::kWindows98:
        case WindowsVersion::kWindowsMe:
            // Padded to four digits: instance 3 becomes "0003".
            std::snprintf(number, sizeof number, "%04u", instance);
            return std::string(
                       "HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\Class\\Net\\") +
                   number;
        // Counts from one and needs the driver's name: instance 0 of a driver "abc" gives the
        // service key abc1. The other families ignore the name.
        case WindowsVersion::kWindowsNt4:
            std::snprintf(number, sizeof number, "%u", instance + 1);
            return "HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\" + driver + number +
                   "\\Parameters";
        // These share the path built after the switch.
        case WindowsVersion::kWindows2000:
        case WindowsVersion::kWindowsXp:
            break;
    }
    std::snprintf(number, sizeof number, "%04u", instance);
    return std::string(
               "HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\Class\\"
               "{4D36E972-E325-11CE-BFC1-08002BE10318}\\") +
           number;
}

}  // namespace hvw::ndis
