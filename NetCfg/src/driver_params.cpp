/*
 * Copies driver settings between registry values and the fields of a plain structure, guided by a
 * table whose rows give a value's name, its type, the field's offset and size, a default and
 * bounds. Loading and storing open the key once, take the rows in table order and stop at the
 * first error, leaving the earlier rows done. Results are Win32 error codes; where a helper only
 * returns FALSE, the code is fetched with GetLastError at once. Numbers kept as text go through
 * four functions that the caller may replace.
 */
#include "hvxwcfg/driver_params.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "hvxwcfg/registry_keys.h"
#include "hvxwcfg/registry_numbers.h"
#include "hvxwcfg/registry_values.h"
#include "win32/code_page_api.h"
#include "win32/last_error.h"

namespace hvxwcfg {
namespace {

// Used when the caller brings no functions of its own. The entries go by position, so their order
// has to follow the members of DriverParamNumberText.
constexpr DriverParamNumberText kOwnNumberText{ReadRegNumber, WriteRegNumber, ReadRegHexNumber,
                                               WriteRegHexNumber};

// The key of a table load or store; the caller's own key (an empty path) stays open.
class TableKey {
  public:
    // A null key_ means that the key could not be had; the callers test get() and then take the
    // code from GetLastError.
    TableKey(HKEY root, LPCSTR path) : root_(root), key_(CreateRegKeyPath(root, path)) {}
    ~TableKey() {
        if (key_ && key_ != root_) {
            RegCloseKey(key_);
        }
    }
    // A copy would close the same key a second time.
    TableKey(const TableKey&) = delete;
    TableKey& operator=(const TableKey&) = delete;

    HKEY get() const { return key_; }

