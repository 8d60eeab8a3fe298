#pragma once

// What a described card's non-volatile memory starts with, read from the firmware tool's own file
// formats, so that a machine can carry a plausible card: a firmware image as S-records, production
// data as a .pda text.

#include <string>

#include "card/card_profile.h"
#include "machine_description.h"

namespace hvw::hvwsim {

// Places the S-record file's bytes in the profile's firmware image, card information structure and
// production data, each by its address in the generation's non-volatile memory; the reason it is
// refused, empty when taken. Bytes outside the non-volatile memory refuse the file.
std::string LoadFlashImage(const std::string& path, card::CardProfile& profile);

// The records of a .pda text as the production data area holds them (little-endian words, the end
// record after them); the reason it is refused, empty when taken.
std::string LoadProductionData(const std::string& path, card::CardProfile& profile);

// Both of a station's files, when it names them.
std::string LoadCardFiles(const CardFiles& files, card::CardProfile& profile);

}  // namespace hvw::hvwsim
