#pragma once

// The command ids of the standard dialog buttons, which are also what a message box answers,
// and the id that marks a control nobody looks up.

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
inline constexpr int IDHELP = 9;

inline constexpr int IDC_STATIC = -1;
