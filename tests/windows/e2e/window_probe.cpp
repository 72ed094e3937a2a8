// The end-to-end tests' hands and eyes inside a Wine prefix, run there beside Lexenta:
//   window_probe press KEY...   presses each chord (ctrl+shift+d, down, return) with SendInput, so
//                               the keys enter Wine's own input queue as a user's typing would, and
//                               reach the hotkey registrations whatever the X server's focus is;
//   window_probe windows        prints one JSON object per top-level window, with its child
//                               windows, as the system reports them to any other program (a
//                               button's check state included);
//   window_probe minimise TITLE minimises every visible top-level window titled TITLE, as another
//                               program (a shell's "minimise all") does, with ShowWindow.
// Exit codes: 0 done, 2 a usage error, 3 the system refused the input, 4 no such window.
#include <windows.h>

#include <cstdio>
#include <cwctype>
#include <string>
#include <vector>

namespace {

struct KeyName {
    const wchar_t* name;
    WORD key;
};

constexpr KeyName kKeyNames[] = {
    {L"ctrl", VK_CONTROL}, {L"shift", VK_SHIFT}, {L"alt", VK_MENU},      {L"return", VK_RETURN},
    {L"tab", VK_TAB},      {L"space", VK_SPACE}, {L"escape", VK_ESCAPE}, {L"up", VK_UP},
    {L"down", VK_DOWN},    {L"left", VK_LEFT},   {L"right", VK_RIGHT},
};

bool keyCode(const std::wstring& name, WORD& key)
{
    for (const KeyName& known : kKeyNames) {
        if (name == known.name) {
            key = known.key;
            return true;
        }
    }
    // Letters and digits are their own virtual-key codes (upper case for letters).
    if (name.size() == 1 && std::iswalnum(name[0])) {
        key = static_cast<WORD>(std::towupper(name[0]));
        return true;
    }
    return false;
}

INPUT keyInput(WORD key, bool release)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = release ? KEYEVENTF_KEYUP : 0;
    return input;
}

// One chord such as ctrl+shift+d: every key down in order, then up in reverse order.
bool chordInputs(const std::wstring& chord, std::vector<INPUT>& inputs)
{
    std::vector<WORD> keys;
    size_t start = 0;
    while (start <= chord.size()) {
        const size_t plus = chord.find(L'+', start);
        const std::wstring name = chord.substr(start, plus == std::wstring::npos ? std::wstring::npos : plus - start);
        WORD key = 0;
        if (!keyCode(name, key)) {
            return false;
        }
        keys.push_back(key);
        if (plus == std::wstring::npos) {
            break;
        }
        start = plus + 1;
    }
    for (WORD key : keys) {
        inputs.push_back(keyInput(key, false));
    }
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
        inputs.push_back(keyInput(*key, true));
    }
    return true;
}

int press(int count, wchar_t** chords)
{
    std::vector<INPUT> inputs;
    for (int i = 0; i < count; ++i) {
        if (!chordInputs(chords[i], inputs)) {
            std::fwprintf(stderr, L"unknown key in %ls\n", chords[i]);
            return 2;
        }
    }
    const UINT sent = SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    return sent == inputs.size() ? 0 : 3;
}

std::string utf8(const std::wstring& text)
{
    if (text.empty()) {
        return {};
    }
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
    return bytes;
}

std::string jsonString(const std::wstring& text)
{
    std::string quoted = "\"";
    for (unsigned char c : utf8(text)) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            quoted += escaped;
        } else {
            quoted += static_cast<char>(c);
        }
    }
    return quoted + "\"";
}

std::wstring className(HWND window)
{
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

// WM_GETTEXT through SendMessageTimeout, so a window whose thread hangs cannot hang the probe.
std::wstring windowText(HWND window)
{
    wchar_t text[1024] = {};
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000, &copied);
    return text;
}

std::string rectJson(const RECT& rect)
{
    char text[96];
    std::snprintf(text, sizeof text, "[%ld, %ld, %ld, %ld]", rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top);
    return text;
}

// The client area in screen coordinates, as x, y, width, height.
RECT clientOnScreen(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    OffsetRect(&client, origin.x, origin.y);
    return client;
}

// A button's check state (BST_CHECKED is 1); 0 for other windows.
LRESULT checkState(HWND window)
{
    DWORD_PTR state = 0;
    if (className(window) == L"Button")
        SendMessageTimeoutW(window, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 2000, &state);
    return static_cast<LRESULT>(state);
}

std::string windowJson(HWND window)
{
    RECT frame{};
    GetWindowRect(window, &frame);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char numbers[256];
    std::snprintf(numbers, sizeof numbers,
                  "\"handle\": %llu, \"process\": %lu, \"visible\": %s, \"enabled\": %s, \"owner\": %llu, "
                  "\"style\": %lu, \"exstyle\": %lu, \"checked\": %lld",
                  static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window)), process,
                  IsWindowVisible(window) ? "true" : "false", IsWindowEnabled(window) ? "true" : "false",
                  static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(GetWindow(window, GW_OWNER))),
                  static_cast<unsigned long>(GetWindowLongPtrW(window, GWL_STYLE)),
                  static_cast<unsigned long>(GetWindowLongPtrW(window, GWL_EXSTYLE)),
                  static_cast<long long>(checkState(window)));
    return std::string("{") + numbers + ", \"class\": " + jsonString(className(window)) +
           ", \"text\": " + jsonString(windowText(window)) + ", \"frame\": " + rectJson(frame) +
           ", \"client\": " + rectJson(clientOnScreen(window));
}

BOOL CALLBACK addChild(HWND child, LPARAM children)
{
    reinterpret_cast<std::vector<HWND>*>(children)->push_back(child);
    return TRUE;
}

BOOL CALLBACK printWindow(HWND window, LPARAM)
{
    std::vector<HWND> children;
    EnumChildWindows(window, addChild, reinterpret_cast<LPARAM>(&children));
    std::string line = windowJson(window) + ", \"children\": [";
    for (size_t i = 0; i < children.size(); ++i) {
        line += (i ? ", " : "") + windowJson(children[i]) + "}";
    }
    std::printf("%s]}\n", line.c_str());
    return TRUE;
}

int listWindows()
{
    EnumWindows(printWindow, 0);
    std::fflush(stdout);
    return 0;
}

struct Minimising {
    const wchar_t* title;
    int minimised;
};

BOOL CALLBACK minimiseTitled(HWND window, LPARAM state)
{
    auto* minimising = reinterpret_cast<Minimising*>(state);
    if (IsWindowVisible(window) && windowText(window) == minimising->title) {
        ShowWindow(window, SW_MINIMIZE);
        ++minimising->minimised;
    }
    return TRUE;
}

int minimise(const wchar_t* title)
{
    Minimising minimising{title, 0};
    EnumWindows(minimiseTitled, reinterpret_cast<LPARAM>(&minimising));
    return minimising.minimised ? 0 : 4;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (command == L"press" && argc > 2) {
        return press(argc - 2, argv + 2);
    }
    if (command == L"windows" && argc == 2) {
        return listWindows();
    }
    if (command == L"minimise" && argc == 3) {
        return minimise(argv[2]);
    }
    std::fwprintf(stderr, L"usage: window_probe press CHORD... | window_probe windows | window_probe minimise TITLE\n");
    return 2;
}
