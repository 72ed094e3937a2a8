/*
 * Checks the D-Bus service through which other programs ask for the window. Each fixture test
 * offers the service on one connection of a private bus and calls it from another, as a launcher
 * would. Service and caller share a thread, so calls are sent without blocking and the event loop
 * runs until the reply is there. The tests cover the activation token, methods that must do
 * nothing, a second copy losing the name, and the object path derived from the application id.
 */
#include "linux/platform/dbus/ApplicationService.h"
#include "PrivateBus.h"

#include <QDBusConnectionInterface>
#include <QDBusPendingCall>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <iterator>
#include <utility>

namespace lexenta::testing {
namespace {

const QString kAppId = QStringLiteral("org.lexenta.Test");
// The application id with slashes for dots; calls must use the path the service derives from its
// id, or they find no object.
const QString kPath = QStringLiteral("/org/lexenta/Test");

class ApplicationServiceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(bus.Started()); }

    // Offers the service on a connection of its own and waits for the bus's answer.
    std::unique_ptr<ApplicationService> Offer(bool* offered)
    {
        // The spy is attached before Offer is called, so an answer cannot slip past it. If none
        // comes in time the result is null and *offered keeps its old value, which is why callers
        // check the pointer first.
        auto service = std::make_unique<ApplicationService>(bus.Connect(), kAppId);
        QSignalSpy answers(service.get(), &ApplicationService::Offered);
        service->Offer();
        if (!WaitFor([&] { return answers.count() == 1; }))
            return nullptr;
        *offered = answers.at(0).at(0).toBool();
        return service;
    }

    // Without blocking: the service answers from this thread's event loop.
    QDBusMessage Call(const QString& method, const QVariantList& arguments,
                      const QString& interface = QStringLiteral("org.freedesktop.Application"))
    {
        QDBusMessage call = QDBusMessage::createMethodCall(kAppId, kPath, interface, method);
        call.setArguments(arguments);
        QDBusPendingCall pending = caller.asyncCall(call);
        // If the wait runs out, the reply is not a ReplyMessage, so the callers' checks of its
        // type fail instead of hanging.
        WaitFor([&] { return pending.isFinished(); });
        return pending.reply();
    }

    PrivateBus bus;
    // Must stay below bus, which its initialiser uses.
    QDBusConnection caller = bus.Connect();
};

TEST_F(ApplicationServiceTest, ActivateAsksForTheWindowWithTheCallersToken)
{
    bool offered = false;
    const auto service = Offer(&offered);
    ASSERT_TRUE(service && offered);
    QSignalSpy requests(service.get(), &ApplicationService::ActivateRequested);

    // What a key bound in the desktop's settings runs (gdbus call ... Activate "{}"), and what
    // launchers send: the token alone, the older startup id alone (some launchers), or both with
    // the same token (launchers built on GLib).
    const QString activationToken = QStringLiteral("activation-token");
    const QString startupId = QStringLiteral("desktop-startup-id");
    // Each pair holds the platform data sent and the token expected in the signal; empty data must
    // still ask for the window, with an empty token.
    const std::pair<QVariantMap, QString> cases[] = {
        {{}, QString()},
        {{{activationToken, QStringLiteral("t-7")}}, QStringLiteral("t-7")},
        {{{startupId, QStringLiteral("s-8")}}, QStringLiteral("s-8")},
        {{{activationToken, QStringLiteral("t-9")}, {startupId, QStringLiteral("t-9")}}, QStringLiteral("t-9")},
    };
    // Call returns once its reply has come, so the requests are raised one after another and line
    // up with the cases by index.
    for (const auto& [platformData, token] : cases)
        EXPECT_EQ(Call(QStringLiteral("Activate"), {platformData}).type(), QDBusMessage::ReplyMessage);
    // One request per call: the case with both keys must not raise two.
    ASSERT_TRUE(WaitFor([&] { return requests.count() == static_cast<qsizetype>(std::size(cases)); }));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(requests.at(static_cast<qsizetype>(i)).at(0).toString(), cases[i].second) << "case " << i;
}

