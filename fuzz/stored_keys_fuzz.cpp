// The stored WEP settings ("DefaultKeys", "EsarHpsSap", "ProfileID") come from the registry,
// which anyone with access to the adapter's key can write: turning them into keys must stay
// inside the texts and the work area whatever they hold. Input: a key length byte, then the
// three texts separated by newlines.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "hvxwnds/adapter_context.h"
#include "hvxwnds/stored_keys.h"

namespace {

// Exactly as long as the text and not zero-terminated: any access past it is caught.
hvxwnds::CountedText Counted(std::vector<UCHAR>& storage, std::string_view text) {
    storage.assign(text.begin(), text.end());
    return {static_cast<USHORT>(storage.size()), static_cast<USHORT>(storage.size()),
            storage.empty() ? nullptr : storage.data()};
}

std::string_view NextLine(std::string_view& input) {
    const std::size_t end = input.find('\n');
    const std::string_view line = input.substr(0, end);
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > 0xFFFF) {
        return 0;
    }
    auto adapter = std::make_unique<hvxwnds::AdapterContext>();
    adapter->keys.key_length = (data[0] & 1) != 0 ? 13 : 5;
    std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    std::vector<UCHAR> keys;
    std::vector<UCHAR> passphrase;
    std::vector<UCHAR> profile;
    adapter->station.DefaultKeys = Counted(keys, NextLine(input));
    adapter->station.EsarHpsSap = Counted(passphrase, NextLine(input));
    adapter->station.ProfileID = Counted(profile, input);
    hvxwnds::LoadKeyTextWorkArea(*adapter);
    hvxwnds::LoadStoredKeys(*adapter);
    return 0;
}
