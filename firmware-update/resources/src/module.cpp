// Romsmith's program file put together. The built-in firmware image is the one such resource
// the file carries: a single S7 record with execution address 0.

#include <string_view>

#include "resource_pieces.h"
#include "romsmith_resources/resource_ids.h"
#include "romsmith_resources/romsmith_module.h"

namespace romsmith::resources {

using namespace hvw::win32;

// Each resource is added under the id that the dialogs, menus and tests look it up by, and no type
// and id pair may be added twice.
ResourceModule BuildRomsmithModule() {
    ResourceModule module("Romsmith.exe");
    AddPictures(module);
    module.AddDialog(IDD_ABOUTBOX, AboutDialog());
    module.AddDialog(IDD_UPDATEFLASH_DIALOG, MainDialog());
    module.AddDialog(IDD_PROGRESS, ProgressDialog());
    module.AddDialog(IDD_PDA_SETTINGS, PdaSettingsDialog());
    module.AddDialog(IDD_UPDATE_INFO, UpdateInfoDialog());
    module.AddMenu(IDR_FILE_LIST_MENU, FileListMenu());
    module.AddMenu(IDR_MAIN_MENU, MainMenu());
    module.AddStrings(Strings());
    // The record's count is 05 (four address bytes and the checksum), the address is 00000000, and
    // the checksum is the complement of their sum: FF - 05 = FA. A changed address needs a new
    // checksum.
    constexpr std::string_view kEmptyImage = "S70500000000FA\r\n";
    // The bytes run from begin to end of the view, so the line break is stored but no terminating
    // zero: 16 bytes in all.
    module.AddRaw({kFirmwareType, IDR_EMPTY_FIRMWARE, {kEmptyImage.begin(), kEmptyImage.end()}});
    // The version is repeated in both number groups, in FileVersion and ProductVersion, and in the
    // string IDS_VERSION; change them together.
    module.SetVersion(VersionInfo{
        {0, 3, 1, 0},
        {0, 3, 1, 0},
        VFT_APP,
        0x0409,
        1252,
        {
            {"CompanyName", "Halvex Corporation"},
            {"FileDescription", "Halvex Corvin PCI Firmware Update Tool"},
            {"FileVersion", "0.3.1"},
            {"InternalName", "Romsmith"},
            {"OriginalFilename", "Romsmith.exe"},
            {"ProductName", "Romsmith"},
            {"ProductVersion", "0.3.1"},
        },
    });
    return module;
}

}  // namespace romsmith::resources
