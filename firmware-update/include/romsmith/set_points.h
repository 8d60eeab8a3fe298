#pragma once

// The radio set-point records, recomputed for the card's regulatory domain on every update of
// its production data.

#include "romsmith/diagnostic_log.h"
#include "romsmith/pda_list.h"

namespace romsmith {

// Builds the radio set-point (0x0300) and integrator (0x0301) records for the card's regulatory
// domain from the calibration records 0x0900, 0x0901 and the domain in 0x0103. 1 computed,
// 0 inputs missing, -1 domain not known.
int ComputeSetPoints(CPdaList& list, CDiagnosticLog* log = nullptr);

}  // namespace romsmith
