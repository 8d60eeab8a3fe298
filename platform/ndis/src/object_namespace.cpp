/*
 * Keeps a table of named devices, symbolic links to them and the files opened on them. Names are
 * case-folded on the way in, so lookups ignore case. Open turns a path into a device and has the
 * device create the file; DeviceControl and Close then start from the file id alone. Each file
 * remembers its device by name and generation rather than by pointer, so one that outlives its
 * device is detected instead of reaching a deleted or replaced object.
 */
#include "ndis/object_namespace.h"

#include <cctype>

namespace hvw::ndis {
namespace {

constexpr std::string_view kUserPrefix = "\\\\.\\";
// Written in lower case because it is joined to names that are already folded.
constexpr std::string_view kLinkDirectory = "\\dosdevices\\";

std::string Folded(std::string_view name) {
    std::string folded(name);
    for (char& c : folded) {
        // The cast matters: tolower is undefined for a negative char other than EOF.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return folded;
}

}  // namespace

// An existing name is left untouched and no generation is used up. The table stores a pointer, so
// the device object must live until DeleteDevice.
NTSTATUS ObjectNamespace::CreateDevice(std::string_view kernel_name, DeviceObject& device) {
    const auto [place, created] =
        devices_.try_emplace(Folded(kernel_name), Device{&device, next_generation_});
    if (!created) {
        return STATUS_OBJECT_NAME_COLLISION;
    }
    ++next_generation_;
    return STATUS_SUCCESS;
}

// Open files stay in the table; DeviceOf finds no device for them from now on.
NTSTATUS ObjectNamespace::DeleteDevice(std::string_view kernel_name) {
    return devices_.erase(Folded(kernel_name)) != 0 ? STATUS_SUCCESS : STATUS_OBJECT_NAME_NOT_FOUND;
}

// The target is not looked up here, so a link may be created before its device. It is folded as
// well, since Open uses it directly as a key.
NTSTATUS ObjectNamespace::CreateSymbolicLink(std::string_view link_name,
                                             std::string_view kernel_name) {
    return links_.try_emplace(Folded(link_name), Folded(kernel_name)).second
               ? STATUS_SUCCESS
               : STATUS_OBJECT_NAME_COLLISION;
}

NTSTATUS ObjectNamespace::DeleteSymbolicLink(std::string_view link_name) {
    return links_.erase(Folded(link_name)) != 0 ? STATUS_SUCCESS : STATUS_OBJECT_NAME_NOT_FOUND;
}

std::optional<FileId> ObjectNamespace::Open(std::string_view path, NTSTATUS* status) {
    std::string name = Folded(path);
    // The user prefix is exchanged for the link directory: \\.\Abc is looked up as the link
    // \dosdevices\abc. Any other path is taken as a kernel device name.
    if (name.starts_with(kUserPrefix)) {
        const auto link =
            links_.find(std::string(kLinkDirectory) + name.substr(kUserPrefix.size()));
        if (link == links_.end()) {
            *status = STATUS_OBJECT_NAME_NOT_FOUND;
            return std::nullopt;
        }
        // The target is searched among the devices only, so a link to another link does not
        // resolve.
        name = link->second;
    }
    const auto device = devices_.find(name);
    if (device == devices_.end()) {
        *status = STATUS_OBJECT_NAME_NOT_FOUND;
        return std::nullopt;
    }
    // The id is taken before Create because the device needs it. A refused open uses it up, and
    // the file is not recorded.
    const FileId file = next_file_++;
    *status = device->second.object->Create(file);
    if (*status != STATUS_SUCCESS) {
        return std::nullopt;
    }
    files_.emplace(file, OpenFile{name, device->second.generation});
    return file;
}

DeviceObject* ObjectNamespace::DeviceOf(const OpenFile& file) const {
    const auto device = devices_.find(file.device);
    // If a device of generation 4 is deleted and its name created again as generation 5, files
    // opened on the first do not reach the second.
    return device != devices_.end() && device->second.generation == file.generation
               ? device->second.object
               : nullptr;
}

NTSTATUS ObjectNamespace::DeviceControl(FileId file, ULONG code, const void* input,
                                        ULONG input_length, void* output, ULONG output_length,
                                        ULONG* returned, ControlCompletion complete) {
    *returned = 0;
    const auto open = files_.find(file);
    if (open == files_.end()) {
        return STATUS_INVALID_HANDLE;
    }
    DeviceObject* device = DeviceOf(open->second);
    if (!device) {
        return STATUS_NO_SUCH_DEVICE;
    }
    // A caller may pass no completion; the empty function lets the device invoke one without
    // testing for it.
    if (!complete) {
        complete = [](NTSTATUS, ULONG) {};
    }
    return device->DeviceControl(file, code, input, input_length, output, output_length, returned,
                                 std::move(complete));
}

NTSTATUS ObjectNamespace::Close(FileId file) {
    const auto open = files_.find(file);
    if (open == files_.end()) {
        return STATUS_INVALID_HANDLE;
    }
    // When the device is gone only the table entry is removed, and the close still succeeds. A
    // second close of the same id is an invalid handle.
    if (DeviceObject* device = DeviceOf(open->second)) {
        device->Close(file);
    }
    files_.erase(open);
    return STATUS_SUCCESS;
}

}  // namespace hvw::ndis
