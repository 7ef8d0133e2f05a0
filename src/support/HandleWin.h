#pragma once

#include <windows.h>

#include "support/UniqueHandle.h"

namespace kw {

// A kernel object's handle, closed with CloseHandle. Windows build only.
using WinHandle = UniqueHandle<HANDLE, nullptr, &::CloseHandle>;

// Owns what CreateFileW or CreateNamedPipeW answered: they say INVALID_HANDLE_VALUE where the other calls
// say null.
inline WinHandle OwnFileHandle(HANDLE handle) {
    return WinHandle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

}  // namespace kw
