/*
 * Carries out the benchmark's commands by driving an XScreen and subtracting NowMs readings.
 * Hotkey and Show share PressAndTime, which relies on the window being watched and already hidden.
 * Start works differently: it forks off a measuring process and then becomes the measured program
 * itself, so its figures go to a file instead of standard output. Timeouts are thrown as
 * runtime_error, except in MeasureStart, where they show as lines absent from the result file.
 */
#include "Commands.h"

#include "Clock.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace lexbench {

namespace {

// X keysyms, not keycodes: PressChord looks up the key that carries each one in the server's
// keyboard mapping.
constexpr unsigned kControlL = 0xffe3;
constexpr unsigned kShiftL = 0xffe1;
constexpr unsigned kLetterD = 0x0064;

// One negative coordinate is enough to select the centre: {-1, -1} in an 800 by 600 window gives
// {400, 300}.
Point ProbeIn(XScreen& screen, xcb_window_t window, Point probe)
{
    if (probe.x >= 0 && probe.y >= 0)
        return probe;
    const Point size = screen.Size(window);
    return {size.x / 2, size.y / 2};
}

// Measures the program started by the parent: waits for its window and its page's colour and
// writes the figures to the result file, renamed into place complete.
void MeasureStart(XScreen& screen, const Options& options, pid_t program, double startMs)
{
    std::string result;
    const xcb_window_t window = screen.WaitForMappedWindowOf(static_cast<std::uint32_t>(program), options.timeoutMs);
    // The result file is written in any case: empty if no window came, without paint_ms if the
    // colour did not appear in time.
    if (window) {
        const double mappedMs = NowMs() - startMs;
        result += "window=" + std::to_string(window) + "\nmap_ms=" + std::to_string(mappedMs) + "\n";
        if (screen.WaitForColour(window, ProbeIn(screen, window, options.probe), options.colour, options.timeoutMs))
            result += "paint_ms=" + std::to_string(NowMs() - startMs) + "\n";
    }
    const std::string partial = options.resultFile + ".partial";
    // The temporary stream is closed at the end of this statement, so the text is written out
    // before the rename.
    std::ofstream(partial) << result;
    std::rename(partial.c_str(), options.resultFile.c_str());
}

// Presses Ctrl+Shift+D while the window is hidden and prints the times to mapped and to the colour.
void PressAndTime(XScreen& screen, const Options& options, Point probe)
{
    // Read before the keys are sent. Both figures count from here, so paint_ms includes map_ms.
    const double pressedMs = NowMs();
    screen.PressChord({kControlL, kShiftL, kLetterD});
    // WaitForMap answers from the recorded state, so a window still recorded as mapped would end
    // this wait at once with a meaningless figure.
    if (!screen.WaitForMap(options.window, true, options.timeoutMs))
        throw std::runtime_error("the hotkey did not show the window");
    const double mappedMs = NowMs() - pressedMs;
    if (!screen.WaitForColour(options.window, probe, options.colour, options.timeoutMs))
        throw std::runtime_error("the page did not come back");
    std::printf("map_ms=%.3f paint_ms=%.3f\n", mappedMs, NowMs() - pressedMs);
    std::fflush(stdout);
}

}  // namespace

int Start(const Options& options)
{
    if (options.command.empty() || options.resultFile.empty())
        throw std::runtime_error("start needs --result and a command");
    // ready: the measuring side watches the screen; startTime: the instant just before exec.
    int ready[2];
    int startTime[2];
    // Close-on-exec keeps the pipe ends out of the measured program.
    if (pipe2(ready, O_CLOEXEC) != 0 || pipe2(startTime, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    // exec keeps the process id, so this is also the id the program's window will be matched
    // against.
    const pid_t program = getpid();
    const pid_t helper = fork();
    if (helper == 0) {
        // The measuring side runs in a grandchild, so that the program never has a child of ours.
        if (fork() != 0)
            _exit(0);
        XScreen screen;
        screen.WatchNewWindows();
        double startMs = 0;
        // The order matters: new windows are watched before the ready byte goes out, and the
        // program starts only after that byte, so the watch is in place before its first window.
        // The start time can cross processes because both read the same monotonic clock.
        if (write(ready[1], "r", 1) != 1 || read(startTime[0], &startMs, sizeof startMs) != sizeof startMs)
            _exit(1);
        MeasureStart(screen, options, program, startMs);
        _exit(0);
    }
    // Reaps the short-lived middle process, which would otherwise remain as a zombie child of the
    // measured program.
    waitpid(helper, nullptr, 0);
    char byte = 0;
    if (read(ready[0], &byte, 1) != 1)
        throw std::runtime_error("the measuring side did not start");
    std::vector<char*> argv;
    for (const std::string& word : options.command)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    // Taken after the ready byte, so that setting up the measuring side is not counted as start-up
    // time.
    const double startMs = NowMs();
    if (write(startTime[1], &startMs, sizeof startMs) != sizeof startMs)
        throw std::runtime_error("the measuring side went away");
    execvp(argv[0], argv.data());
    // Reached only when exec failed; 127 is the shell's status for a command not found.
    std::perror(argv[0]);
    return 127;
}

int Hotkey(const Options& options)
{
    XScreen screen;
    // Watching comes before the close request, so that the unmapping it causes is seen.
    screen.Watch(options.window);
    const Point probe = ProbeIn(screen, options.window, options.probe);
    for (int round = 0; round < options.repeat; ++round) {
        screen.RequestClose(options.window);
        if (!screen.WaitForMap(options.window, false, options.timeoutMs))
            throw std::runtime_error("the window did not close");
        // Lets the program come to rest after hiding; the pause lies outside the timed span.
        SleepMs(options.settleMs);
        PressAndTime(screen, options, probe);
    }
    return 0;
}

int Show(const Options& options)
{
    XScreen screen;
    screen.Watch(options.window);
    // Also waits for a window that is still on its way to being hidden.
    if (!screen.WaitForMap(options.window, false, options.timeoutMs))
        throw std::runtime_error("the window is not hidden");
    PressAndTime(screen, options, ProbeIn(screen, options.window, options.probe));
    return 0;
}

int Click(const Options& options)
{
    XScreen screen;
    // No Watch is needed, since only pixels are compared. The colour must not already be at the
    // probe, or the first look would match at once.
    const Point probe = ProbeIn(screen, options.window, options.probe);
    const double clickedMs = NowMs();
    screen.Click(options.window, options.at);
    if (!screen.WaitForColour(options.window, probe, options.colour, options.timeoutMs))
        throw std::runtime_error("the page's colour did not appear");
    std::printf("paint_ms=%.3f\n", NowMs() - clickedMs);
    return 0;
}

int Close(const Options& options)
{
    XScreen screen;
    screen.Watch(options.window);
    screen.RequestClose(options.window);
    if (!screen.WaitForMap(options.window, false, options.timeoutMs))
        throw std::runtime_error("the window did not close");
    return 0;
}

}  // namespace lexbench
