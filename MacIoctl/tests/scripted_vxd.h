#pragma once

// A Windows 98 user side whose only device is a scripted HVXWIOC virtual device, with the
// library loaded into the test's own process.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "hvxwioc/hvxwioc.h"
#include "hvxwioc/module.h"
#include "hvxwioc_control_codes.h"
#include "library_machine.h"
#include "little_endian.h"
#include "ndis/device_control.h"
#include "ndis/object_namespace.h"
#include "win32/module_api.h"
#include "win32/user_side.h"

namespace hvxwioc::testing {

using Bytes = std::vector<UCHAR>;

// A virtual device that answers the adapter list with whatever bytes it is given, claiming as
// many returned as it is told, binds every name and pends every request.
class ScriptedVxd : public hvw::ndis::DeviceObject {
  public:
    NTSTATUS Create(hvw::ndis::FileId) override { return hvw::ndis::STATUS_SUCCESS; }
    void Close(hvw::ndis::FileId) override {}
    explicit ScriptedVxd(hvw::sim::Scheduler& clock) : clock_(clock) {}

    NTSTATUS DeviceControl(hvw::ndis::FileId, ULONG code, const void* input, ULONG, void* output,
                           ULONG output_length, ULONG* returned,
                           hvw::ndis::ControlCompletion complete) override {
        switch (code) {
            case IOCTL_MAC_ENUM_ADAPTERS:
                std::memcpy(output, reply.data(),
                            std::min<std::size_t>(reply.size(), output_length));
                *returned = std::min(claimed, output_length);
                return hvw::ndis::STATUS_SUCCESS;
            case IOCTL_MAC_OPEN_ADAPTER:
                StoreLe32(static_cast<UCHAR*>(output), 1);
                *returned = 4;
                return hvw::ndis::STATUS_SUCCESS;
            case IOCTL_NDIS_QUERY_GLOBAL_STATS:
                // Answers the OID's low byte in the buffer's first byte, 3 ms later.
                clock_.After(3000, [output, oid = *static_cast<const UCHAR*>(input), complete] {
                    *static_cast<UCHAR*>(output) = oid;
                    complete(hvw::ndis::STATUS_SUCCESS, 1);
                });
                return hvw::ndis::STATUS_PENDING;
            default:
                return hvw::ndis::STATUS_SUCCESS;
        }
    }

    Bytes reply;
    ULONG claimed = 0;

  private:
    hvw::sim::Scheduler& clock_;
};

// A Windows 98 user side whose only device is the scripted one.
class ScriptedVxdTest : public ::testing::Test {
  protected:
    ScriptedVxdTest() {
        devices.CreateDevice("\\Device\\HVXWIOC", device);
        devices.CreateSymbolicLink("\\DosDevices\\HVXWIOC", "\\Device\\HVXWIOC");
        user->SetDevices(devices);
        user->AddModule(Module());
        scope = std::make_unique<hvw::win32::OwnerScope>(*user);
        LoadLibraryA("HVXWIOC.DLL");
    }
    ~ScriptedVxdTest() override {
        scope.reset();
        user.reset();
    }

    void Reply(const std::vector<std::string>& texts, std::size_t cut = 0) {
        device.reply.clear();
        for (const std::string& text : texts) {
            device.reply.insert(device.reply.end(), text.begin(), text.end());
            device.reply.push_back(0);
        }
        device.claimed = static_cast<ULONG>(device.reply.size() - cut);
    }

    std::vector<std::string> Listed() {
        ULONG count = 0, size = 0;
        LPSTR list = MacGetNames(&count, &size);
        std::vector<std::string> texts = TextsOf(list, size);
        MacFreeNames(list);
        return texts;
    }

    hvw::sim::Scheduler clock;
    hvw::win32::Registry registry;
    hvw::ndis::ObjectNamespace devices;
    ScriptedVxd device{clock};
    std::unique_ptr<hvw::win32::UserSide> user =
        std::make_unique<hvw::win32::UserSide>(clock, registry, WindowsVersion::kWindows98);
    std::unique_ptr<hvw::win32::OwnerScope> scope;
};

}  // namespace hvxwioc::testing
