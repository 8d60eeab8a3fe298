#pragma once

// Creating and opening named kernel objects, shared by the event and mutex calls: the name's
// UTF-16 form from either call family, and the rules for a name that is taken.

#include <memory>
#include <optional>
#include <string>

#include "win32/calling_thread.h"
#include "win32/kernel_object.h"
#include "win32/last_error.h"
#include "win32/process.h"
#include "win32/user_side.h"

namespace hvw::win32 {

// Null and empty names make unnamed objects.
std::optional<std::u16string> ObjectNameOf(LPCSTR name);
std::optional<std::u16string> ObjectNameOf(LPCWSTR name);

// A handle to the T named `name`, or to a new one from `make` when the name is free or absent.
template <typename T, typename Make>
HANDLE CreateNamed(const std::optional<std::u16string>& name, Make make) {
    Process& process = CallingProcess();
    NamedObjects& names = process.User().Names();
    if (name) {
        if (const std::shared_ptr<KernelObject> existing = names.Find(*name)) {
            const std::shared_ptr<T> object = std::dynamic_pointer_cast<T>(existing);
            if (!object) {
                SetLastError(ERROR_INVALID_HANDLE);
                return 0;
            }
            const HANDLE handle = process.Handles().Add(object);
            SetLastError(ERROR_ALREADY_EXISTS);
            return handle;
        }
    }
    const std::shared_ptr<T> object = make();
    if (name) {
        names.Add(*name, object);
    }
    const HANDLE handle = process.Handles().Add(object);
    SetLastError(ERROR_SUCCESS);
    return handle;
}

template <typename T>
HANDLE OpenNamed(const std::optional<std::u16string>& name) {
    if (!name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    Process& process = CallingProcess();
    const std::shared_ptr<KernelObject> existing = process.User().Names().Find(*name);
    if (!existing) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return 0;
    }
    const std::shared_ptr<T> object = std::dynamic_pointer_cast<T>(existing);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return process.Handles().Add(object);
}

}  // namespace hvw::win32
