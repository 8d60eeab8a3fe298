#include "win32/kernel_object.h"

#include <utility>

namespace hvw::win32 {

KernelObject::~KernelObject() {
    if (names_ != nullptr) {
        names_->Forget(name_);
    }
}

HANDLE HandleTable::Add(std::shared_ptr<KernelObject> object) {
    const HANDLE handle = next_;
    next_ += 4;
    objects_.emplace(handle, std::move(object));
    return handle;
}

std::shared_ptr<KernelObject> HandleTable::Find(HANDLE handle) const {
    const auto found = objects_.find(handle);
    return found == objects_.end() ? nullptr : found->second;
}

// The object may die with its last handle, and its end may call into the process again (a
// device's close, say), so it leaves the table first.
bool HandleTable::Close(HANDLE handle) {
    const auto found = objects_.find(handle);
    if (found == objects_.end()) {
        return false;
    }
    const std::shared_ptr<KernelObject> closing = std::move(found->second);
    objects_.erase(found);
    return true;
}

void HandleTable::CloseAll() {
    while (!objects_.empty()) {
        Close(objects_.begin()->first);
    }
}

std::shared_ptr<KernelObject> NamedObjects::Find(const std::u16string& name) const {
    const auto found = objects_.find(name);
    return found == objects_.end() ? nullptr : found->second.lock();
}

void NamedObjects::Add(const std::u16string& name, const std::shared_ptr<KernelObject>& object) {
    objects_.emplace(name, object);
    object->names_ = this;
    object->name_ = name;
}

void NamedObjects::Forget(const std::u16string& name) {
    objects_.erase(name);
}

}  // namespace hvw::win32
