#pragma once

// The kernel's names for devices as user programs reach them: a device object under its kernel
// name ("\Device\NAME"), symbolic links to it ("\DosDevices\NAME", which CreateFile opens as
// "\\.\NAME"), and the create, close and device-control requests sent to it through an open
// file. Names compare without case, as the object manager compares them.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "ndis/ndis_types.h"

namespace hvw::ndis {

inline constexpr NTSTATUS STATUS_SUCCESS = 0x00000000;
inline constexpr NTSTATUS STATUS_PENDING = 0x00000103;
inline constexpr NTSTATUS STATUS_INVALID_HANDLE = 0xC0000008;
inline constexpr NTSTATUS STATUS_INVALID_PARAMETER = 0xC000000D;
inline constexpr NTSTATUS STATUS_NO_SUCH_DEVICE = 0xC000000E;
inline constexpr NTSTATUS STATUS_INVALID_DEVICE_REQUEST = 0xC0000010;
inline constexpr NTSTATUS STATUS_BUFFER_TOO_SMALL = 0xC0000023;
inline constexpr NTSTATUS STATUS_OBJECT_NAME_NOT_FOUND = 0xC0000034;
inline constexpr NTSTATUS STATUS_OBJECT_NAME_COLLISION = 0xC0000035;

using FileId = std::uint32_t;

// How a device that pended a control request answers it: its status and the bytes written.
using ControlCompletion = std::function<void(NTSTATUS status, ULONG returned)>;

// What a driver's dispatch routines do for its device; each call names the open file it came
// through, so a device can keep state per file.
class DeviceObject {
  public:
    virtual ~DeviceObject() = default;
    virtual NTSTATUS Create(FileId file) = 0;
    virtual void Close(FileId file) = 0;
    // Answers at once, `returned` receiving the bytes written to `output`, or answers
    // STATUS_PENDING and later calls `complete` once. The caller's buffers stay valid until then.
    virtual NTSTATUS DeviceControl(FileId file, ULONG code, const void* input, ULONG input_length,
                                   void* output, ULONG output_length, ULONG* returned,
                                   ControlCompletion complete) = 0;
};

class ObjectNamespace {
  public:
    // The device must stay alive until it is deleted.
    NTSTATUS CreateDevice(std::string_view kernel_name, DeviceObject& device);
    // The name goes at once; files still open on the device answer STATUS_NO_SUCH_DEVICE.
    NTSTATUS DeleteDevice(std::string_view kernel_name);
    NTSTATUS CreateSymbolicLink(std::string_view link_name, std::string_view kernel_name);
    NTSTATUS DeleteSymbolicLink(std::string_view link_name);

    // `path` as CreateFile sees it: "\\.\NAME" names the link "\DosDevices\NAME"; a kernel
    // name opens the device itself. The device's create routine may refuse.
    std::optional<FileId> Open(std::string_view path, NTSTATUS* status);
    // STATUS_PENDING: the device answers later through `complete` (none: the answer is dropped).
    NTSTATUS DeviceControl(FileId file, ULONG code, const void* input, ULONG input_length,
                           void* output, ULONG output_length, ULONG* returned,
                           ControlCompletion complete = {});
    NTSTATUS Close(FileId file);

  private:
    struct Device {
        DeviceObject* object = nullptr;
        std::uint64_t generation = 0;  // tells a re-created device from the deleted one
    };
    struct OpenFile {
        std::string device;  // kernel name, folded
        std::uint64_t generation = 0;
    };

    DeviceObject* DeviceOf(const OpenFile& file) const;

    std::map<std::string, Device> devices_;     // folded kernel name -> device
    std::map<std::string, std::string> links_;  // folded link name -> folded kernel name
    std::map<FileId, OpenFile> files_;
    FileId next_file_ = 1;
    std::uint64_t next_generation_ = 1;
};

}  // namespace hvw::ndis
