#pragma once

#include <string_view>

namespace lexenta::win32 {

// Opens `url` in the user's default web browser without waiting for it; false when none started.
bool OpenInDefaultBrowser(std::wstring_view url);

}  // namespace lexenta::win32
