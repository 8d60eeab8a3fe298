#pragma once

// Kernel objects and the per-process handle tables that name them. An object lives while any
// handle (in any process) or any part of the platform holds it; a handle is a 32-bit id local to
// its process, never a host pointer. Named objects (events, mutexes) share one namespace per
// machine, and a name is free again once its object is gone.

#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "win32/types.h"

namespace hvw::win32 {

class NamedObjects;
class Waitable;

class KernelObject {
  public:
    KernelObject() = default;
    KernelObject(const KernelObject&) = delete;
    KernelObject& operator=(const KernelObject&) = delete;
    virtual ~KernelObject();

    // The object's waitable side; null for objects no wait can name.
    virtual Waitable* AsWaitable() { return nullptr; }

  private:
    friend class NamedObjects;
    NamedObjects* names_ = nullptr;
    std::u16string name_;
};

// One process's handles. Values are multiples of 4 from 4 up and never reused within the
// process, so a stale handle finds nothing rather than another object.
class HandleTable {
  public:
    HANDLE Add(std::shared_ptr<KernelObject> object);
    std::shared_ptr<KernelObject> Find(HANDLE handle) const;
    // The object when it is a T, else null.
    template <typename T>
    std::shared_ptr<T> FindAs(HANDLE handle) const {
        return std::dynamic_pointer_cast<T>(Find(handle));
    }
    // False when the handle names nothing.
    bool Close(HANDLE handle);
    // Closes every handle, in the order they were opened.
    void CloseAll();
    std::size_t Count() const { return objects_.size(); }

  private:
    std::map<HANDLE, std::shared_ptr<KernelObject>> objects_;
    HANDLE next_ = 4;
};

// The machine's object names. They compare as Windows compares them, case-sensitively, and are
// kept in UTF-16 so that the ANSI and wide calls name the same objects.
class NamedObjects {
  public:
    NamedObjects() = default;
    NamedObjects(const NamedObjects&) = delete;
    NamedObjects& operator=(const NamedObjects&) = delete;

    std::shared_ptr<KernelObject> Find(const std::u16string& name) const;
    // Gives `object` the name until it dies; the name must be free.
    void Add(const std::u16string& name, const std::shared_ptr<KernelObject>& object);

  private:
    friend class KernelObject;
    void Forget(const std::u16string& name);

    std::map<std::u16string, std::weak_ptr<KernelObject>> objects_;
};

}  // namespace hvw::win32
