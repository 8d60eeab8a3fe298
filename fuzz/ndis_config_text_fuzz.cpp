// Registry texts as NDIS converts them for a miniport: integers in both bases and the network
// address.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ndis/text_conversion.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    hvw::ndis::IntegerFromText(text, 10);
    hvw::ndis::IntegerFromText(text, 16);
    if (const auto address = hvw::ndis::NetworkAddressFromText(text)) {
        if (address->empty() || 2 * address->size() > size) {
            std::abort();
        }
    }
    return 0;
}
