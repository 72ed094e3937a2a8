#include "linux/platform/webengine/WebEngineSetup.h"

#include "linux/platform/webengine/GuardedWebPage.h"

#include <QCoreApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QtGlobal>

#include <algorithm>

#include <unistd.h>

namespace lexenta {

namespace {

constexpr const char* kEngineArgumentsStart = "--webEngineArgs";

// No spare zygote waits for helper processes the engine runs in-process. The renderers are the
// engine's to count: one renderer kept for every site it is sent to holds on to memory for each
// site it has shown (Qt WebEngine 6.8's doubled over a thousand switches between the
// dictionaries), while the engine ends a site's own renderer when the view moves on.
constexpr const char* kEngineSwitches[] = {"--no-unsandboxed-zygote"};

constexpr const char* kGlIntegration = "QT_XCB_GL_INTEGRATION";
constexpr const char* kPageAccessibility = "QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY";
constexpr const char* kEngineFlags = "QTWEBENGINE_CHROMIUM_FLAGS";

// The engine splits the variable at every space, as here; a value cannot hold one.
std::vector<QByteArray> SplitAtSpaces(const std::string& flags)
{
    std::vector<QByteArray> split;
    for (const QByteArray& flag : QByteArray::fromStdString(flags).split(' ')) {
        if (!flag.isEmpty())
            split.push_back(flag);
    }
    return split;
}

}  // namespace

WebEngineArguments::WebEngineArguments(const std::vector<std::string>& commandLine,
                                       const std::optional<std::string>& usersFlags)
{
    for (const std::string& argument : commandLine)
        arguments_.emplace_back(argument.data(), static_cast<qsizetype>(argument.size()));
    std::vector<QByteArray> engineSwitches(std::begin(kEngineSwitches), std::end(kEngineSwitches));
    // The engine's sandbox refuses to start for root. Root only runs this program on build and test
    // machines; everybody else keeps the sandbox.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        engineSwitches.emplace_back("--no-sandbox");
    if (usersFlags) {
        const std::vector<QByteArray> users = SplitAtSpaces(*usersFlags);
        engineSwitches.insert(engineSwitches.end(), users.begin(), users.end());
    }

    if (arguments_.empty())
        arguments_.emplace_back();  // a program name, even when the caller passed none
    auto start = std::find(arguments_.begin() + 1, arguments_.end(), kEngineArgumentsStart);
    if (start == arguments_.end())
        start = arguments_.insert(start, kEngineArgumentsStart);
    arguments_.insert(start + 1, engineSwitches.begin(), engineSwitches.end());

    for (QByteArray& argument : arguments_)
        values_.push_back(argument.data());
    count_ = static_cast<int>(values_.size());
    values_.push_back(nullptr);
}

std::optional<std::string> UsersEngineFlags()
{
    if (!qEnvironmentVariableIsSet(kEngineFlags))
        return std::nullopt;
    return qgetenv(kEngineFlags).toStdString();
}

std::unique_ptr<QApplication> CreateWebEngineApplication(WebEngineArguments& arguments)
{
    // No thread but this one runs yet.
    qunsetenv(kEngineFlags);

    // Two small dictionary pages composite in software well within a frame, while loading an OpenGL
    // driver costs more memory and start-up time than the rest of the program: no GL scene graph,
    // no shared context for it, and no GL integration unless the user's environment names one.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, false);

    // The display connection reads its GL integration once, inside the application object's
    // constructor, where the engine's start-up routine asks for a GL context. Besides this thread only
    // the connection's event reader runs then, and it reads no environment; the engine's own threads
    // start with the first page. So "none" is there for the constructor alone.
    const bool usersOwn = qEnvironmentVariableIsSet(kGlIntegration);
    if (!usersOwn)
        qputenv(kGlIntegration, "none");
    auto application = std::make_unique<QApplication>(arguments.Count(), arguments.Values());
    if (!usersOwn)
        qunsetenv(kGlIntegration);
    return application;
}

void StartWebEngine(bool pageAccessibility)
{
    // The engine reads the switch once, in the constructor of its context, which the first profile
    // creates; its threads read no environment. Only a user's own setting stays.
    const bool set = pageAccessibility && !qEnvironmentVariableIsSet(kPageAccessibility);
    if (set)
        qputenv(kPageAccessibility, "1");
    GuardedWebPage::SharedProfile();
    if (set)
        qunsetenv(kPageAccessibility);
}

}  // namespace lexenta
