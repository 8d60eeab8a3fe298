#pragma once

// How NDIS turns registry texts into the values a miniport asks for.

#include <optional>
#include <string_view>
#include <vector>

#include "ndis/ndis_types.h"

namespace hvw::ndis {

// An integer parameter stored as text: blanks, an optional sign, then digits of `base` (10 or 16;
// hexadecimal may start with "0x") up to the first other character. No digit, or a value that
// does not fit 32 bits, is no value. A minus sign gives the two's complement.
std::optional<ULONG> IntegerFromText(std::string_view text, unsigned base);

// "NetworkAddress": pairs of hex digits, optionally separated by '-' or ':'. Anything else, or an
// odd digit count, is no address.
std::optional<std::vector<UCHAR>> NetworkAddressFromText(std::string_view text);

}  // namespace hvw::ndis
