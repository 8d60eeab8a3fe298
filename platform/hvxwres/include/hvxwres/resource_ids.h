/*
 * Fixes the numbers that tie the calling programs to the resources in the module, so a value
 * changed here must match the template, menu, icon or string stored under it. Templates, menus,
 * icons, strings and control ids are separate number spaces, and the same number may appear in
 * more than one of them. Control ids need to be unique only within one dialog, and several are
 * reused between pages. Resource and command ids are WORD, as Win32 carries them in 16 bits, while
 * control ids are int, the type GetDlgItem takes.
 */
#pragma once

// The ids by which the applet HVXWCFG and the tray program HVXWSTA load HVXWRES's templates,
// controls, menu commands, icons and strings. Some strings serve two callers: the applet's name
// is also the tall-screen sheet caption and tray title, the sheet caption the wide-screen tray
// title, and the link page's radio-off text the tray's radio-off tooltip.

#include "win32/types.h"

namespace hvw::hvxwres {

// Property pages: the first of each pair for screens at least as wide as high.
inline constexpr WORD IDD_CONFIG_PAGE = 264;
inline constexpr WORD IDD_WEP_PAGE = 265;
inline constexpr WORD IDD_ABOUT_PAGE = 266;
inline constexpr WORD IDD_LINK_PAGE = 267;
// A tall page is its wide counterpart plus 4: 264 pairs with 268, and 267 with 271. Keep that
// distance when adding a page, or the pairs no longer line up.
inline constexpr WORD IDD_CONFIG_PAGE_TALL = 268;
inline constexpr WORD IDD_WEP_PAGE_TALL = 269;
inline constexpr WORD IDD_ABOUT_PAGE_TALL = 270;
inline constexpr WORD IDD_LINK_PAGE_TALL = 271;
// The same number as IDC_ABOUT_TITLE, without conflict, because one names a template and the other
// a control.
inline constexpr WORD IDD_ABOUT = 990;

// The tray program's hidden dialog and its small dialogs.
inline constexpr WORD IDD_TRAY = 256;
inline constexpr WORD IDD_TRAY_PASSWORD = 257;
inline constexpr WORD IDD_TRAY_REMOVE_ICON = 258;
inline constexpr WORD IDD_TRAY_ADHOC_NETWORK = 259;
inline constexpr WORD IDD_TRAY_OTHER_NETWORK = 260;
inline constexpr WORD IDD_TRAY_ADD_PROFILE = 261;
inline constexpr WORD IDD_TRAY_RENAME_PROFILE = 262;
inline constexpr WORD IDD_TRAY_DELETE_PROFILE = 263;

// Configuration page.
inline constexpr int IDC_SSID_NOTE = 1038;
inline constexpr int IDC_SSID = 1039;
// Shares 1040 with IDC_LINK_RATE on the link page, so the number means something only together
// with its dialog.
inline constexpr int IDC_TX_RATE = 1040;
inline constexpr int IDC_NETWORK_TYPE = 1041;
inline constexpr int IDC_STATION_NOTE = 1043;
inline constexpr int IDC_PROFILE = 1045;
// Shares 1054 with IDC_LINK_CHANNEL. Code that handles messages for both pages must know which
// page they come from.
inline constexpr int IDC_CHANNEL = 1054;
inline constexpr int IDC_CHANNEL_SPIN = 1055;
inline constexpr int IDC_DEFAULTS = 1062;
inline constexpr int IDC_UNDO = 1063;
inline constexpr int IDC_APPLY = 1064;
inline constexpr int IDC_CHANNEL_LABEL = 1071;
inline constexpr int IDC_POWER_SAVE = 1082;

// WEP page (undo and apply as on the configuration page).
inline constexpr int IDC_KEY1 = 1032;
// The four key fields are consecutive, and so are their labels, each 40 above its field: key 2 is
// 1033 and its label 1073. A default key label follows at 1076, but it is not 40 above its own
// control, 1046.
inline constexpr int IDC_KEY2 = 1033;
inline constexpr int IDC_KEY3 = 1034;
inline constexpr int IDC_KEY4 = 1035;
inline constexpr int IDC_PASSPHRASE = 1036;
inline constexpr int IDC_DEFAULT_KEY = 1046;
inline constexpr int IDC_WEP_LEVEL = 1050;
inline constexpr int IDC_FROM_PASSPHRASE = 1065;
inline constexpr int IDC_ENTER_KEYS = 1066;
inline constexpr int IDC_KEY1_LABEL = 1072;
inline constexpr int IDC_KEY2_LABEL = 1073;
inline constexpr int IDC_KEY3_LABEL = 1074;
inline constexpr int IDC_KEY4_LABEL = 1075;
inline constexpr int IDC_DEFAULT_KEY_LABEL = 1076;
inline constexpr int IDC_PASSPHRASE_LABEL = 1077;
inline constexpr int IDC_AS_CHARACTERS = 1079;
inline constexpr int IDC_AS_HEX_DIGITS = 1080;

// Link page.
inline constexpr int IDC_LINK_RATE = 1040;
inline constexpr int IDC_QUALITY_TEXT = 1052;
inline constexpr int IDC_SIGNAL_TEXT = 1053;
inline constexpr int IDC_LINK_CHANNEL = 1054;
inline constexpr int IDC_RX_OCTETS = 1056;
inline constexpr int IDC_TX_OCTETS = 1057;
inline constexpr int IDC_LINK_STATUS = 1058;
inline constexpr int IDC_QUALITY_BAR = 1059;
inline constexpr int IDC_SIGNAL_BAR = 1060;
inline constexpr int IDC_RESCAN = 1061;
inline constexpr int IDC_RADIO_SWITCH = 1078;

// About page and About dialog.
inline constexpr int IDC_DRIVER_DATE = 1027;
inline constexpr int IDC_UTILITY_DATE = 1028;
inline constexpr int IDC_UTILITY_VERSION = 1029;
inline constexpr int IDC_FIRMWARE_VERSION = 1030;
inline constexpr int IDC_MAC_ADDRESS = 1031;
inline constexpr int IDC_MAKER = 1042;
inline constexpr int IDC_PRODUCT = 1044;
inline constexpr int IDC_LEGAL_NOTICE = 1047;
inline constexpr int IDC_DRIVER_VERSION = 1048;
inline constexpr int IDC_ABOUT_TITLE = 990;
inline constexpr int IDC_ABOUT_VERSION = 991;
inline constexpr int IDC_ABOUT_NOTICE = 992;
inline constexpr int IDC_ABOUT_MAKER = 993;

// Tray dialogs.
inline constexpr int IDC_TRAY_SSID = 1024;
inline constexpr int IDC_TRAY_PROFILE_NAME = 1025;
inline constexpr int IDC_TRAY_REMOVE_STARTUP = 1026;
// The same number as IDC_KEY1 on the WEP page, which is a different dialog.
inline constexpr int IDC_TRAY_KEY = 1032;

// Tray menu and its commands.
inline constexpr WORD IDR_TRAY_MENU = 129;
// Command ids start at 0x8000, so they have to be handled as unsigned: held in a signed 16-bit
// type they would turn negative and no longer compare equal. WM_COMMAND delivers them in the low
// word of wParam.
inline constexpr WORD ID_TRAY_CONFIGURE = 0x8000;
inline constexpr WORD ID_TRAY_EXIT = 0x8001;
inline constexpr WORD ID_TRAY_ADHOC = 0x8002;
inline constexpr WORD ID_TRAY_OTHER_NETWORK = 0x8003;
inline constexpr WORD ID_TRAY_REMOVE_ICON = 0x8004;
inline constexpr WORD ID_TRAY_STATUS = 0x8005;
inline constexpr WORD ID_TRAY_ABOUT = 0x8006;
inline constexpr WORD ID_TRAY_ADD_PROFILE = 0x8007;
inline constexpr WORD ID_TRAY_DELETE_PROFILE = 0x8008;
inline constexpr WORD ID_TRAY_RENAME_PROFILE = 0x8009;
inline constexpr WORD ID_TRAY_RADIO_ON = 0x800A;
inline constexpr WORD ID_TRAY_RADIO_OFF = 0x800B;
// The numbers skip from 0x800B to here, so the commands are not one unbroken range to loop over.
inline constexpr WORD ID_TRAY_WEP = 0x800E;

// Icons: the program's, and the tray's (normal, pressed) pairs.
inline constexpr WORD IDI_PROGRAM = 128;
inline constexpr WORD IDI_TRAY_STRONG = 0x200;
inline constexpr WORD IDI_TRAY_MEDIUM = 0x201;
inline constexpr WORD IDI_TRAY_WEAK = 0x202;
inline constexpr WORD IDI_TRAY_RADIO_OFF = 0x203;
// The pressed form of these four icons is the normal one plus 4: medium is 0x201 and its pressed
// form 0x205.
inline constexpr WORD IDI_TRAY_STRONG_PRESSED = 0x204;
inline constexpr WORD IDI_TRAY_MEDIUM_PRESSED = 0x205;
inline constexpr WORD IDI_TRAY_WEAK_PRESSED = 0x206;
inline constexpr WORD IDI_TRAY_RADIO_OFF_PRESSED = 0x207;
// This pair breaks the rule of the icons above: the pressed icon comes first and the normal one is
// 1 higher, so adding 4 to 0x89 does not give its pressed form.
inline constexpr WORD IDI_TRAY_UNENCRYPTED_PRESSED = 0x88;
inline constexpr WORD IDI_TRAY_UNENCRYPTED = 0x89;

// Strings.
inline constexpr WORD IDS_TOOLTIP_NO_LINK = 0x4000;
inline constexpr WORD IDS_TOOLTIP_POOR = 0x4001;
// Good comes before fair in number, so the ids do not rise with signal quality. Choose a string by
// name, not by adding a level to the first id. The IDS_LEVEL strings have the same order.
inline constexpr WORD IDS_TOOLTIP_GOOD = 0x4002;
inline constexpr WORD IDS_TOOLTIP_FAIR = 0x4003;
inline constexpr WORD IDS_TOOLTIP_EXCELLENT = 0x4004;
// The numbering carries on from the tooltips, only written in decimal: 16389 is 0x4005, one past
// IDS_TOOLTIP_EXCELLENT. Unlike control ids, string ids share one space in the whole module, so a
// new one must differ from both groups.
inline constexpr WORD IDS_APPLET_NAME = 16389;
inline constexpr WORD IDS_APPLET_INFO = 16390;
inline constexpr WORD IDS_HELP_FILE = 16391;
inline constexpr WORD IDS_SHEET_CAPTION = 16392;
inline constexpr WORD IDS_APPLY_FAILED = 16393;
inline constexpr WORD IDS_NO_ADAPTER_OPENED = 16399;
inline constexpr WORD IDS_NO_ADAPTER_INSTALLED = 16402;
// These five stand in the same order as the tooltips, from none at 16403 to excellent at 16407.
inline constexpr WORD IDS_LEVEL_NONE = 16403;
inline constexpr WORD IDS_LEVEL_POOR = 16404;
inline constexpr WORD IDS_LEVEL_GOOD = 16405;
inline constexpr WORD IDS_LEVEL_FAIR = 16406;
inline constexpr WORD IDS_LEVEL_EXCELLENT = 16407;
inline constexpr WORD IDS_NOT_APPLICABLE = 16408;
inline constexpr WORD IDS_LINK_SEARCHING = 16411;
inline constexpr WORD IDS_LINK_ASSOCIATING = 16412;
inline constexpr WORD IDS_LINK_AUTHENTICATING = 16413;
inline constexpr WORD IDS_NOT_AVAILABLE = 16415;
inline constexpr WORD IDS_LINK_CONNECTED = 16416;
inline constexpr WORD IDS_LINK_NONE = 16417;
inline constexpr WORD IDS_LINK_NOT_CONNECTED = 16419;
inline constexpr WORD IDS_LINK_NO_INTERRUPTS = 16420;
inline constexpr WORD IDS_NO_ADAPTER_FOUND = 16421;
inline constexpr WORD IDS_ADHOC_DEMO_TYPE = 16424;
inline constexpr WORD IDS_KEY_TOO_SHORT = 16435;
inline constexpr WORD IDS_KEY_LENGTH_NEEDED = 16436;
inline constexpr WORD IDS_KEY_NOT_HEX = 16437;
inline constexpr WORD IDS_KEY_HEX_HINT = 16438;
inline constexpr WORD IDS_RADIO_OFF = 16441;
inline constexpr WORD IDS_TURN_RADIO_OFF = 16444;
inline constexpr WORD IDS_TURN_RADIO_ON = 16445;
inline constexpr WORD IDS_CHARACTERS_5 = 16446;
// Strings come in pairs for 5, 13 and off, with the hexadecimal one directly after the character
// one: 16446 and 16447, then 16448 and 16449, then 16450 and 16451.
inline constexpr WORD IDS_HEX_DIGITS_5 = 16447;
inline constexpr WORD IDS_CHARACTERS_13 = 16448;
inline constexpr WORD IDS_HEX_DIGITS_13 = 16449;
inline constexpr WORD IDS_CHARACTERS_OFF = 16450;
inline constexpr WORD IDS_HEX_DIGITS_OFF = 16451;
inline constexpr WORD IDS_TOOLTIP_UNENCRYPTED = 16452;

}  // namespace hvw::hvxwres
