// Measures a program's windows from outside, over X11: start-up, hotkey and click to a page's
// colour on screen. bench/run drives it; see docs/performance.md.
#include "Commands.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>

namespace {

// Printed below the message of an invalid_argument error.
constexpr const char* kUsage =
    "usage: lexbench start --result FILE --colour RRGGBB [--probe X,Y] [--timeout MS] -- COMMAND...\n"
    "       lexbench hotkey --window ID --colour RRGGBB [--probe X,Y] [--repeat N] [--settle MS]\n"
    "       lexbench show --window ID --colour RRGGBB [--probe X,Y]\n"
    "       lexbench click --window ID --at X,Y --colour RRGGBB [--probe X,Y]\n"
    "       lexbench close --window ID\n";

lexbench::Point ParsePoint(const std::string& text)
{
    // The text splits at the first comma: "12,-3" gives {12, -3}. A part that does not begin with
    // a number makes stoi throw invalid_argument, which main answers with the usage text.
    const auto comma = text.find(',');
    if (comma == std::string::npos)
        throw std::invalid_argument("expected X,Y: " + text);
    return {std::stoi(text.substr(0, comma)), std::stoi(text.substr(comma + 1))};
}

lexbench::Rgb ParseColour(const std::string& text)
{
    // Read as hexadecimal and split by bytes: "3366cc" gives r 51, g 102, b 204. The casts keep
    // the low 8 bits of each shifted value.
    const unsigned long value = std::stoul(text, nullptr, 16);
    return {static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value)};
}

lexbench::Options ParseOptions(int argc, char** argv)
{
    lexbench::Options options;
    // Starts behind the program name and the command. Options come in pairs of name and value, and
    // a repeated one overwrites the earlier. A window id may be decimal or, with 0x, hexadecimal.
    for (int i = 2; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--") {
            // Everything after "--" belongs to the program to run, so its own options are not
            // parsed here.
            options.command.assign(argv + i + 1, argv + argc);
            break;
        }
        if (i + 1 >= argc)
            throw std::invalid_argument("missing value for " + name);
        const std::string value = argv[++i];
        if (name == "--result")
            options.resultFile = value;
        else if (name == "--colour")
            options.colour = ParseColour(value);
        else if (name == "--probe")
            options.probe = ParsePoint(value);
        else if (name == "--at")
            options.at = ParsePoint(value);
        else if (name == "--window")
            options.window = static_cast<xcb_window_t>(std::stoul(value, nullptr, 0));
        else if (name == "--repeat")
            options.repeat = std::stoi(value);
        else if (name == "--settle")
            options.settleMs = std::stod(value);
        else if (name == "--timeout")
            options.timeoutMs = std::stod(value);
        else
            throw std::invalid_argument("unknown option " + name);
    }
    return options;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        if (argc < 2)
            throw std::invalid_argument("no command");
        const std::string command = argv[1];
        // Parsed before the command name is checked, so a bad option is reported ahead of an
        // unknown command.
        const lexbench::Options options = ParseOptions(argc, argv);
        // When exec succeeds, Start does not return, and the exit status is the measured program's
        // own.
        if (command == "start")
            return lexbench::Start(options);
        if (command == "hotkey")
            return lexbench::Hotkey(options);
        if (command == "show")
            return lexbench::Show(options);
        if (command == "click")
            return lexbench::Click(options);
        if (command == "close")
            return lexbench::Close(options);
        throw std::invalid_argument("unknown command " + command);
    } catch (const std::invalid_argument& error) {
        // This handler has to precede the one for std::exception, its base class. Status 2 means
        // wrong usage, 1 a failure while running; a number too large for its type throws
        // out_of_range and so ends with 1.
        std::fprintf(stderr, "lexbench: %s\n%s", error.what(), kUsage);
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "lexbench: %s\n", error.what());
        return 1;
    }
}
