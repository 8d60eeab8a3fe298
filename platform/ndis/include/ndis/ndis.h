#pragma once

// The whole NDIS 5 miniport interface as the driver sees it.

#include "ndis/hal.h"
#include "ndis/module.h"
#include "ndis/ndis_802_11.h"
#include "ndis/ndis_config.h"
#include "ndis/ndis_interrupt.h"
#include "ndis/ndis_memory.h"
#include "ndis/ndis_miniport.h"
#include "ndis/ndis_oids.h"
#include "ndis/ndis_packet.h"
#include "ndis/ndis_resources.h"
#include "ndis/ndis_send_receive.h"
#include "ndis/ndis_timer.h"
#include "ndis/ndis_types.h"