  private:
    HKEY root_;
    HKEY key_;
};

bool IsNumberRow(const DriverParamEntry& row) {
    return row.type == DRIVER_PARAM_DWORD || row.type == DRIVER_PARAM_DECIMAL_TEXT ||
           row.type == DRIVER_PARAM_HEX_TEXT;
}

// Bounds of 0 and 0 mean no limits. With bounds 1 and 14, 0 becomes 1 and 20 becomes 14. The
// comparison is unsigned, so 0xFFFFFFFF, read from the text "-1", goes to the maximum.
DWORD Bounded(DWORD value, const DriverParamEntry& row) {
    if (row.minimum == 0 && row.maximum == 0) {
        return value;
    }
    if (value < row.minimum) {
        value = row.minimum;
    }
    if (value > row.maximum) {
        value = row.maximum;
    }
    return value;
}

// A width of 0 stands for a full DWORD, like 4. Narrower fields keep only the low bytes: 0x12345
// in a 2-byte field becomes 0x2345, so the row's maximum should fit its width.
LONG PutNumberField(BYTE* field, DWORD width, DWORD value) {
    switch (width) {
        case 0:
        case 4:
            // memcpy, because the row's offset need not be aligned for a DWORD.
            std::memcpy(field, &value, sizeof value);
            return ERROR_SUCCESS;
        case 2: {
            const auto narrow = static_cast<WORD>(value);
            std::memcpy(field, &narrow, sizeof narrow);
            return ERROR_SUCCESS;
        }
        case 1:
            *field = static_cast<BYTE>(value);
            return ERROR_SUCCESS;
        default:
            return ERROR_INVALID_DATA;
    }
}

// Counterpart of PutNumberField with the same widths. Narrow fields are zero-extended: a byte of
// 0xFF gives 255, not -1.
LONG GetNumberField(const BYTE* field, DWORD width, DWORD* value) {
    switch (width) {
        case 0:
        case 4:
            std::memcpy(value, field, sizeof *value);
            return ERROR_SUCCESS;
        case 2: {
            WORD narrow = 0;
            std::memcpy(&narrow, field, sizeof narrow);
            *value = narrow;
            return ERROR_SUCCESS;
        }
        case 1:
            *value = *field;
            return ERROR_SUCCESS;
        default:
            return ERROR_INVALID_DATA;
    }
}

// What the value's query answered: its status, registry type and size.
struct ValueInfo {
    LONG status = ERROR_SUCCESS;
    DWORD type = REG_NONE;
    DWORD size = 0;
};

// Without a data buffer the query yields only the type and the size in bytes, which LoadText needs
// for its allocation and ReadNumber for its type check.
ValueInfo QueryValueInfo(HKEY key, LPCSTR name) {
    ValueInfo info;
    info.status = RegQueryValueExA(key, name, nullptr, &info.type, nullptr, &info.size);
    return info;
}

// length includes the terminator, and row.size is in bytes for both kinds of text. A text that
// does not fit is refused whole, not cut; bytes of the field behind a shorter text keep their old
// content.
LONG PutTextField(BYTE* field, const DriverParamEntry& row, LPCSTR text, DWORD length) {
    if (row.text_kind != DRIVER_PARAM_UTF16) {
        if (length > row.size) {
            return ERROR_INVALID_DATA;
        }
        std::memcpy(field, text, length);
        return ERROR_SUCCESS;
    }
    // A byte of code page text yields at most one UTF-16 unit, so length units are room enough.
    // "abc" with its terminator has length 4 and needs a field of 8 bytes.
    if (std::size_t{length} * sizeof(WCHAR) > row.size) {
        return ERROR_INVALID_DATA;
    }
    std::vector<WCHAR> wide(length);
    MultiByteToWideChar(CP_ACP, 0, text, static_cast<INT>(length), wide.data(),
                        static_cast<INT>(length));
    std::memcpy(field, wide.data(), wide.size() * sizeof(WCHAR));
    return ERROR_SUCCESS;
}

// The value's bytes count as the text, terminator included; a value stored without one gets
// one, so that the field always holds an ended text.
LONG LoadText(HKEY key, BYTE* field, const DriverParamEntry& row, const ValueInfo& info) {
    if (info.status != ERROR_SUCCESS) {
        // Only an optional row gets here, as LoadRow has already refused a required one. A null
        // default counts as the empty text.
        LPCSTR text = row.default_value.text ? row.default_value.text : "";
        return PutTextField(field, row, text, static_cast<DWORD>(std::strlen(text) + 1));
    }
    // One byte more than the value, since ReadRegStringEx sets a terminator behind the bytes read.
    // The nothrow form lets a lack of memory come back as an error code.
    const std::unique_ptr<CHAR[]> text(new (std::nothrow) CHAR[std::size_t{info.size} + 1]());
    if (!text) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    if (!ReadRegStringEx(key, nullptr, row.name, text.get(), info.size)) {
        return static_cast<LONG>(GetLastError());
    }
    // "ab" stored without a terminator has size 2 and is passed on with length 3; stored with one,
    // it has size 3 and stays at 3. An empty value gives length 1, and the size test keeps the
    // index from wrapping.
    const bool ended = info.size > 0 && text[info.size - 1] == '\0';
    return PutTextField(field, row, text.get(), ended ? info.size : info.size + 1);
}

// The registry helpers read a value of any type, so the type is checked here: REG_DWORD or 4 bytes
// of REG_BINARY for a plain number, REG_SZ for a number kept as text.
LONG ReadNumber(HKEY key, const DriverParamEntry& row, const ValueInfo& info,
                const DriverParamNumberText& numbers, DWORD* value) {
    if (info.status != ERROR_SUCCESS) {
        return info.status;
    }
    BOOL read = FALSE;
    if (row.type == DRIVER_PARAM_DWORD) {
        if (info.type != REG_DWORD && !(info.type == REG_BINARY && info.size == 4)) {
            return ERROR_INVALID_DATA;
        }
        read = ReadRegDword(key, nullptr, row.name, value);
    } else {
        if (info.type != REG_SZ) {
            return ERROR_INVALID_DATA;
        }
        const auto reader =
            row.type == DRIVER_PARAM_DECIMAL_TEXT ? numbers.read_decimal : numbers.read_hex;
        read = reader(key, nullptr, row.name, value);
    }
    return read ? ERROR_SUCCESS : static_cast<LONG>(GetLastError());
}

// For an optional row any failure to read, a wrong type included, gives the default; a required
// row returns the error and leaves its field alone. The default passes through the bounds as well.
LONG LoadNumber(HKEY key, BYTE* field, const DriverParamEntry& row, const ValueInfo& info,
                const DriverParamNumberText& numbers) {
    DWORD value = row.default_value.number;
    if (const LONG status = ReadNumber(key, row, info, numbers, &value); status != ERROR_SUCCESS) {
        if (row.required) {
            return status;
        }
        // Set again because a reader supplied by the caller may have changed value before it
        // failed.
        value = row.default_value.number;
    }
    return PutNumberField(field, row.size, Bounded(value, row));
}

LONG LoadRow(HKEY key, BYTE* structure, const DriverParamEntry& row,
             const DriverParamNumberText& numbers) {
    const ValueInfo info = QueryValueInfo(key, row.name);
    if (info.status != ERROR_SUCCESS && row.required) {
        return info.status;
    }
    BYTE* field = structure + row.offset;
    if (row.type == DRIVER_PARAM_TEXT) {
        return LoadText(key, field, row, info);
    }
    if (IsNumberRow(row)) {
        return LoadNumber(key, field, row, info, numbers);
    }
    // A row of unknown type fails even when it is optional.
    return ERROR_INVALID_DATA;
}

// The field's text up to its terminator, which must lie within the field's capacity: a field
// that is not ended is refused rather than read past its end.
LONG StoreText(HKEY key, const BYTE* field, const DriverParamEntry& row) {
    if (row.text_kind != DRIVER_PARAM_UTF16) {
        // The search stops at the field's size, so a field of size 0 is refused too. Once the
        // terminator is found, the structure's own bytes can be written directly.
        if (!std::memchr(field, '\0', row.size)) {
            return ERROR_INVALID_DATA;
        }
        return WriteRegString(key, nullptr, row.name, reinterpret_cast<LPCSTR>(field))
                   ? ERROR_SUCCESS
                   : static_cast<LONG>(GetLastError());
    }
    // Whole units only: a field of 7 bytes gives 3. The copy also spares the field from having to
    // be aligned for WCHAR.
    std::vector<WCHAR> wide(row.size / sizeof(WCHAR));
    std::memcpy(wide.data(), field, wide.size() * sizeof(WCHAR));
    const auto end = std::find(wide.begin(), wide.end(), u'\0');
    if (end == wide.end()) {
        return ERROR_INVALID_DATA;
    }
    // The terminator is counted, so the converted text comes out ended: "abc" gives 4.
    const auto length = static_cast<INT>(end - wide.begin() + 1);
    // The first call only asks for the size in bytes, because one unit may take several bytes in
    // the code page.
    const INT size =
        WideCharToMultiByte(CP_ACP, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    const std::unique_ptr<CHAR[]> text(new (std::nothrow) CHAR[static_cast<std::size_t>(size)]);
    if (!text) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    WideCharToMultiByte(CP_ACP, 0, wide.data(), length, text.get(), size, nullptr, nullptr);
    return WriteRegString(key, nullptr, row.name, text.get()) ? ERROR_SUCCESS
                                                              : static_cast<LONG>(GetLastError());
}

LONG StoreNumber(HKEY key, const BYTE* field, const DriverParamEntry& row,
                 const DriverParamNumberText& numbers) {
    DWORD value = 0;
    if (const LONG status = GetNumberField(field, row.size, &value); status != ERROR_SUCCESS) {
        return status;
    }
    // Only the stored number is bounded; the structure is const and keeps its own. A field holding
    // 20 with bounds 1 and 14 is stored as 14.
    value = Bounded(value, row);
    // StoreRow lets only the three number types through, so the last branch is the hexadecimal
    // one.
    const auto writer = row.type == DRIVER_PARAM_DWORD          ? WriteRegDword
                        : row.type == DRIVER_PARAM_DECIMAL_TEXT ? numbers.write_decimal
                                                                : numbers.write_hex;
    return writer(key, nullptr, row.name, value) ? ERROR_SUCCESS
                                                 : static_cast<LONG>(GetLastError());
}

// Neither the default nor the required mark plays a part in storing: a row's field is written as
// it stands, apart from the bounds.
LONG StoreRow(HKEY key, const BYTE* structure, const DriverParamEntry& row,
              const DriverParamNumberText& numbers) {
    const BYTE* field = structure + row.offset;
    if (row.type == DRIVER_PARAM_TEXT) {
        return StoreText(key, field, row);
    }
    if (IsNumberRow(row)) {
        return StoreNumber(key, field, row, numbers);
    }
    return ERROR_INVALID_DATA;
}

}  // namespace

// The table must end with a row whose name is null, or the count runs past it. A null table has 0
// rows; loading or storing then only opens the key.
DWORD CountDriverParams(const DriverParamEntry* table) {
    DWORD rows = 0;
    while (table && table[rows].name) {
        ++rows;
    }
    return rows;
}

LONG LoadDriverParams(HKEY root, LPCSTR path, void* structure, const DriverParamEntry* table) {
    return LoadDriverParams(root, path, structure, table, kOwnNumberText);
}

// On an error the fields of earlier rows are already overwritten, so a caller that needs all or
// nothing has to load into a copy of the structure.
LONG LoadDriverParams(HKEY root, LPCSTR path, void* structure, const DriverParamEntry* table,
                      const DriverParamNumberText& numbers) {
    const DWORD rows = CountDriverParams(table);
    // The key is closed by the destructor on each way out, the early return from the loop
    // included.
    const TableKey key(root, path);
    if (!key.get()) {
        return static_cast<LONG>(GetLastError());
    }
    for (DWORD i = 0; i < rows; ++i) {
        if (const LONG status =
                LoadRow(key.get(), static_cast<BYTE*>(structure), table[i], numbers);
            status != ERROR_SUCCESS) {
            return status;
        }
    }
    return ERROR_SUCCESS;
}

LONG StoreDriverParams(HKEY root, LPCSTR path, const void* structure,
                       const DriverParamEntry* table) {
    return StoreDriverParams(root, path, structure, table, kOwnNumberText);
}

// Values written before a failing row stay in the registry; nothing is rolled back.
LONG StoreDriverParams(HKEY root, LPCSTR path, const void* structure, const DriverParamEntry* table,
                       const DriverParamNumberText& numbers) {
    const DWORD rows = CountDriverParams(table);
    const TableKey key(root, path);
    if (!key.get()) {
        return static_cast<LONG>(GetLastError());
    }
    for (DWORD i = 0; i < rows; ++i) {
        if (const LONG status =
                StoreRow(key.get(), static_cast<const BYTE*>(structure), table[i], numbers);
            status != ERROR_SUCCESS) {
            return status;
        }
    }
    return ERROR_SUCCESS;
}

}  // namespace hvxwcfg
