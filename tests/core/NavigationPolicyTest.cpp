/*
 * Checks which addresses the view may display and what becomes of a request for a new window.
 * MayShowInView judges an address by its scheme and by whether the main frame or a sub-frame wants
 * it. NewWindowFor weighs the address against who asked: a script's request is refused, while a
 * user's goes to the default browser, waits for an address or is refused too. Both are table
 * tests, so a new rule is a new row.
 */
#include "core/NavigationPolicy.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace lexenta {
namespace {

struct FrameCase {
    const char* name;
    const char* url;
    bool mainFrameMayShow;
    bool subFrameMayShow;
};

void PrintTo(const FrameCase& c, std::ostream* out)
{
    *out << c.name;
}

class MayShowInViewTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(MayShowInViewTest, KeepsTheViewToWebPages)
{
    // The sub-frame is the more lenient of the two: no row lets the main frame show what a
    // sub-frame may not.
    EXPECT_EQ(MayShowInView(GetParam().url, true), GetParam().mainFrameMayShow) << "main frame";
    EXPECT_EQ(MayShowInView(GetParam().url, false), GetParam().subFrameMayShow) << "sub-frame";
}

// A scheme is compared whole and without regard to case, so HTTP: passes and httpx: does not.
// about:blank, data: and blob: pass only in a sub-frame, whereas javascript: passes in both.
INSTANTIATE_TEST_SUITE_P(
    Addresses, MayShowInViewTest,
    ::testing::Values(FrameCase{"Http", "http://endic.naver.com/popManager.nhn?m=miniPopMain", true, true},
                      FrameCase{"Https", "https://translate.google.co.kr/", true, true},
                      FrameCase{"SchemeInAnyCase", "HTTP://example.org/", true, true},
                      FrameCase{"LocalFile", "file:///C:/Windows/win.ini", false, false},
                      FrameCase{"Mail", "mailto:someone@example.org", false, false},
                      FrameCase{"OtherProgramsScheme", "ms-settings:privacy", false, false},
                      FrameCase{"LookAlikeScheme", "httpx://example.org/", false, false},
                      FrameCase{"NoScheme", "//example.org/", false, false}, FrameCase{"Empty", "", false, false},
                      FrameCase{"BlankOnlyInAFrame", "about:blank", false, true},
                      FrameCase{"DataOnlyInAFrame", "data:text/html,<p>x</p>", false, true},
                      FrameCase{"BlobOnlyInAFrame", "blob:https://example.org/1234", false, true},
                      FrameCase{"ScriptStaysInItsPage", "javascript:void(0)", true, true}),
    [](const ::testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

struct WindowCase {
    const char* name;
    const char* url;
    bool userInitiated;
    NewWindowHandling handling;
};

void PrintTo(const WindowCase& c, std::ostream* out)
{
    *out << c.name;
}

class NewWindowForTest : public ::testing::TestWithParam<WindowCase> {};

TEST_P(NewWindowForTest, LeavesThePageOnlyAtTheUsersRequest)
{
    EXPECT_EQ(NewWindowFor(GetParam().url, GetParam().userInitiated), GetParam().handling);
}

// about:blank, even with a fragment, and an empty address do not yet tell where the window will
// go, so a user's request waits; about:config shows that this does not hold for about: in general.
// A click does not help a file: address.
INSTANTIATE_TEST_SUITE_P(
    Windows, NewWindowForTest,
    ::testing::Values(WindowCase{"ClickedLink", "https://example.org/", true, NewWindowHandling::OpenInDefaultBrowser},
                      WindowCase{"ScriptsOwnPopUp", "https://example.org/", false, NewWindowHandling::Refuse},
                      WindowCase{"ClickedLocalFile", "file:///C:/x.html", true, NewWindowHandling::Refuse},
                      WindowCase{"ClickedBlankWindow", "about:blank", true, NewWindowHandling::AwaitAddress},
                      WindowCase{"BlockedBlankWindow", "about:blank#blocked", true, NewWindowHandling::AwaitAddress},
                      WindowCase{"NoAddressYet", "", true, NewWindowHandling::AwaitAddress},
                      WindowCase{"ScriptsBlankWindow", "about:blank", false, NewWindowHandling::Refuse},
                      WindowCase{"OtherAboutPage", "about:config", true, NewWindowHandling::Refuse}),
    [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lexenta
