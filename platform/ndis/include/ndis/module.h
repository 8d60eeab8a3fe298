#pragma once

// The loader's stand-in for a driver image's data segment: one zeroed block per load of the
// image, sized by the image, that the driver's code reaches wherever it runs.

#include "ndis/ndis_types.h"

using DRIVER_ENTRY = NTSTATUS (*)(PDRIVER_OBJECT driver_object, PNDIS_STRING registry_path);

struct MINIPORT_IMAGE {
    const char* Name;
    DRIVER_ENTRY Entry;
    ULONG GlobalsSize;
};

// The calling driver's block; valid while the image stays loaded.
void* HvwDriverGlobals();
