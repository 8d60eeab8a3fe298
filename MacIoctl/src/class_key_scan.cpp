/*
 * Walks the registry's network class key and appends the adapters whose subkeys carry the marker.
 * ScanClassKey picks the key and enumerates it, while ConsiderSubkey filters and formats each
 * entry. The first pass on the NT 5 form takes adapters that open; the second takes those not yet
 * listed, without trying to open them.
 */
#include <string>

#include "mac_platform.h"
#include "registry_reads.h"
#include "scanners.h"

namespace hvxwioc {
namespace {

constexpr char kNt5ClassKey[] =
    "System\\CurrentControlSet\\Control\\Class\\{4d36e972-e325-11ce-bfc1-08002be10318}";
constexpr char k9xClassKey[] = "System\\CurrentControlSet\\Services\\Class\\Net";
// The 9x form names adapters by their four-character subkeys.
constexpr std::size_t k9xNameLength = 4;

// False when the list can take no more.
bool ConsiderSubkey(NameList& list, Pass pass, bool nt5_form, const std::string& class_key,
                    HKEY classes, const std::string& subkey) {
    const ReadKey instance(classes, subkey);
    if (!instance || !HasMarker(instance.Handle())) {
        return true;
    }
    const std::optional<std::string> name =
        nt5_form ? ReadText(instance.Handle(), "NetCfgInstanceId") : subkey;
    if (!name) {
        return true;
    }
    // npos compares whole names; the 9x form compares four characters, as in "0007".
    const std::size_t compared = nt5_form ? std::string::npos : k9xNameLength;
    if (pass == Pass::kSecond && list.Lists(*name, compared)) {
        return true;
    }
    if (pass == Pass::kFirst && nt5_form && !AdapterOpens(*name)) {
        return true;
    }
    const std::string prefix = "[" + subkey + "] ";
    // The prefix uses up part of the text room: "[0007] " takes 7 characters from the description.
    const std::optional<std::string> driver_desc =
        ReadText(instance.Handle(), "DriverDesc", kTextRoom - prefix.size());
    if (!driver_desc) {
        return true;
    }
    return list.AppendAdapter(*name, prefix + *driver_desc, class_key + "\\" + subkey);
}

}  // namespace

void ScanClassKey(NameList& list, Pass pass) {
    // An odd major version such as 5 selects the NT 5 form, an even one such as 4 the 9x form.
    const bool nt5_form = WindowsMajorVersion() % 2 == 1;
    const std::string class_key = nt5_form ? kNt5ClassKey : k9xClassKey;
    const ReadKey classes(HKEY_LOCAL_MACHINE, class_key);
    if (!classes) {
        return;
    }
    for (DWORD index = 0;; ++index) {
        const std::optional<std::string> subkey = SubkeyName(classes.Handle(), index);
        if (!subkey) {
            return;
        }
        if (IsInstanceName(*subkey) &&
            !ConsiderSubkey(list, pass, nt5_form, class_key, classes.Handle(), *subkey)) {
            return;
        }
    }
}

}  // namespace hvxwioc
