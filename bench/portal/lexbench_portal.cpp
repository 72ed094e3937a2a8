// Times the hotkey in a Wayland session, where it reaches the program through the desktop portal:
// Ctrl+Shift+D enters the compositor through KWin's fake-input protocol, as a keyboard's would,
// and the program's window on Xwayland is watched for being mapped and for its page's colour.
//   lexbench-portal --window ID --colour RRGGBB --probe X,Y [--repeat N] [--settle MS]
// Prints "map_ms=... paint_ms=..." per round. bench/portal_path.py drives it.
#include "../Clock.h"
#include "../XScreen.h"
#include "FakeInput.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>

namespace {

constexpr std::uint32_t kChord[] = {29, 42, 32};  // evdev: left Ctrl, left Shift, D

struct Options {
    xcb_window_t window = 0;
    lexbench::Rgb colour;
    lexbench::Point probe;
    int repeat = 40;
    double settleMs = 500;
    double timeoutMs = 30000;
};

Options Parse(int argc, char** argv)
{
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const std::string value = argv[i + 1];
        if (name == "--window") {
            options.window = static_cast<xcb_window_t>(std::stoul(value, nullptr, 0));
        } else if (name == "--colour") {
            const unsigned long rgb = std::stoul(value, nullptr, 16);
            options.colour = {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                              static_cast<std::uint8_t>(rgb)};
        } else if (name == "--probe") {
            if (std::sscanf(value.c_str(), "%d,%d", &options.probe.x, &options.probe.y) != 2)
                throw std::invalid_argument("expected X,Y: " + value);
        } else if (name == "--repeat") {
            options.repeat = std::stoi(value);
        } else if (name == "--settle") {
            options.settleMs = std::stod(value);
        } else {
            throw std::invalid_argument("unknown option " + name);
        }
    }
    if (!options.window)
        throw std::invalid_argument("--window is required");
    return options;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        const Options options = Parse(argc, argv);
        lexbench::XScreen screen;
        lexenta::e2e::FakeInput keyboard;
        screen.Watch(options.window);
        for (int round = 0; round < options.repeat; ++round) {
            screen.RequestClose(options.window);
            if (!screen.WaitForMap(options.window, false, options.timeoutMs))
                throw std::runtime_error("the window did not close");
            lexbench::SleepMs(options.settleMs);
            const double pressedMs = lexbench::NowMs();
            keyboard.Chord(kChord, 3);
            if (!screen.WaitForMap(options.window, true, options.timeoutMs))
                throw std::runtime_error("the hotkey did not show the window");
            const double mappedMs = lexbench::NowMs() - pressedMs;
            if (!screen.WaitForColour(options.window, options.probe, options.colour, options.timeoutMs))
                throw std::runtime_error("the page did not come back");
            std::printf("map_ms=%.3f paint_ms=%.3f\n", mappedMs, lexbench::NowMs() - pressedMs);
            std::fflush(stdout);
        }
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "lexbench-portal: %s\n", error.what());
        return 1;
    }
}
