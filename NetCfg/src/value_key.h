#pragma once

// The sub-key handling that every value function of the registry helper library shares.

#include "win32/registry_api.h"

namespace hvxwcfg {

// The key a value function works on: the given key itself for a null or empty sub-key path,
// else the sub-key, opened for the call (created on the way when writing) and closed after it.
class ValueKey {
  public:
    enum class Access { kRead, kWrite };

    ValueKey(HKEY key, LPCSTR sub_key, Access access);
    ~ValueKey();
    ValueKey(const ValueKey&) = delete;
    ValueKey& operator=(const ValueKey&) = delete;

    LONG status() const { return status_; }
    HKEY get() const { return key_; }

  private:
    HKEY key_ = 0;
    bool owned_ = false;
    LONG status_ = ERROR_SUCCESS;
};

// Reads a value of any type into a buffer of `*size` bytes; on success `*size` holds the bytes
// read. On failure neither the buffer nor `*size` changes.
LONG ReadValue(HKEY key, LPCSTR sub_key, LPCSTR name, BYTE* buffer, DWORD* size);
LONG WriteValue(HKEY key, LPCSTR sub_key, LPCSTR name, DWORD type, const BYTE* data, DWORD size);

// TRUE for ERROR_SUCCESS; otherwise FALSE with the code left for GetLastError.
BOOL Succeeded(LONG status);

}  // namespace hvxwcfg
