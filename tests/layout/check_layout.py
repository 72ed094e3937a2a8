#!/usr/bin/env python3
"""Checks that the source tree's dependencies point one way: each program's app -> ui -> platform and
core, and the core depends on nothing of either program.

- The core (src/core) includes only its own headers and the C++ standard library; its system pieces
  may also use their own system: POSIX in src/core/system/posix, Win32 in src/core/system/windows.
  Nothing in the core includes Qt.
- Neither program includes the other's files: src/linux never names windows/..., src/windows never
  linux/...; the same holds for their tests, C++ and Python alike, and the core's tests name neither.
- Inside a program, platform includes neither ui nor app, and ui does not include app.

    check_layout.py SOURCE_DIR

prints every line that breaks a rule and exits with 1 if there is one."""

import pathlib
import re
import sys

# The C++ standard library's headers, with the C library's as C++ has them.
STANDARD = set("""
algorithm any array atomic barrier bit bitset charconv chrono codecvt compare complex concepts
condition_variable coroutine deque exception execution expected filesystem format forward_list
fstream functional future initializer_list iomanip ios iosfwd iostream istream iterator latch limits
list locale map memory memory_resource mutex new numbers numeric optional ostream queue random ranges
ratio regex scoped_allocator semaphore set shared_mutex source_location span sstream stack stdexcept
stop_token streambuf string string_view syncstream system_error thread tuple type_traits typeindex
typeinfo unordered_map unordered_set utility valarray variant vector version
cassert cctype cerrno cfenv cfloat cinttypes climits clocale cmath csetjmp csignal cstdarg cstddef
cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype
""".split())
POSIX = re.compile(r"^(unistd|fcntl|pwd|grp|dirent|errno|signal|poll|elf|link|dlfcn|sys/[a-z_]+)\.h$")
WIN32_SDK = re.compile(r"^[a-z0-9_]+\.h$|^wrl/.+$", re.IGNORECASE)
QT = re.compile(r"^Q|^qt", re.IGNORECASE)

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
PYTHON_IMPORT = re.compile(r"^\s*(?:from\s+([\w.]+)\s+import|import\s+([\w.]+))")

# Python modules of one program's end-to-end tests that the other program's tests must not import.
LINUX_ONLY_MODULES = {"fault_injection", "installed_root", "load_checks", "screenshot", "wayland_e2e",
                      "harness.wayland", "harness.wayland_program", "harness.sni_host", "harness.atspi_tree"}
WINDOWS_ONLY_MODULES = {"wine_e2e", "harness.wine", "harness.wine_program"}

# Program layers, lowest first: a layer may include its own and lower ones only.
LAYERS = ["platform", "ui", "app"]


def sources(root, folder, suffixes):
    base = root / folder
    if not base.is_dir():
        sys.exit(f"{base} is missing: the layout this check knows has changed")
    return [p for p in sorted(base.rglob("*")) if p.suffix in suffixes and p.is_file()]


def includes(path):
    for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
        match = INCLUDE.match(line)
        if match:
            yield number, match.group(1) == "<", match.group(2)


def core_problems(root):
    for path in sources(root, "src/core", {".h", ".cpp"}):
        part = path.relative_to(root / "src/core").parts
        system = part[1] if len(part) > 2 and part[0] == "system" else None
        for number, angled, name in includes(path):
            where = f"{path.relative_to(root)}:{number}: {name}"
            if not angled:
                if not name.startswith("core/"):
                    yield f"{where}: the core includes only its own headers"
            elif QT.match(name):
                yield f"{where}: the core is plain C++, without Qt"
            elif name in STANDARD:
                continue
            elif system == "posix" and POSIX.match(name):
                continue
            elif system == "windows" and WIN32_SDK.match(name):
                continue
            else:
                yield f"{where}: only the system pieces in src/core/system/<system> use a system's headers"


def program_problems(root, program, other):
    for path in sources(root, f"src/{program}", {".h", ".cpp"}):
        layer = path.relative_to(root / "src" / program).parts[0]
        rank = LAYERS.index(layer) if layer in LAYERS else len(LAYERS)
        for number, _, name in includes(path):
            where = f"{path.relative_to(root)}:{number}: {name}"
            if name.startswith(f"{other}/"):
                yield f"{where}: the {program} program includes the {other} program's files"
            elif name.startswith(f"{program}/"):
                target = name.split("/")[1]
                if target in LAYERS and LAYERS.index(target) > rank:
                    yield f"{where}: {layer} may not include {target}, which is above it"
    # Designer layouts name their custom widgets' headers too.
    for path in sources(root, f"src/{program}", {".ui"}):
        for number, line in enumerate(path.read_text().splitlines(), 1):
            if f"<header>{other}/" in line:
                yield f"{path.relative_to(root)}:{number}: the {program} program includes the {other} program's files"


def test_problems(root):
    forbidden_includes = {"tests/core": ("linux/", "windows/"), "tests/linux": ("windows/",),
                          "tests/windows": ("linux/",)}
    for folder, prefixes in forbidden_includes.items():
        for path in sources(root, folder, {".h", ".cpp"}):
            for number, _, name in includes(path):
                if name.startswith(prefixes):
                    yield f"{path.relative_to(root)}:{number}: {name}: {folder} tests only what is theirs"
    forbidden_imports = {"tests/linux": WINDOWS_ONLY_MODULES, "tests/windows": LINUX_ONLY_MODULES,
                         "tests/e2e": WINDOWS_ONLY_MODULES | LINUX_ONLY_MODULES}
    for folder, modules in forbidden_imports.items():
        for path in sources(root, folder, {".py"}):
            if folder == "tests/e2e" and path.parent.name == "harness":
                continue  # the harness is where those modules live
            for number, line in enumerate(path.read_text().splitlines(), 1):
                match = PYTHON_IMPORT.match(line)
                module = match and (match.group(1) or match.group(2))
                if module in modules:
                    yield f"{path.relative_to(root)}:{number}: imports {module}, another program's test module"


def main():
    root = pathlib.Path(sys.argv[1]).resolve()
    problems = [*core_problems(root), *program_problems(root, "linux", "windows"),
                *program_problems(root, "windows", "linux"), *test_problems(root)]
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
