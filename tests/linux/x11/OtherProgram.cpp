/*
 * Runs xmessage as a foreign window and has xdotool find its id by the instance name given at the
 * start; the destructor kills the process and waits for its end.
 */
#include "OtherProgram.h"

namespace lexenta::test {
namespace {

constexpr const char* kInstanceName = "lexenta-test-other";

}  // namespace

OtherProgram::OtherProgram() = default;

OtherProgram::~OtherProgram()
{
    process_.kill();
    process_.waitForFinished(-1);
}

xcb_window_t OtherProgram::Start()
{
    process_.start("xmessage", {"-name", kInstanceName, "-geometry", "300x120+40+40", "another program"});
    if (!process_.waitForStarted(-1))
        return XCB_WINDOW_NONE;
    QProcess search;
    search.start("xdotool", {"search", "--sync", "--onlyvisible", "--classname", kInstanceName});
    search.waitForFinished(-1);
    const QList<QByteArray> windows = search.readAllStandardOutput().split('\n');
    // Empty output still splits into one empty entry, which toUInt() turns into 0, the value of
    // XCB_WINDOW_NONE.
    return windows.isEmpty() ? xcb_window_t{XCB_WINDOW_NONE} : windows.first().trimmed().toUInt();
}

}  // namespace lexenta::test
