#pragma once

#include <windows.h>

#include <cstddef>
#include <span>

namespace lexenta::win32 {

// The rectangle `part` of the PNG image `png` as an icon of `size` pixels with its alpha channel,
// scaled by the Windows Imaging Component when the sizes differ; null when the image cannot be
// decoded or holds no such part. COM must be initialised on the calling thread. The caller
// destroys the icon.
HICON IconFromPng(std::span<const std::byte> png, const RECT& part, SIZE size);

// The bytes of a resource of type RCDATA in this program file; empty when there is none.
std::span<const std::byte> ProgramResource(const wchar_t* name);

}  // namespace lexenta::win32
