#pragma once

// The pieces Romsmith's resources are put together from, and its dialogs' common header.

#include "win32/resource_module.h"
#include "win32/resource_script.h"

namespace romsmith::resources {

inline constexpr DWORD kPopupStyle =
    DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
inline constexpr WORD kFontPoints = 8;
inline constexpr const char* kFontFace = "MS Sans Serif";

hvw::win32::DialogTemplate MainDialog();
hvw::win32::DialogTemplate AboutDialog();
hvw::win32::DialogTemplate PdaSettingsDialog();
hvw::win32::DialogTemplate UpdateInfoDialog();
hvw::win32::DialogTemplate ProgressDialog();
hvw::win32::MenuResource MainMenu();
hvw::win32::MenuResource FileListMenu();
hvw::win32::StringTable Strings();
void AddPictures(hvw::win32::ResourceModule& module);

}  // namespace romsmith::resources
