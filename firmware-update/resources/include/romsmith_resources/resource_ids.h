#pragma once

// The ids of Romsmith's own resources: its dialogs and their controls, its menus and their
// commands, its icons, the file-type bitmap and the strings of its system menu and tool tips.

#include "win32/types.h"

namespace romsmith::resources {

inline constexpr WORD IDD_ABOUTBOX = 100;
inline constexpr WORD IDD_UPDATEFLASH_DIALOG = 102;
inline constexpr WORD IDD_PROGRESS = 130;
inline constexpr WORD IDD_PDA_SETTINGS = 139;
inline constexpr WORD IDD_UPDATE_INFO = 144;

// Main dialog.
inline constexpr int IDC_TEST_COMMAND = 1010;
inline constexpr int IDC_CONTINUE = 1011;
inline constexpr int IDC_STATUS = 1013;
inline constexpr int IDC_CLOSE_ADAPTER = 1014;
inline constexpr int IDC_ADAPTER_LIST = 1016;
inline constexpr int IDC_PDA_MAC = 1020;
inline constexpr int IDC_PDA_SERIAL = 1021;
inline constexpr int IDC_CURRENT_MAC = 1024;
inline constexpr int IDC_OPENED = 1026;
inline constexpr int IDC_VERSION_LABEL = 1037;
inline constexpr int IDC_FILE_LIST = 1040;
inline constexpr int IDC_DETECT_ADAPTERS = 1051;
inline constexpr int IDC_FORCE = 1054;
inline constexpr int IDC_VERIFY = 1055;
inline constexpr int IDC_ADD_FILE = 1056;

// About, production-data settings, update information and progress dialogs.
inline constexpr int IDC_ABOUT_VERSION = 1027;
inline constexpr int IDC_SETTINGS_SERIAL = 1018;
inline constexpr int IDC_SETTINGS_MAC = 1019;
inline constexpr int IDC_SETTINGS_UPPERCASE = 1022;
inline constexpr int IDC_INFO_TEXT = 1044;
inline constexpr int IDC_INFO_CLIPBOARD = 1053;
inline constexpr int IDC_PROGRESS_MESSAGE = 1033;
inline constexpr int IDC_PROGRESS_BAR = 1035;

// Menus and the commands on them or handled without a menu item.
inline constexpr WORD IDR_FILE_LIST_MENU = 131;
inline constexpr WORD IDR_MAIN_MENU = 138;
inline constexpr WORD ID_EXIT = 2;
inline constexpr WORD ID_CLEAR_PDA_CONTROL = 1017;
inline constexpr WORD ID_QUERY_FIRMWARE_VERSION = 1046;
inline constexpr WORD ID_ADD_FILE = 1056;
inline constexpr WORD ID_CLEAR_PDA = 32772;
inline constexpr WORD ID_SHOW_PDA = 32773;
inline constexpr WORD ID_SHOW_CIS = 32778;
inline constexpr WORD ID_EXPORT_IMAGE = 32781;
inline constexpr WORD ID_ABOUT = 32783;
inline constexpr WORD ID_SHOW_INFO = 32784;
inline constexpr WORD ID_REMOVE_FILES = 32785;

// Icons in the order the file holds them (the shell's icon index counts them so), the bitmap
// of the queue's file types and the built-in firmware image.
inline constexpr const char* kLogoIcon = "LOGO";
inline constexpr WORD IDR_MAINFRAME = 128;
inline constexpr WORD IDI_HEX_FILE = 133;
inline constexpr WORD IDI_PDA_FILE = 134;
inline constexpr WORD IDI_CIS_FILE = 136;
inline constexpr WORD IDI_CLIPBOARD = 148;
inline constexpr WORD IDB_FILE_TYPES = 143;
inline constexpr const char* kFirmwareType = "FIRMWARE";
inline constexpr WORD IDR_EMPTY_FIRMWARE = 1;

// Strings.
inline constexpr WORD IDS_ABOUT_ITEM = 101;
inline constexpr WORD IDS_REGISTER_HEX = 102;
inline constexpr WORD IDS_REGISTER_PDA = 103;
inline constexpr WORD IDS_VERSION = 999;
inline constexpr WORD IDS_BUILD = 1000;

}  // namespace romsmith::resources
