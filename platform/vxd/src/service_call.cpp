/*
 * Writes a recorded call as one line, leaving out the equals sign as well when the result is
 * empty.
 */
#include "vxd/service_call.h"

namespace hvw::vxd {

std::string ToString(const ServiceCall& call) {
    std::string text = call.name + "(";
    for (std::size_t i = 0; i < call.arguments.size(); ++i) {
        text += (i == 0 ? "" : ", ") + call.arguments[i];
    }
    text += ")";
    if (!call.result.empty()) {
        text += " = " + call.result;
    }
    return text;
}

}  // namespace hvw::vxd
