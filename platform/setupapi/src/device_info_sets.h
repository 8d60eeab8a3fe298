#pragma once

// The device information sets of one process, kept in the process's state: each set's own
// installation parameters and its elements, each with its instance id, its installation
// parameters and the class installation parameter block last stored for it.

#include <map>
#include <string>
#include <vector>

#include "setupapi/setupapi.h"

namespace hvw::setupapi {

struct DeviceElement {
    std::string instance_id;
    DWORD dev_inst = 0;
    SP_DEVINSTALL_PARAMS_A install_params{};
    std::vector<BYTE> class_install_params;  // empty: none stored
};

struct DeviceInfoSet {
    SP_DEVINSTALL_PARAMS_A install_params{};
    std::vector<DeviceElement> elements;
};

class DeviceInfoSets {
  public:
    HDEVINFO Create(HWND parent);
    bool Destroy(HDEVINFO handle);
    // Null for a handle that names no set of this process.
    DeviceInfoSet* Find(HDEVINFO handle);
    // A number for the next element's devnode, unique in the process.
    DWORD NextDevInst() { return next_dev_inst_++; }

  private:
    std::map<HDEVINFO, DeviceInfoSet> sets_;
    HDEVINFO next_handle_ = 0x00D10001;
    DWORD next_dev_inst_ = 1;
};

// Installation parameters as a fresh set or element has them.
SP_DEVINSTALL_PARAMS_A FreshInstallParams(HWND parent);

}  // namespace hvw::setupapi
