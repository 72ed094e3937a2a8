#include "linux/platform/webengine/GuardedWebPage.h"

#include "core/NavigationPolicy.h"
#include "linux/platform/ProcessLock.h"
#include "linux/platform/ShellOpen.h"
#include "linux/platform/webengine/DevicePermissions.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QTimer>
#include <QWebEngineDownloadRequest>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include <chrono>
#include <string>

namespace lexenta {

namespace {

using namespace std::chrono_literals;

// A blank window a page opened at the user's click waits this long for the page to give it an
// address, and no more than this many wait at once.
constexpr auto kBlankWindowWait = 10s;
constexpr int kMostBlankWindows = 4;

// The address as the shared policy reads it; an invalid one is none at all.
std::string AddressText(const QUrl& url)
{
    return url.isValid() ? url.toString(QUrl::FullyEncoded).toStdString() : std::string();
}

void KeepInside(QWebEngineSettings* settings)
{
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanPaste, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
    // The engine itself then opens a window only for a click or key of the user in the page, one
    // window each, and hands no address with a scheme it does not know to the desktop.
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
}

// Holds a blank window the page opened, for a script that gives it its address a moment later
// (the address goes to the user's browser), and lets it go when none comes.
class BlankWindowStandIn : public QWebEnginePage {
public:
    BlankWindowStandIn(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent)
    {
        KeepInside(settings());
        QTimer::singleShot(kBlankWindowWait, this, &QObject::deleteLater);
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override
    {
        if (isMainFrame && !handed_) {
            handed_ = true;
            if (IsWebAddress(AddressText(url)))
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
        // Two writers on one cookie database would corrupt it: a second copy of the program for the
        // same user keeps its pages' cookies and cache in memory, for its own run only.
        const QString storage =
            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/QtWebEngine/Default");
        QWebEngineProfile* shared = nullptr;
        if (HoldForThisProcess((storage + QStringLiteral(".lock")).toStdString())) {
            shared = new QWebEngineProfile(QStringLiteral("Default"), QCoreApplication::instance());
            shared->setPersistentStoragePath(storage);
            // The cache goes with the cookies, so that everything the pages leave behind is in the
            // one folder the user is told about.
            shared->setCachePath(storage);
        } else {
            shared = new QWebEngineProfile(QCoreApplication::instance());
        }
        // Nothing a page offers for download lands on disk without the user asking for it here.
        QObject::connect(shared, &QWebEngineProfile::downloadRequested, shared,
                         [](QWebEngineDownloadRequest* download) { download->cancel(); });
        return shared;
    }();
    return profile;
}

GuardedWebPage::GuardedWebPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent)
{
    KeepInside(settings());
    RefuseDevicePermissions(*this);
    connect(this, &QWebEnginePage::newWindowRequested, this, &GuardedWebPage::NewWindowRequested);
}

QWebEnginePage* GuardedWebPage::createWindow(WebWindowType)
{
    // Every new window goes through NewWindowRequested, which learns whether the user asked for it.
    return nullptr;
}

void GuardedWebPage::NewWindowRequested(QWebEngineNewWindowRequest& request)
{
    // A request left unanswered is dropped, and the engine discards the window it had prepared.
    const QUrl url = request.requestedUrl();
    switch (NewWindowFor(AddressText(url), request.isUserInitiated())) {
    case NewWindowHandling::Refuse:
        return;
    case NewWindowHandling::OpenInDefaultBrowser:
        OpenInDefaultBrowser(url.toString());
        return;
    case NewWindowHandling::AwaitAddress:
        break;
    }
    if (blankWindows_ >= kMostBlankWindows)
        return;
    auto* standIn = new BlankWindowStandIn(profile(), this);
    ++blankWindows_;
    connect(standIn, &QObject::destroyed, this, [this] { --blankWindows_; });
    request.openIn(standIn);
}

bool GuardedWebPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame)
{
    return MayShowInView(AddressText(url), isMainFrame);
}

QStringList GuardedWebPage::chooseFiles(FileSelectionMode, const QStringList&, const QStringList&)
{
    return {};
}

}  // namespace lexenta
