#pragma once

// Reading the adapter's parameters from its registry key.

#include "ndis/ndis_types.h"

enum NDIS_PARAMETER_TYPE : ULONG {
    NdisParameterInteger = 0,
    NdisParameterHexInteger = 1,
    NdisParameterString = 2,
    NdisParameterMultiString = 3,
    NdisParameterBinary = 4,
};

struct BINARY_DATA {
    USHORT Length;
    const void* Buffer;
};

struct NDIS_CONFIGURATION_PARAMETER {
    NDIS_PARAMETER_TYPE ParameterType;
    union {
        ULONG IntegerData;
        NDIS_STRING StringData;
        BINARY_DATA BinaryData;
    } ParameterData;
};
using PNDIS_CONFIGURATION_PARAMETER = NDIS_CONFIGURATION_PARAMETER*;

void NdisOpenConfiguration(PNDIS_STATUS status, PNDIS_HANDLE configuration_handle,
                           NDIS_HANDLE wrapper_configuration_context);
// The parameter stays valid until the configuration handle is closed. A value stored as text is
// converted to the integer type asked for.
void NdisReadConfiguration(PNDIS_STATUS status, PNDIS_CONFIGURATION_PARAMETER* parameter_value,
                           NDIS_HANDLE configuration_handle, const NDIS_STRING* keyword,
                           NDIS_PARAMETER_TYPE parameter_type);
// The address bytes of the "NetworkAddress" text; valid until the handle is closed.
void NdisReadNetworkAddress(PNDIS_STATUS status, void** network_address,
                            PUINT network_address_length, NDIS_HANDLE configuration_handle);
void NdisCloseConfiguration(NDIS_HANDLE configuration_handle);
