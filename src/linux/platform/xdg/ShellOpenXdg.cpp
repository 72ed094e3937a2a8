#include "linux/platform/ShellOpen.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QUrl>

namespace lexenta {
namespace {

// Read as the process starts, before main: the program takes variables of its own out of its
// environment (the web engine's flags), and the browser must still get the user's.
const QProcessEnvironment kUsersEnvironment = QProcessEnvironment::systemEnvironment();

}  // namespace

bool OpenInDefaultBrowser(const QString& url)
{
    // The desktop's opener, which hands the address to the browser the user chose.
    QProcess opener;
    opener.setProgram(QStringLiteral("xdg-open"));
    opener.setArguments({QUrl(url).toString(QUrl::FullyEncoded)});
    opener.setProcessEnvironment(kUsersEnvironment);
    opener.setStandardInputFile(QProcess::nullDevice());
    return opener.startDetached();
}

}  // namespace lexenta
