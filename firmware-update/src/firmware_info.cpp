/*
 * Describes a firmware file's versions and compatibility ranges as text, compares them, and fills
 * in the parts of an image that depend on the card or the file name. Plug drives the last job: it
 * walks the plug list, sends file name entries to ApplyFileNamePlug and the others to
 * ApplyPdaPlug, and both write through the image's Overwrite. Each plug record keeps its own
 * outcome as a status. Slots count only while their present flag is set.
 */
#include "romsmith/firmware_info.h"

#include <algorithm>
#include <vector>

namespace romsmith {

namespace {

constexpr const char* kInterfaceTexts[] = {"", "Modem-Firmware", "Controller-Firmware",
                                           "Primary Firmware-Driver", "Station Firmware-Driver"};
constexpr std::size_t kMaxPlugName = 20;

const char* RoleText(WORD role) {
    switch (role) {
        case 0:
            return "Supplier";
        case 1:
            return "Actor";
        default:
            return "";
    }
}

// The part of a path after its folders and drive, in upper case. "/" separates folders too: the
// paths the tool is given may use it.
std::string PlugName(std::string_view source) {
    const std::size_t cut = source.find_last_of("\\:/");
    if (cut != std::string_view::npos) {
        source.remove_prefix(cut + 1);
    }
    std::string name(source);
    for (char& c : name) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return name;
}

}  // namespace

std::string VersionText(const IdentitySlot& identity) {
    return std::to_string(identity.major) + "." + std::to_string(identity.minor) + "." +
           std::to_string(identity.variant);
}

// Negative, zero or positive as a is lower than, equal to or higher than b. The first field that
// differs decides: 2.3.5 against 2.4.1 gives 3 - 4 = -1, whatever the variants are.
int CompareVersion(const IdentitySlot& a, const IdentitySlot& b) {
    if (a.major != b.major) {
        return a.major - b.major;
    }
    if (a.minor != b.minor) {
        return a.minor - b.minor;
    }
    return a.variant - b.variant;
}

// Clears the present flags and the build sequence only. Other slot fields keep their old values,
// so check present before reading them.
void CFirmwareInfo::Reset() {
    primary.present = 0;
    station.present = 0;
    for (CompatSlot& slot : compat) {
        slot.present = 0;
    }
    buildSequence = 0;
    for (PlatformSlot& slot : platforms) {
        slot.present = 0;
    }
}

BOOL CFirmwareInfo::RangeOverlaps(WORD bottom, WORD top) const {
    const CompatSlot& slot = compat[kPrimaryDriverInterface];
    if (!slot.present) {
        return FALSE;
    }
    // Both ends belong to the range. A slot of 3..5 overlaps 5..8, as 5 <= 5, but not 6..8, as 6 >
    // 5.
    return std::max(slot.bottom, bottom) <= std::min(slot.top, top) ? TRUE : FALSE;
}

BOOL CFirmwareInfo::PrimaryRangeOverlaps(const CFirmwareInfo& other) const {
    const CompatSlot& slot = other.compat[kPrimaryDriverInterface];
    if (!slot.present) {
        return FALSE;
    }
    return RangeOverlaps(slot.bottom, slot.top);
}

// Leaves text alone when the slot is absent. An interface number beyond the table gives an empty
// name instead of a read past its end.
BOOL CFirmwareInfo::CompatSlotText(const CompatSlot& slot, std::string& text) {
    if (!slot.present) {
        return FALSE;
    }
    const char* interface =
        slot.interface < std::size(kInterfaceTexts) ? kInterfaceTexts[slot.interface] : "";
    text = std::string("    ") + interface + ": " + RoleText(slot.role) +
           ": Range=" + std::to_string(slot.bottom) + ".." + std::to_string(slot.top) +
           " Variant=" + std::to_string(slot.variant) + "\n";
    return TRUE;
}

// The text is usable with either result: without any slot it holds the heading and a notice, and
// FALSE only says that no slot was found. Slot 0 is not listed.
BOOL CFirmwareInfo::CompatText(std::string& text) const {
    text = "\n  Compatibility:\n";
    bool any = false;
    for (std::size_t i = 1; i < kCompatSlots; ++i) {
        std::string line;
        if (CompatSlotText(compat[i], line)) {
            text += line;
            any = true;
        }
    }
    if (!any) {
        text += "\n No information in file.\n";
        return FALSE;
    }
    return TRUE;
}

// With a null path the name comes from the versions present, such as "1.2.3, 1.4.2", or else from
// "unknown".
void CFirmwareInfo::ApplyFileNamePlug(CFirmwareImage& image, PlugRecord& plug,
                                      const char* path) const {
    std::string source;
    if (path != nullptr) {
        source = path;
    } else {
        if (primary.present) {
            source = VersionText(primary);
        }
        if (station.present) {
            source += (primary.present ? ", " : "") + VersionText(station);
        }
        if (source.empty()) {
            source = "unknown";
        }
    }
    // The name is cut or zero-padded to n bytes. "C:\fw\ap.hex" becomes "AP.HEX", so a plug length
    // of 8 gets two zero bytes after it and a length of 4 gets "AP.H". Target bytes past
    // kMaxPlugName are not touched.
    const std::size_t n = std::min<std::size_t>(plug.length, kMaxPlugName);
    std::vector<BYTE> name(n, 0);
    const std::string upper = PlugName(source);
    std::copy_n(upper.begin(), std::min(n, upper.size()), name.begin());
    if (image.Overwrite(name.data(), plug.target, static_cast<WORD>(n))) {
        ROMSMITH_LOG(log_, "[filename]  ");
        plug.SetStatus(PlugRecord::kApplied);
    } else {
        ROMSMITH_LOG(log_, "Warning: file name plug does not fit!\n");
        plug.SetStatus(PlugRecord::kTargetMissing);
    }
}

// Checks the record and its length before touching the image, so a refused plug leaves the image
// as it was.
bool CFirmwareInfo::ApplyPdaPlug(CFirmwareImage& image, PlugRecord& plug,
                                 const CPdaList& pda) const {
    const WORD code = static_cast<WORD>(plug.code);
    const auto record = pda.Find(code);
    if (record.empty()) {
        ROMSMITH_LOG(log_, "(Warning: PDR %x NOT in PDA)\n", static_cast<unsigned>(code));
        plug.SetStatus(PlugRecord::kRecordMissing);
        return false;
    }
    // record[0] counts the words after itself, code word included, hence the 2 extra bytes. A
    // record with length word 4 has 3 data words and fits a plug of 6 bytes: 2 * 4 = 6 + 2. The
    // upper limit protects the cast to WORD below.
    if (2 * DWORD{record[0]} != plug.length + 2 || plug.length > 0xFFFF) {
        ROMSMITH_LOG(log_, "(Warning: Length mismatch on PDR %x)", static_cast<unsigned>(code));
        plug.SetStatus(PlugRecord::kLengthMismatch);
        return false;
    }
    std::vector<BYTE> data;
    data.reserve(plug.length);
    // Data starts after the length and code words and goes into the image low byte first.
    for (std::size_t i = 2; i < record.size(); ++i) {
        data.push_back(static_cast<BYTE>(record[i]));
        data.push_back(static_cast<BYTE>(record[i] >> 8));
    }
    if (!image.Overwrite(data.data(), plug.target, static_cast<WORD>(plug.length))) {
        ROMSMITH_LOG(log_, "Warning: Invalid plug record 0x%x. Target area does not exist.\n",
                     static_cast<unsigned>(plug.code));
        plug.SetStatus(PlugRecord::kTargetMissing);
        return false;
    }
    ROMSMITH_LOG(log_, "(%x ok) ", static_cast<unsigned>(code));
    plug.SetStatus(PlugRecord::kApplied);
    return true;
}

// Returns how many card data plugs were applied. File name plugs are left out of both counters, so
// their failure shows only in their status and the log. A failed plug does not stop the ones after
// it.
int CFirmwareInfo::Plug(CFirmwareImage& image, CPlugList& plugs, const CPdaList& pda,
                        const char* path) const {
    ROMSMITH_LOG(log_, "Plugging:  ");
    plugs.Rewind();
    int wanted = 0;
    int applied = 0;
    while (PlugRecord* plug = plugs.Next()) {
        if (plug->code == PlugRecord::kFileNameCode) {
            ApplyFileNamePlug(image, *plug, path);
            continue;
        }
        ++wanted;
        if (ApplyPdaPlug(image, *plug, pda)) {
            ++applied;
        }
    }
    if (applied == wanted) {
        ROMSMITH_LOG(log_, "All Entries Plugged!");
    }
    ROMSMITH_LOG(log_, "\n");
    return applied;
}

}  // namespace romsmith
