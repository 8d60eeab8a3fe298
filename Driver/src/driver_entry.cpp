/*
 * Registers the driver with NDIS as a miniport. Loading constructs the driver record, initializes
 * the wrapper, and offers the handler table first as NDIS 5.1 and then, if that version is
 * refused, as 5.0. The record keeps the version last offered, and a failed registration undoes the
 * wrapper.
 */
#include <new>

#include "hvxwnds/error_log.h"
#include "hvxwnds/interrupt.h"
#include "hvxwnds/miniport.h"
#include "hvxwnds/receive.h"
#include "hvxwnds/requests.h"
#include "hvxwnds/transmit.h"

namespace hvxwnds {
namespace {

constexpr ULONG kEntryModule = 7;
constexpr ULONG kEntryLocation = 0x1700;

NDIS_MINIPORT_CHARACTERISTICS Characteristics() {
    // Value initialization leaves the handlers not set below null, which NDIS reads as not
    // supplied.
    NDIS_MINIPORT_CHARACTERISTICS characteristics{};
    characteristics.MajorNdisVersion = 5;
    characteristics.MinorNdisVersion = 1;
    characteristics.InitializeHandler = MiniportInitialize;
    characteristics.HaltHandler = MiniportHalt;
    characteristics.ResetHandler = MiniportReset;
    characteristics.AdapterShutdownHandler = AdapterShutdown;
    characteristics.PnPEventNotifyHandler = PnPEventNotify;
    characteristics.EnableInterruptHandler = EnableInterrupt;
    characteristics.DisableInterruptHandler = DisableInterrupt;
    characteristics.ISRHandler = MiniportIsr;
    characteristics.HandleInterruptHandler = HandleInterrupt;
    characteristics.SendHandler = MiniportSend;
    characteristics.QueryInformationHandler = MiniportQueryInformation;
    characteristics.SetInformationHandler = MiniportSetInformation;
    characteristics.TransferDataHandler = MiniportTransferData;
    return characteristics;
}

}  // namespace

NTSTATUS DriverEntry(PDRIVER_OBJECT driver_object, PNDIS_STRING registry_path) {
    // The record is built in place in the storage HvwDriverGlobals returns, with its fields
    // initialized. This must come before anything reaches it through Driver().
    DriverRecord& driver = *new (HvwDriverGlobals()) DriverRecord{};
    NdisInitializeWrapper(&driver.wrapper_handle, driver_object, registry_path, nullptr);

    NDIS_MINIPORT_CHARACTERISTICS characteristics = Characteristics();
    driver.ndis_major_version = characteristics.MajorNdisVersion;
    driver.ndis_minor_version = characteristics.MinorNdisVersion;
    NDIS_STATUS status =
        NdisMRegisterMiniport(driver.wrapper_handle, &characteristics, sizeof characteristics);
    // Only a refused version is worth a second try. The handlers stay the same, and the recorded
    // minor version changes with the table so that both agree.
    if (status == NDIS_STATUS_BAD_VERSION) {
        characteristics.MinorNdisVersion = 0;
        driver.ndis_minor_version = 0;
        status =
            NdisMRegisterMiniport(driver.wrapper_handle, &characteristics, sizeof characteristics);
    }
    if (status == NDIS_STATUS_SUCCESS) {
        return NDIS_STATUS_SUCCESS;
    }
    // No adapter exists yet: the entry goes to the log through the wrapper.
    LogError(driver.wrapper_handle, NDIS_ERROR_CODE_DRIVER_FAILURE, kEntryModule, kEntryLocation);
    // Termination comes after the log entry, which still needs the wrapper handle.
    NdisTerminateWrapper(driver.wrapper_handle, nullptr);
    return NDIS_STATUS_FAILURE;
}

}  // namespace hvxwnds
