// Saves the settings file over and over, cycling through the settings named on its command line,
// until something kills it: the victim of the interrupted-save tests.
//
//   settings_save_loop <settings file> <left> <top> <dic> [<left> <top> <dic> ...]
//
// One byte on standard output says the first save is about to start.

#include "core/IniFile.h"
#include "core/WindowSettings.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 5 || (argc - 2) % 3 != 0) {
        std::fprintf(stderr, "usage: %s <settings file> <left> <top> <dic> [...]\n", argv[0]);
        return 2;
    }
    std::vector<lexenta::WindowSettings> cycle;
    for (int arg = 2; arg + 2 < argc; arg += 3)
        cycle.push_back({std::atoi(argv[arg]), std::atoi(argv[arg + 1]), std::atoi(argv[arg + 2])});

    const char started = '!';
    if (::write(STDOUT_FILENO, &started, 1) != 1)
        return 2;
    for (std::size_t round = 0;; ++round) {
        try {
            lexenta::WriteWindowSettings(argv[1], cycle[round % cycle.size()]);
        } catch (const lexenta::IniWriteError& error) {
            std::fprintf(stderr, "%s\n", error.what());
            return 1;
        }
    }
}
