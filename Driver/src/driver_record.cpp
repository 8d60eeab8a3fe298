/*
 * Gives access to the driver-wide record, which DriverEntry must have constructed first.
 */
#include "hvxwnds/adapter_context.h"

namespace hvxwnds {

DriverRecord& Driver() {
    return *static_cast<DriverRecord*>(HvwDriverGlobals());
}

}  // namespace hvxwnds
