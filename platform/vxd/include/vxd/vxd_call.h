#pragma once

// What a Windows 9x kernel service answers in its registers: the carry flag set for a failure,
// and in the accumulator the value or the error code.

#include "win32/types.h"

struct VXD_RESULT {
    BOOLEAN Failed;
    ULONG Value;
};
