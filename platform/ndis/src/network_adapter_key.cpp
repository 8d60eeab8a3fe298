#include <cstdio>

#include "ndis/machine_adapter.h"

namespace hvw::ndis {

std::string NetworkAdapterKey(WindowsFamily family, const std::string& driver, unsigned instance) {
    char number[16];
    switch (family) {
        case WindowsFamily::kWindows9x:
            std::snprintf(number, sizeof number, "%04u", instance);
            return std::string(
                       "HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\Class\\Net\\") +
                   number;
        case WindowsFamily::kWindowsNt4:
            std::snprintf(number, sizeof number, "%u", instance + 1);
            return "HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\" + driver + number +
                   "\\Parameters";
        case WindowsFamily::kWindows2000:
        case WindowsFamily::kWindowsXp:
            break;
    }
    std::snprintf(number, sizeof number, "%04u", instance);
    return std::string(
               "HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\Class\\"
               "{4D36E972-E325-11CE-BFC1-08002BE10318}\\") +
           number;
}

}  // namespace hvw::ndis
