#include "platform/webengine/GuardedWebPage.h"

#include "platform/ShellOpen.h"

#include <QCoreApplication>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

namespace lexenta {

namespace {

// Whether an address may leave the program for the user's default browser: web addresses only, so
// that a page cannot make the desktop open a local file or start a program through a scheme handler.
bool MayOpenExternally(const QUrl& url)
{
    return url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https");
}

// Stands in for the window a page asked for: the first address it would load goes to the user's
// browser instead, and the stand-in goes away.
class ExternalWindowPage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override
    {
        if (isMainFrame && !handed_) {
            handed_ = true;
            if (MayOpenExternally(url))
                OpenInDefaultBrowser(url.toString());
            deleteLater();
        }
        return false;
    }

private:
    bool handed_ = false;
};

}  // namespace

QWebEngineProfile* GuardedWebPage::SharedProfile()
{
    static QWebEngineProfile* profile = [] {
        auto* shared = new QWebEngineProfile(QStringLiteral("Default"), QCoreApplication::instance());
        // The cache goes with the cookies, so that everything the pages leave behind is in the one
        // folder the user is told about.
        shared->setCachePath(shared->persistentStoragePath());
        // Nothing a page offers for download lands on disk without the user asking for it here.
        QObject::connect(shared, &QWebEngineProfile::downloadRequested, shared,
                         [](QWebEngineDownloadRequest* download) { download->cancel(); });
        return shared;
    }();
    return profile;
}

GuardedWebPage::GuardedWebPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent)
{
    QWebEngineSettings* pageSettings = settings();
    pageSettings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    pageSettings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    pageSettings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    pageSettings->setAttribute(QWebEngineSettings::JavascriptCanPaste, false);
    pageSettings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    pageSettings->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);

    connect(this, &QWebEnginePage::featurePermissionRequested, this,
            [this](const QUrl& origin, Feature feature) { setFeaturePermission(origin, feature, PermissionDeniedByUser); });
}

QWebEnginePage* GuardedWebPage::createWindow(WebWindowType)
{
    return new ExternalWindowPage(profile(), this);
}

bool GuardedWebPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool)
{
    return !url.isLocalFile();
}

QStringList GuardedWebPage::chooseFiles(FileSelectionMode, const QStringList&, const QStringList&)
{
    return {};
}

}  // namespace lexenta
