#include "WebEngineSetup.h"

#include <QCoreApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QtGlobal>

#include <unistd.h>

namespace lexenta {

namespace {

// Switches appended to the engine's own; whatever the environment already passes stays first.
constexpr const char* kEngineSwitches =
    // Both views show pages of the same kind and are never busy at once: one renderer process
    // serves them, and no spare zygote waits for helper processes the engine runs in-process.
    " --renderer-process-limit=1 --no-unsandboxed-zygote";

void AppendEngineSwitches()
{
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    flags += kEngineSwitches;
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
}

}  // namespace

void PrepareWebEngine()
{
    // The engine's sandbox refuses to start for root. Root only runs this program on build and test
    // machines; everybody else keeps the sandbox.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Two small dictionary pages composite in software well within a frame, while loading an OpenGL
    // driver costs more memory and start-up time than the rest of the program: no GL is loaded at
    // all, unless the user's environment chooses a GL integration.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, false);
    AppendEngineSwitches();
}

}  // namespace lexenta
