#include "platform/webengine/WebEngineSetup.h"

#include <QCoreApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QtGlobal>

#include <optional>
#include <utility>
#include <vector>

#include <unistd.h>

namespace lexenta {

namespace {

// Switches appended to the engine's own; whatever the environment already passes stays first.
constexpr const char* kEngineSwitches =
    // Both views show pages of the same kind and are never busy at once: one renderer process
    // serves them, and no spare zygote waits for helper processes the engine runs in-process.
    " --renderer-process-limit=1 --no-unsandboxed-zygote";

// Variables the engine and the display connection read once, while the application object and
// the first page are made. From the first turn of the event loop on they are back as the user set
// them, so that programs started later (the user's browser, for a link) get the user's environment.
class StartupEnvironment {
public:
    void Set(const char* name, const QByteArray& value)
    {
        saved_.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        qputenv(name, value);
    }

    void RestoreOnceRunning()
    {
        qAddPreRoutine([] {
            QMetaObject::invokeMethod(QCoreApplication::instance(), [] { Instance().Restore(); }, Qt::QueuedConnection);
        });
    }

    static StartupEnvironment& Instance()
    {
        static StartupEnvironment environment;
        return environment;
    }

private:
    void Restore()
    {
        for (const auto& [name, value] : saved_) {
            if (value)
                qputenv(name, *value);
            else
                qunsetenv(name);
        }
        saved_.clear();
    }

    std::vector<std::pair<const char*, std::optional<QByteArray>>> saved_;
};

}  // namespace

void PrepareWebEngine()
{
    // The engine's sandbox refuses to start for root. Root only runs this program on build and test
    // machines; everybody else keeps the sandbox.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");

    // Two small dictionary pages composite in software well within a frame, while loading an OpenGL
    // driver costs more memory and start-up time than the rest of the program: no GL scene graph,
    // no shared context for it, and no GL integration unless the user's environment names one.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, false);

    StartupEnvironment& environment = StartupEnvironment::Instance();
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        environment.Set("QT_XCB_GL_INTEGRATION", "none");
    environment.Set("QTWEBENGINE_CHROMIUM_FLAGS", (qgetenv("QTWEBENGINE_CHROMIUM_FLAGS") + kEngineSwitches).trimmed());
    environment.RestoreOnceRunning();
}

}  // namespace lexenta
