/*
 * Finds NT 4 adapters by walking the NetworkCards subkeys. A card names a service, and it counts
 * only if that service's Parameters key holds the marker. The first pass then requires the adapter
 * to open, while the second skips names already listed. What remains is appended under the service
 * name with the card's title.
 */
#include <string>

#include "registry_reads.h"
#include "scanners.h"

namespace hvxwioc {
namespace {

constexpr char kNetworkCards[] = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\NetworkCards";
constexpr char kServices[] = "System\\CurrentControlSet\\Services\\";
constexpr char kParameters[] = "\\Parameters";

// The Parameters path, built in the same room as every other text: a service name too long for
// it is refused rather than cut.
std::optional<std::string> ParametersPath(const std::string& service) {
    std::string path = kServices + service + kParameters;
    // The prefix takes 34 characters and the suffix 11, so a 210-character service gives 255 and
    // fits with its NUL, while 211 gives 256 and is refused.
    if (path.size() >= kTextRoom) {
        return std::nullopt;
    }
    return path;
}

// False means only that the list could not grow, which ends the scan; a skipped card returns true
// so that the next one is still tried.
bool ConsiderCard(NameList& list, Pass pass, HKEY cards, const std::string& card_name) {
    const ReadKey card(cards, card_name);
    if (!card) {
        return true;
    }
    const std::optional<std::string> service = ReadText(card.Handle(), "ServiceName");
    const std::optional<std::string> path = service ? ParametersPath(*service) : std::nullopt;
    if (!path) {
        return true;
    }
    if (const ReadKey parameters(HKEY_LOCAL_MACHINE, *path);
        !parameters || !HasMarker(parameters.Handle())) {
        return true;
    }
    if (pass == Pass::kSecond && list.Lists(*service)) {
        return true;
    }
    if (pass == Pass::kFirst && !AdapterOpens(*service)) {
        return true;
    }
    const std::optional<std::string> title = ReadText(card.Handle(), "Title");
    if (!title) {
        return true;
    }
    return list.AppendAdapter(*service, *title, *path);
}

}  // namespace

void ScanNt4(NameList& list, Pass pass) {
    const ReadKey cards(HKEY_LOCAL_MACHINE, kNetworkCards);
    if (!cards) {
        return;
    }
    for (DWORD index = 0;; ++index) {
        const std::optional<std::string> card = SubkeyName(cards.Handle(), index);
        if (!card) {
            return;
        }
        if (IsInstanceName(*card) && !ConsiderCard(list, pass, cards.Handle(), *card)) {
            return;
        }
    }
}

}  // namespace hvxwioc
