#pragma once

#include <array>
#include <string>
#include <string_view>

namespace lexenta {

// The speed buttons along the dictionary window's bottom edge, left to right, as assistive
// technology and the keyboard know them. Their faces show no text and the buttons take no focus,
// so the name says what each one opens and Ctrl with the digit presses it from anywhere in the
// window.
struct ToolButton {
    std::string_view objectName;
    std::string_view accessibleName;
    std::string_view action;  // what pressing it does, for the accessible description
    char keyDigit;
};

inline constexpr std::array<ToolButton, 7> kToolButtons{{
    {"sbtnGoogleMini", "Google compact dictionary", "Shows Google's compact English-Korean dictionary", '1'},
    {"sbtnGoogle", "Google dictionary", "Shows Google's dictionary", '2'},
    {"sbtnNaver", "Naver English dictionary", "Shows Naver's English dictionary", '3'},
    {"sbtnDaum", "Daum English dictionary", "Shows Daum's English dictionary", '4'},
    {"sbtnYahoo", "Yahoo Korean dictionary", "Shows Yahoo's Korean dictionary", '5'},
    {"sbtnGoogleTrans", "Google Translate", "Opens the Google Translate window", '6'},
    {"sbtnAbout", "About Lexenta", "Opens the About box", '7'},
}};

// "Ctrl+1": the key as both front ends write it.
inline std::string ToolButtonKeyText(const ToolButton& button)
{
    return std::string("Ctrl+") + button.keyDigit;
}

// The accessible description: what the button does and its key.
inline std::string ToolButtonDescription(const ToolButton& button)
{
    return std::string(button.action) + " (" + ToolButtonKeyText(button) + ")";
}

}  // namespace lexenta
