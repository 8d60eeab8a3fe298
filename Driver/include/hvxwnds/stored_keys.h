#pragma once

// WEP keys from the stored settings: hexadecimal "DefaultKeys", a plain passphrase in
// "EsarHpsSap", or a scrambled key text behind the profile path in "ProfileID".

#include "hvxwnds/adapter_context.h"

namespace hvxwnds {

// Where the key text work area keeps the key text (after the profile path).
inline constexpr UINT kWorkAreaTextOffset = 128;
inline constexpr UINT kWorkAreaTextBytes = kKeyTextWorkAreaBytes - kWorkAreaTextOffset;

// The work area holds the "ProfileID" text (as much as fits) and zeros after it.
void LoadKeyTextWorkArea(AdapterContext& adapter);
// Fills the four key slots and the default key id from the stored settings.
void LoadStoredKeys(AdapterContext& adapter);

}  // namespace hvxwnds
