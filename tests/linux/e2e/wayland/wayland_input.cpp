// Presses keys and clicks through KWin's fake-input protocol, one step per argument:
//   lexenta_e2e_wayland_input 29+42+32 30 click:200,300:272
// "29+42+32" is a chord of evdev key codes (Ctrl+Shift+D); "click:X,Y:BUTTON" clicks at a screen
// position. Each step is done when the compositor has handled it.
#include "FakeInput.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::vector<std::uint32_t> ParseChord(const std::string& step)
{
    std::vector<std::uint32_t> keys;
    std::size_t start = 0;
    while (start <= step.size()) {
        const std::size_t plus = step.find('+', start);
        const std::string code = step.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
        keys.push_back(static_cast<std::uint32_t>(std::stoul(code)));
        if (plus == std::string::npos)
            break;
        start = plus + 1;
    }
    return keys;
}

void Click(lexenta::e2e::FakeInput& input, const std::string& step)
{
    double x = 0;
    double y = 0;
    unsigned button = 0;
    if (std::sscanf(step.c_str(), "click:%lf,%lf:%u", &x, &y, &button) != 3)
        throw std::invalid_argument("expected click:X,Y:BUTTON, got " + step);
    input.ClickAt(x, y, button);
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        lexenta::e2e::FakeInput input;
        for (int i = 1; i < argc; ++i) {
            const std::string step = argv[i];
            if (step.rfind("click:", 0) == 0) {
                Click(input, step);
            } else {
                const std::vector<std::uint32_t> keys = ParseChord(step);
                input.Chord(keys.data(), static_cast<int>(keys.size()));
            }
        }
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "lexenta_e2e_wayland_input: %s\n", error.what());
        return 1;
    }
}
