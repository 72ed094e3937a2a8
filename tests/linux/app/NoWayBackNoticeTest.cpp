/*
 * Checks the notice text for both ways of getting the key, the portal's and the program's own
 * grab. Either text must begin with the program's name, mention the key combination and contain
 * the command a user can bind instead.
 */
#include "linux/app/NoWayBackNotice.h"
#include "linux/platform/dbus/ApplicationService.h"

#include <gtest/gtest.h>

namespace lexenta {
namespace {

// The two flags are kept apart so that a case states its input and its expected wording
// separately.
struct Notice {
    const char* name;
    bool portalKey;
    // Words that belong to one way of getting the key, and must not show for the other.
    bool speaksOfThePortal;
};

void PrintTo(const Notice& notice, std::ostream* out)
{
    *out << notice.name;
}

class NoWayBackNoticeText : public ::testing::TestWithParam<Notice> {};

TEST_P(NoWayBackNoticeText, SaysWhyForTheKeyTheSessionUsesAndNamesTheCommandToBind)
{
    const QString text = NoWayBackNotice(GetParam().portalKey);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Lexenta: "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Ctrl+Shift+D"))) << text.toStdString();
    // The command comes from the service that answers it, so the notice cannot drift from what
    // works.
    EXPECT_TRUE(text.contains(ApplicationService::ActivationCommand(QStringLiteral(LEXENTA_APP_ID))))
        << text.toStdString();
    // Comparing with the flag tests both directions: the word must appear for the portal key and
    // be absent for the other.
    EXPECT_EQ(text.contains(QStringLiteral("portal")), GetParam().speaksOfThePortal) << text.toStdString();
    EXPECT_EQ(text.contains(QStringLiteral("kglobalaccel")), GetParam().speaksOfThePortal) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Keys, NoWayBackNoticeText,
                         ::testing::Values(Notice{"PortalKeyOfAWaylandSession", true, true},
                                           Notice{"OwnGrabOfAnX11Session", false, false}));

}  // namespace
}  // namespace lexenta
