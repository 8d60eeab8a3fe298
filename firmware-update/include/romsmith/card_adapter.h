#pragma once

// Romsmith's one way to the card: finding the wireless adapters in the registry, opening one
// through the NDIS request library, and the driver's private requests on top of which it reads
// records and production data, detects the controller generation and programs the flash.

#include <string>

#include "mac_command_record.h"
#include "ndw32n50/ndw32n50.h"
#include "romsmith/card_adapter_controls.h"
#include "romsmith/firmware_image.h"
#include "romsmith/pda_list.h"
#include "win32/registry.h"
#include "win32/types.h"

namespace romsmith {

using MacType = WORD;
inline constexpr MacType MAC_TYPE_7161 = 1;
inline constexpr MacType MAC_TYPE_7162 = 2;
inline constexpr MacType MAC_TYPE_UNKNOWN = 0xFFFF;

// The tool's block size: an AuxRecord carries at most this many data bytes.
inline constexpr WORD kAuxBlockBytes = 2042;
// A record read's buffer: length word, record number, 250 data words.
inline constexpr DWORD kRidBufferBytes = 504;
inline constexpr DWORD kPdaBytes = 1024;

// A RidRecord as a record read leaves it.
struct RidBuffer {
    BYTE bytes[kRidBufferBytes] = {};

    WORD Length() const;
    // Data word `index`, or FALSE when the record is too short to hold it.
    BOOL DataWord(WORD index, WORD* value) const;
};

// An AuxRecord of the tool's block size: header, then the data.
struct AuxBlock {
    DWORD address = 0;
    WORD length = 0;
    BYTE data[kAuxBlockBytes] = {};
};

// Fills the list box with the adapters of the network class key, each item's data its subkey
// index; TRUE.
BOOL EnumerateAdapters(AdapterListBox& list);
// FALSE only when the adapter's device instance is disabled in the current hardware profile.
BOOL IsDeviceEnabled(HKEY driverKey);
// Opens the greatest PCI enumeration key for the device id; 0 or a registry error.
LONG OpenPciEnumKey(const char* deviceId, HKEY* key);
// The start-up probe of the request library's kernel part; TRUE.
BOOL CheckDriverLoad();

class CCardAdapter {
  public:
    CCardAdapter();
    ~CCardAdapter();
    CCardAdapter(const CCardAdapter&) = delete;
    CCardAdapter& operator=(const CCardAdapter&) = delete;

    BOOL Open(int subkeyIndex, BOOL detect);
    BOOL IsOpen() const { return handle_ != W32N_INVALID_HANDLE; }
    void Close();

    BOOL ReadRid(RidBuffer* record, WORD rid);
    BOOL MacCommand(MacCommandRecord* record);
    BOOL InitializeMac();
    BOOL EnableAux();
    BOOL Reinitialize();
    BOOL BlockProtocols(BOOL on);
    BOOL FlashWrite(AuxBlock* aux);
    BOOL AuxRead(AuxBlock* aux);
    BOOL ReadMacAddress(BYTE* address);
    DWORD GetDriverVersion();

    void DetectMacType();
    BOOL GetVersionText(std::string& out, int subkeyIndex);
    BOOL GetRidText(char* out);
    BOOL ReadAux(BYTE* destination, DWORD address, WORD length);
    BOOL ReadPda(CPdaList& list);

    BOOL WriteBlock(AuxBlock* aux, BOOL force, BOOL verify);
    BOOL PrepareFlash();
    BOOL ProgramImage(CFirmwareImage& image, ProgressBar* progress, BOOL force, BOOL verify,
                      BOOL ask);
    BOOL WritePda(const CPdaList& list, BOOL force, BOOL verify);

    MacType GetMacType() const { return macType_; }
    DWORD CisAddress() const { return cisAddress_; }
    DWORD PdaAddress() const { return pdaAddress_; }
    DWORD ImageBase() const { return imageBase_; }

  private:
    NDIS_STATUS Request(W32N_REQUEST_TYPE type, NDIS_OID oid, void* buffer, UINT length);
    BOOL Set(NDIS_OID oid) { return Request(NdisRequestSetInformation, oid, nullptr, 0) == 0; }
    BOOL AuxSet(NDIS_OID oid, AuxBlock* aux);

    LONG handle_;
    OVERLAPPED overlapped_;
    MacType macType_;
    DWORD cisAddress_;
    DWORD pdaAddress_;
    DWORD imageBase_;
};

}  // namespace romsmith
