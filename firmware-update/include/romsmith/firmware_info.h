#pragma once

// What a firmware file says about itself, so an update can check it against the card and the
// other files of the run; and the reading of S-record files that fills it.

#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "romsmith/diagnostic_log.h"
#include "romsmith/firmware_image.h"
#include "romsmith/pda_list.h"
#include "romsmith/plug_list.h"
#include "win32/types.h"

namespace romsmith {

struct IdentitySlot {
    static constexpr WORD kPrimary = 21;
    static constexpr WORD kStation = 31;

    BYTE present = 0;
    WORD component = 0;
    WORD major = 0;
    WORD minor = 0;
    WORD variant = 0;
};

// The file supplies (role 0) or uses (role 1) versions bottom to top of an interface's variant.
struct CompatSlot {
    BYTE present = 0;
    WORD role = 0;
    WORD interface = 0;
    WORD variant = 0;
    WORD bottom = 0;
    WORD top = 0;
};

struct PlatformSlot {
    BYTE present = 0;
    WORD platform = 0;
    std::array<WORD, 3> values{};
};

// Major, minor and variant in decimal joined by "." (1.4.2).
std::string VersionText(const IdentitySlot& identity);
// Negative, 0 or positive as a is older than, the same as or newer than b.
int CompareVersion(const IdentitySlot& a, const IdentitySlot& b);

// What a firmware file says about itself: its identities, compatibility ranges, build sequence
// and platforms. Loading reads S-record text into an image and a plug list as well.
class CFirmwareInfo {
  public:
    static constexpr std::size_t kCompatSlots = 5;
    static constexpr std::size_t kPlatformSlots = 30;
    // The interface whose ranges decide whether station and primary firmware fit together.
    static constexpr WORD kPrimaryDriverInterface = 3;
    static constexpr std::size_t kMaxLineLength = 519;
    static constexpr DWORD kLineLimit = 32000;

    explicit CFirmwareInfo(CDiagnosticLog* log = nullptr) : log_(log) {}

    void Reset();

    // The number of lines read, 0 for failure. Without an image the data are checked but not
    // stored and no execution address is needed; without a plug list plugs are checked only.
    WORD LoadFromFile(const std::string& path, CFirmwareImage* image, CPlugList* plugs);
    WORD LoadFromFile(std::FILE* file, CFirmwareImage* image, CPlugList* plugs);
    // The same from the bytes of a built-in "FIRMWARE" resource, which the caller looks up.
    WORD LoadFromResource(std::string_view resource, CFirmwareImage* image, CPlugList* plugs);
    // One record; FALSE (with its diagnostic logged) when it is refused.
    BOOL ParseLine(CFirmwareImage* image, CPlugList* plugs, std::string_view line, WORD lineNumber);

    // Whether compatibility slot 3 overlaps bottom..top. A file without that slot overlaps
    // nothing: nothing says it fits.
    BOOL RangeOverlaps(WORD bottom, WORD top) const;
    BOOL PrimaryRangeOverlaps(const CFirmwareInfo& other) const;
    static BOOL CompatSlotText(const CompatSlot& slot, std::string& text);
    // FALSE, with "No information" added, when no slot 1 to 4 is present.
    BOOL CompatText(std::string& text) const;

    // Applies every plug of the list from the production data or the file name; returns the
    // number of production-data plugs applied.
    int Plug(CFirmwareImage& image, CPlugList& plugs, const CPdaList& pda, const char* path) const;

    IdentitySlot primary;
    IdentitySlot station;
    std::array<CompatSlot, kCompatSlots> compat{};
    WORD buildSequence = 0;
    std::array<PlatformSlot, kPlatformSlots> platforms{};

  private:
    BOOL ParseDataRecord(CFirmwareImage* image, CPlugList* plugs, DWORD address, const BYTE* data,
                         std::size_t count, WORD lineNumber);
    BOOL ParseMarker(CFirmwareImage* image, const BYTE* data, std::size_t count, WORD lineNumber);
    BOOL ParseInformation(const BYTE* data, std::size_t count, WORD lineNumber);
    void ApplyFileNamePlug(CFirmwareImage& image, PlugRecord& plug, const char* path) const;
    bool ApplyPdaPlug(CFirmwareImage& image, PlugRecord& plug, const CPdaList& pda) const;

    CDiagnosticLog* log_;
};

}  // namespace romsmith
