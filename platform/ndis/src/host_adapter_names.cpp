// The adapter's name as NDIS keeps it, and on the NT family the device NDIS opens under that
// name for the utilities.

#include "host_internal.h"

namespace hvw::ndis {
namespace {

constexpr ULONG kAdapterNameTag = 0x6D4E644E;  // "NdNm": NDIS's copy of an adapter's name

}  // namespace

void Host::PublishDevice(AdapterState& adapter) {
    const std::string& name = adapter.description.name;
    // Windows 9x has no such device, and an adapter without a name or a host without an object
    // namespace publishes nothing.
    if (!objects_ || name.empty() || win32::IsWindows9x(family_)) {
        return;
    }
    // The device object must exist before it is registered, as the namespace is given a reference
    // to it. A name clash destroys it again, so a set device means a published one.
    adapter.device = std::make_unique<AdapterDevice>(*this, adapter.handle);
    if (objects_->CreateDevice("\\Device\\" + name, *adapter.device) != STATUS_SUCCESS) {
        Complain(adapter.handle, "a device named " + name + " exists already");
        adapter.device.reset();
        return;
    }
    objects_->CreateSymbolicLink("\\DosDevices\\" + name, "\\Device\\" + name);
}

void Host::WithdrawDevice(AdapterState& adapter) {
    if (!adapter.device) {
        return;
    }
    const std::string& name = adapter.description.name;
    // Both names go before the object they lead to is destroyed.
    objects_->DeleteSymbolicLink("\\DosDevices\\" + name);
    objects_->DeleteDevice("\\Device\\" + name);
    adapter.device.reset();
}

NDIS_STATUS Host::QueryAdapterName(NDIS_STRING* name, NDIS_HANDLE handle) {
    AdapterState* adapter = Adapter(handle);
    if (!adapter || adapter->description.name.empty()) {
        return NDIS_STATUS_FAILURE;
    }
    const std::string text = "\\DEVICE\\" + adapter->description.name;
    // Counts the terminator: for a name of 4 characters the text has 12, giving a Length of 24 and
    // a MaximumLength of 26. Those fields are 16 bits wide, hence the limit below.
    const auto bytes = static_cast<UINT>(2 * (text.size() + 1));
    void* memory = nullptr;
    if (bytes > 0xFFFF || pool_.Allocate(&memory, bytes, kAdapterNameTag) != NDIS_STATUS_SUCCESS) {
        return NDIS_STATUS_RESOURCES;
    }
    auto* characters = static_cast<WCHAR*>(memory);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The cast keeps bytes above 0x7F from being sign-extended: 0xE9 becomes 0x00E9, not
        // 0xFFE9.
        characters[i] = static_cast<unsigned char>(text[i]);
    }
    characters[text.size()] = 0;
    *name =
        NDIS_STRING{static_cast<USHORT>(2 * text.size()), static_cast<USHORT>(bytes), characters};
    return NDIS_STATUS_SUCCESS;
}

}  // namespace hvw::ndis