// Open and ActivateAction must be answered like normal methods and yet raise no request. The
// introspection data then shows that the object exposes no further interface.
TEST_F(ApplicationServiceTest, TheOtherMethodsOfTheInterfaceDoNothing)
{
    bool offered = false;
    const auto service = Offer(&offered);
    ASSERT_TRUE(service && offered);
    QSignalSpy requests(service.get(), &ApplicationService::ActivateRequested);
    EXPECT_EQ(Call(QStringLiteral("Open"), {QStringList{QStringLiteral("file:///etc/passwd")}, QVariantMap{}}).type(),
              QDBusMessage::ReplyMessage);
    EXPECT_EQ(Call(QStringLiteral("ActivateAction"), {QStringLiteral("quit"), QVariantList{}, QVariantMap{}}).type(),
              QDBusMessage::ReplyMessage);
    // Sent last on purpose: a request raised by either call before it would bring the count to
    // two.
    EXPECT_EQ(Call(QStringLiteral("Activate"), {QVariantMap{}}).type(), QDBusMessage::ReplyMessage);
    ASSERT_TRUE(WaitFor([&] { return requests.count() == 1; })) << "only Activate asks for the window";

    // Nothing but the interface and what every object has.
    const QString xml = Call(QStringLiteral("Introspect"), {}, QStringLiteral("org.freedesktop.DBus.Introspectable"))
                            .arguments()
                            .value(0)
                            .toString();
    QStringList interfaces;
    // Collects the interface names from the XML by plain search; starting again at + 1 moves on to
    // the next match, and indexOf returns -1 when there is none.
    for (qsizetype at = xml.indexOf(QLatin1String("<interface name=\"")); at >= 0;
         at = xml.indexOf(QLatin1String("<interface name=\""), at + 1)) {
        // The searched text, up to and including its opening quote, is 17 characters long, so
        // start is the first character of the name and the next quote ends it.
        const qsizetype start = at + 17;
        interfaces << xml.mid(start, xml.indexOf(u'"', start) - start);
    }
    // Sorted so that the comparison does not depend on the order in which the bus library lists
    // them.
    interfaces.sort();
    EXPECT_EQ(interfaces, (QStringList{QStringLiteral("org.freedesktop.Application"),
                                       QStringLiteral("org.freedesktop.DBus.Introspectable"),
                                       QStringLiteral("org.freedesktop.DBus.Peer"),
                                       QStringLiteral("org.freedesktop.DBus.Properties")}));
}

TEST_F(ApplicationServiceTest, ASecondCopyLeavesTheNameToTheFirst)
{
    bool firstOffered = false;
    const auto first = Offer(&firstOffered);
    ASSERT_TRUE(first && firstOffered);
    // Starts as true, so the false expected below must have come from the service's answer.
    bool secondOffered = true;
    const auto second = Offer(&secondOffered);
    // The pointer is set although the name was refused: a refusal is an answer too, and only a
    // missing answer gives null.
    ASSERT_TRUE(second);
    EXPECT_FALSE(secondOffered);

    QSignalSpy firstRequests(first.get(), &ApplicationService::ActivateRequested);
    QSignalSpy secondRequests(second.get(), &ApplicationService::ActivateRequested);
    Call(QStringLiteral("Activate"), {QVariantMap{}});
    ASSERT_TRUE(WaitFor([&] { return firstRequests.count() == 1; }));
    EXPECT_EQ(secondRequests.count(), 0);
}

// Dots become slashes, and a hyphen becomes an underscore because D-Bus object paths do not allow
// hyphens: org.example.my-app gives /org/example/my_app.
TEST(ApplicationServicePath, IsTheIdWithSlashes)
{
    EXPECT_EQ(ApplicationService::PathFor(QStringLiteral("org.lexenta.Lexenta")),
              QStringLiteral("/org/lexenta/Lexenta"));
    EXPECT_EQ(ApplicationService::PathFor(QStringLiteral("org.example.my-app")), QStringLiteral("/org/example/my_app"));
}

}  // namespace
}  // namespace lexenta::testing
