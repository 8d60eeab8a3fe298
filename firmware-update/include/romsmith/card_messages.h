/*
 * Supplies fixed message strings as named constants, with no logic of its own. Each is an inline
 * constexpr pointer to a literal, so several source files can include the header and share one
 * definition.
 */
#pragma once

// The texts and captions of the message boxes the card access shows, word for word as users
// see them.

namespace romsmith {

// The adjacent literals join into one string, so line breaks come only from the \r\n pairs and the
// blank ending a piece keeps its words apart.
inline constexpr const char* kNoRightsText =
    "The system reports that you have insufficient privileges to load the required driver. "
    "\r\n\r\n 1. You may need to log on as an administrator.\r\n\r\n 2. Ensure the system files "
    "are not being accessed from a network drive. (search for \"NDW32N50\" in the registry)";
inline constexpr const char* kFileNotFoundText = "Error loading system files: File Not Found.";
inline constexpr const char* kStartupErrorCaption = "Startup Error";
inline constexpr const char* kLoadFailedCaption = "Unable to load necessary system files.";

inline constexpr const char* kIncompatibleDriverText =
    "Your current WLAN driver does not support this version of RomsmithFlash. You may need to "
    "upgrade the driver.";
// Promises that the run goes on as a 7162, so it is true only where the caller falls back to that
// type.
inline constexpr const char* kUnknownCardTypeText =
    "getRid failure! Romsmith will continue, assuming a 7162-based card.";
inline constexpr const char* kUnknownCardTypeCaption =
    "DEBUG OPTION - unable to determine card type";

inline constexpr const char* kAuxReadFailedText = "Could not read from Aux Port";
inline constexpr const char* kInvalidPdaCaption = "Invalid PDA data";

inline constexpr const char* kSetupErrorCaption = "Setup Error";
inline constexpr const char* kBlockFailedText = "Attempt to block protocols failed.";
inline constexpr const char* kEnableAuxFailedText = "Enable Aux failed.";
// Fits only failures that come before the first flash write.
inline constexpr const char* kNotAttemptedText = "Update not attempted.";
inline constexpr const char* kNotAttemptedCaption = "Card Communication Failed";
// Asks a question, so its box needs buttons that let the user refuse.
inline constexpr const char* kBlockErrorText = "Error programming block. Continue anyway?";
inline constexpr const char* kBlockErrorCaption = "Programming error.";

}  // namespace romsmith
