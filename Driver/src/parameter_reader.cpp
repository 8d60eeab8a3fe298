/*
 * Loads the adapter's configuration values into the adapter record, driven by tables whose rows
 * give a value's name, type, destination offset and fallback. ReadParameterTable opens the
 * configuration, walks the rows in table order and passes each value or its default to
 * StoreInteger or StoreText, as the row's type decides. Integers are copied straight into their
 * field, while texts get a buffer of their own that the adapter record then owns. The first row
 * that fails ends the read with the earlier rows already stored, and FreeParameterTexts releases
 * the text buffers.
 */
#include "hvxwnds/error_log.h"
#include "hvxwnds/parameters.h"
#include "hvxwnds/pool_tags.h"

namespace hvxwnds {
namespace {

// What a string row reads when the value is absent and the row has no default: one zero
// character.
constexpr WCHAR kZeroCharacter[1] = {0};
// The lengths count bytes, so 2 is one WCHAR. Being non-zero, it gives a narrow row (2 + 1) * 1 =
// 3 bytes, and an absent value still ends up with a buffer.
constexpr NDIS_STRING kEmptyText{2, 2, kZeroCharacter};

// destination is a byte offset from the start of AdapterContext, not from one of its nested
// records.
UCHAR* FieldOf(AdapterContext& adapter, const ParameterEntry& row) {
    return reinterpret_cast<UCHAR*>(&adapter) + row.destination;
}

bool StoreInteger(AdapterContext& adapter, const ParameterEntry& row, ULONG value) {
    // A row with both bounds 0 is unranged. Otherwise the value is pulled to the nearer bound,
    // defaults included: with a range of 1 to 3, 0 becomes 1 and 9 becomes 3.
    if (row.minimum != 0 || row.maximum != 0) {
        if (value < row.minimum) {
            value = row.minimum;
        } else if (value > row.maximum) {
            value = row.maximum;
        }
    }
    // The width alone decides how many bytes are written, so it has to match the size of the
    // field; a wider one would overwrite its neighbour.
    UCHAR* field = FieldOf(adapter, row);
    switch (row.width) {
        case kWidth32:
        case kWidth32Alt:
            NdisMoveMemory(field, &value, sizeof(ULONG));
            return true;
        case kWidth8: {
            const auto narrow = static_cast<UCHAR>(value);
            NdisMoveMemory(field, &narrow, sizeof narrow);
            return true;
        }
        case kWidth16: {
            const auto narrow = static_cast<USHORT>(value);
            NdisMoveMemory(field, &narrow, sizeof narrow);
            return true;
        }
        // An unknown width stores nothing, and the false result makes ReadParameterTable give up.
        default:
            return false;
    }
}

NDIS_STATUS StoreText(NDIS_HANDLE adapter_handle, AdapterContext& adapter,
                      const ParameterEntry& row, const NDIS_STRING& source) {
    // The extra 1 leaves room for a terminator: a source with Length 6 gets 7 bytes in a narrow
    // row and 14 in a wide one.
    const auto size = static_cast<UINT>((source.Length + 1) * (row.wide ? 2 : 1));
    void* memory = nullptr;
    const NDIS_STATUS status = NdisAllocateMemoryWithTag(&memory, size, kParameterTag);
    if (status != NDIS_STATUS_SUCCESS) {
        LogError(adapter_handle, NDIS_ERROR_CODE_OUT_OF_RESOURCES, status, size, kParameterTag,
                 kParmNoTextMemory);
        return NDIS_STATUS_FAILURE;
    }
    NdisZeroMemory(memory, size);
    CountedText text{0, static_cast<USHORT>(size), static_cast<UCHAR*>(memory)};
    if (row.wide) {
        CopyWideString(text, source);
    } else {
        CopyNarrowString(text, source);
    }
    // The CountedText itself is copied into the field, which hands the buffer to the adapter
    // record. An older pointer there is not released, so the field must hold no buffer beforehand.
    NdisMoveMemory(FieldOf(adapter, row), &text, sizeof text);
    return NDIS_STATUS_SUCCESS;
}

}  // namespace

UINT CountParameterRows(const ParameterEntry* table) {
    UINT rows = 0;
    // The tables carry no length; a row with an empty name ends them. A null table counts as zero
    // rows.
    while (table && table[rows].name.Length != 0) {
        ++rows;
    }
    return rows;
}

NDIS_STATUS ReadParameterTable(NDIS_HANDLE adapter_handle, NDIS_HANDLE configuration_handle,
                               AdapterContext& adapter, const ParameterEntry* table) {
    const UINT rows = CountParameterRows(table);
    NDIS_STATUS status = NDIS_STATUS_FAILURE;
    NDIS_HANDLE configuration = 0;
    NdisOpenConfiguration(&status, &configuration, configuration_handle);
    if (status != NDIS_STATUS_SUCCESS) {
        LogError(adapter_handle, NDIS_ERROR_CODE_UNSUPPORTED_CONFIGURATION, status, kParameterTag,
                 kParmOpenFailed);
        return NDIS_STATUS_FAILURE;
    }
    for (UINT i = 0; i < rows; ++i) {
        const ParameterEntry& row = table[i];
        NDIS_CONFIGURATION_PARAMETER* parameter = nullptr;
        NDIS_STATUS read = NDIS_STATUS_FAILURE;
        NdisReadConfiguration(&read, &parameter, configuration, &row.name,
                              static_cast<NDIS_PARAMETER_TYPE>(row.type));
        const bool found = read == NDIS_STATUS_SUCCESS && parameter;
        if (!found && row.required) {
            // i is the row's index in its table, which tells from the log which value was missing.
            LogError(adapter_handle, NDIS_ERROR_CODE_MISSING_CONFIGURATION_PARAMETER, i, read,
                     kParameterTag, kParmMissingValue);
            NdisCloseConfiguration(configuration);
            return NDIS_STATUS_FAILURE;
        }
        bool stored = false;
        switch (row.type) {
            case NdisParameterString:
            case NdisParameterMultiString: {
                // The string returned by NDIS belongs to the open configuration, so StoreText has
                // to copy it before NdisCloseConfiguration runs.
                const NDIS_STRING& source =
                    found ? parameter->ParameterData.StringData
                          : (row.default_text ? *row.default_text : kEmptyText);
                stored = StoreText(adapter_handle, adapter, row, source) == NDIS_STATUS_SUCCESS;
                break;
            }
            case NdisParameterInteger:
            case NdisParameterHexInteger:
                stored = StoreInteger(
                    adapter, row, found ? parameter->ParameterData.IntegerData : row.default_value);
                break;
            default:
                break;
        }
        if (!stored) {
            NdisCloseConfiguration(configuration);
            return NDIS_STATUS_FAILURE;
        }
    }
    NdisCloseConfiguration(configuration);
    return NDIS_STATUS_SUCCESS;
}

void FreeParameterTexts(AdapterContext& adapter) {
    // Each field filled by a Text row of kStationTable has to appear here, or its buffer is never
    // released.
    CountedText* const texts[] = {&adapter.station.desired_ssid, &adapter.station.station_name,
                                  &adapter.station.VendorDesc,   &adapter.station.DefaultKeys,
                                  &adapter.station.EsarHpsSap,   &adapter.station.ProfileID};
    for (CountedText* text : texts) {
        if (text->text) {
            // NdisFreeMemory needs the size that was allocated, which is why StoreText keeps it as
            // the capacity. Clearing the record afterwards makes a second call skip the field.
            NdisFreeMemory(text->text, text->capacity, 0);
            *text = CountedText{0, 0, nullptr};
        }
    }
}

}  // namespace hvxwnds
