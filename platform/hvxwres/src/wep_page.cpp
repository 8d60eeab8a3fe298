// The WEP page: encryption level, keys from a passphrase or typed in, and the default key. The
// two radio groups stand together in the item order so that each ends where the next item
// starts a group; the entry radios' captions change with the key length at run time.

#include "hvxwres/resource_ids.h"
#include "resource_pieces.h"

namespace hvw::hvxwres {
namespace {

using namespace win32;

// Lays out the security page in a wide and a tall shape with the same control ids, item order and
// list entries. Two pairs of radio buttons make the choices: where the keys come from, and how
// typed keys are written. WS_GROUP on the first button of a pair starts its group, and item order,
// not position on the page, decides which buttons switch each other off. The labels of the
// passphrase, the keys and the default key have ids of their own, so code can reach them along
// with their boxes.
constexpr DWORD kPickList = CBS_DROPDOWNLIST | WS_VSCROLL;
// Typed text is masked. ES_AUTOHSCROLL is needed because an edit box without it takes no more text
// than fits: 26 hex digits need about 26 * 4 = 104 units, and a key box on the tall page has 90.
constexpr DWORD kSecret = ES_PASSWORD | ES_AUTOHSCROLL;
constexpr const char* kCaption = "Security";

// Position 0 is off, 1 is 5 bytes (5 * 8 = 40 bits) and 2 is 13 bytes (13 * 8 = 104 bits). A key
// of 13 bytes is typed as 13 characters or 26 hex digits.
std::vector<std::string> Levels() {
    return {"Off", "5-byte keys (40-bit)", "13-byte keys (104-bit)"};
}
// List positions count from 0, so "Key 1" is position 0 and "Key 4" is 3.
std::vector<std::string> DefaultKeys() {
    return {"Key 1", "Key 2", "Key 3", "Key 4"};
}

}  // namespace

// The passphrase row at y 38 lies between the first two radio buttons, at y 26 and 56, but is
// listed after both. Sorting the items by position would put it inside the group and split the
// pair. The captions set at run time keep C and H as their & keys, so no other item may take those
// letters.
DialogTemplate WepPageWide() {
    return Page(kWidePageWidth, kWidePageHeight, kCaption)
        .Items({
            LText("&Encryption:", IDC_STATIC, 7, 9, 60, 8),
            ComboBox(IDC_WEP_LEVEL, 70, 7, 135, 60, kPickList).Entries(Levels()),
            AutoRadioButton("Keys &from a passphrase", IDC_FROM_PASSPHRASE, 7, 26, 198, 10,
                            WS_GROUP | WS_TABSTOP),
            AutoRadioButton("Enter the &keys", IDC_ENTER_KEYS, 7, 56, 198, 10),
            LText("&Passphrase:", IDC_PASSPHRASE_LABEL, 19, 40, 48, 8),
            EditText(IDC_PASSPHRASE, 70, 38, 135, 12, kSecret),
            AutoRadioButton("&Characters", IDC_AS_CHARACTERS, 19, 70, 90, 10,
                            WS_GROUP | WS_TABSTOP),
            AutoRadioButton("&Hex digits", IDC_AS_HEX_DIGITS, 115, 70, 90, 10),
            LText("Key &1:", IDC_KEY1_LABEL, 19, 88, 40, 8),
            EditText(IDC_KEY1, 70, 86, 135, 12, kSecret),
            LText("Key &2:", IDC_KEY2_LABEL, 19, 104, 40, 8),
            EditText(IDC_KEY2, 70, 102, 135, 12, kSecret),
            LText("Key &3:", IDC_KEY3_LABEL, 19, 120, 40, 8),
            EditText(IDC_KEY3, 70, 118, 135, 12, kSecret),
            LText("Key &4:", IDC_KEY4_LABEL, 19, 136, 40, 8),
            EditText(IDC_KEY4, 70, 134, 135, 12, kSecret),
            LText("&Default key:", IDC_DEFAULT_KEY_LABEL, 19, 154, 48, 8),
            ComboBox(IDC_DEFAULT_KEY, 70, 152, 60, 60, kPickList).Entries(DefaultKeys()),
            PushButton("&Undo", IDC_UNDO, 76, 170, 60, 14),
            PushButton("&Apply", IDC_APPLY, 145, 170, 60, 14),
        });
}

// Key rows are 15 units apart here, against 16 on the wide page. The order of the items has to
// match that page, for the same radio groups and tab order.
DialogTemplate WepPageTall() {
    return Page(kTallPageWidth, kTallPageHeight, kCaption)
        .Items({
            LText("&Encryption:", IDC_STATIC, 5, 5, 130, 8),
            ComboBox(IDC_WEP_LEVEL, 5, 14, 130, 60, kPickList).Entries(Levels()),
            AutoRadioButton("Keys &from a passphrase", IDC_FROM_PASSPHRASE, 5, 30, 130, 10,
                            WS_GROUP | WS_TABSTOP),
            AutoRadioButton("Enter the &keys", IDC_ENTER_KEYS, 5, 64, 130, 10),
            LText("&Passphrase:", IDC_PASSPHRASE_LABEL, 15, 42, 120, 8),
            EditText(IDC_PASSPHRASE, 15, 51, 120, 12, kSecret),
            AutoRadioButton("&Characters", IDC_AS_CHARACTERS, 15, 77, 120, 10,
                            WS_GROUP | WS_TABSTOP),
            AutoRadioButton("&Hex digits", IDC_AS_HEX_DIGITS, 15, 88, 120, 10),
            LText("Key &1:", IDC_KEY1_LABEL, 15, 103, 28, 8),
            EditText(IDC_KEY1, 45, 101, 90, 12, kSecret),
            LText("Key &2:", IDC_KEY2_LABEL, 15, 118, 28, 8),
            EditText(IDC_KEY2, 45, 116, 90, 12, kSecret),
            LText("Key &3:", IDC_KEY3_LABEL, 15, 133, 28, 8),
            EditText(IDC_KEY3, 45, 131, 90, 12, kSecret),
            LText("Key &4:", IDC_KEY4_LABEL, 15, 148, 28, 8),
            EditText(IDC_KEY4, 45, 146, 90, 12, kSecret),
            LText("&Default key:", IDC_DEFAULT_KEY_LABEL, 15, 163, 50, 8),
            ComboBox(IDC_DEFAULT_KEY, 67, 161, 68, 60, kPickList).Entries(DefaultKeys()),
            PushButton("&Undo", IDC_UNDO, 45, 180, 42, 14),
            PushButton("&Apply", IDC_APPLY, 93, 180, 42, 14),
        });
}

}  // namespace hvw::hvxwres
