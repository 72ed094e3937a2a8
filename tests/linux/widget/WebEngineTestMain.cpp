#include "StubPages.h"
#include "linux/platform/webengine/WebEngineSetup.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace lexenta::testing {
// The stub every page of these tests reaches, through the engine's proxy switch.
StubPages* stubPages = nullptr;
}  // namespace lexenta::testing

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // The real engine on Qt's offscreen platform, with its profile in a folder of the test's own.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CACHE_HOME", home.filePath(QStringLiteral("cache")).toUtf8());
    lexenta::testing::StubPages stub;
    const std::string proxy = "--proxy-server=http://127.0.0.1:" + std::to_string(stub.Port());
    lexenta::WebEngineArguments arguments({argv[0], "--webEngineArgs", proxy}, std::nullopt);
    const std::unique_ptr<QApplication> application = lexenta::CreateWebEngineApplication(arguments);
    QApplication::setQuitOnLastWindowClosed(false);
    stub.Serve();
    lexenta::testing::stubPages = &stub;
    lexenta::StartWebEngine(false);
    return RUN_ALL_TESTS();
}
