#include "windows/platform/win32/WorkAreas.h"

#include <windows.h>

namespace lexenta::win32 {
namespace {

BOOL CALLBACK AddWorkArea(HMONITOR monitor, HDC, LPRECT, LPARAM areas)
{
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!::GetMonitorInfoW(monitor, &info))
        return TRUE;
    auto& list = *reinterpret_cast<std::vector<ScreenRect>*>(areas);
    const RECT& work = info.rcWork;
    const ScreenRect area{static_cast<std::int32_t>(work.left), static_cast<std::int32_t>(work.top),
                          static_cast<std::int32_t>(work.right - work.left),
                          static_cast<std::int32_t>(work.bottom - work.top)};
    if (info.dwFlags & MONITORINFOF_PRIMARY)
        list.insert(list.begin(), area);
    else
        list.push_back(area);
    return TRUE;
}

}  // namespace

std::vector<ScreenRect> MonitorWorkAreas()
{
    std::vector<ScreenRect> areas;
    ::EnumDisplayMonitors(nullptr, nullptr, AddWorkArea, reinterpret_cast<LPARAM>(&areas));
    return areas;
}

}  // namespace lexenta::win32
