#pragma once

#include <windows.h>

#include <string_view>

namespace lexenta::win32 {

// What assistive technology reads for a control: its name and its description, given to the
// system's accessibility annotation (they stay with the window until it goes). False when the
// system keeps no annotations; assistive technology then reads the window's own text as its name.
bool AnnotateForAssistiveTechnology(HWND control, std::wstring_view name, std::wstring_view description);

// Takes the annotations back, as the control goes.
void ClearAnnotations(HWND control);

}  // namespace lexenta::win32
