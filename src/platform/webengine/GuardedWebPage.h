#pragma once

#include <QWebEnginePage>

class QWebEngineProfile;

namespace lexenta {

// A web page that stays inside its view: it reads no local files, asks for no devices or
// notifications, stores no downloads, and hands the windows it would open to the user's own browser.
class GuardedWebPage : public QWebEnginePage {
    Q_OBJECT
public:
    explicit GuardedWebPage(QWebEngineProfile* profile, QObject* parent = nullptr);

    // The disk-based profile every view shares: cookies and cache in the user's own data folder.
    static QWebEngineProfile* SharedProfile();

protected:
    QWebEnginePage* createWindow(WebWindowType type) override;
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QStringList chooseFiles(FileSelectionMode mode, const QStringList& oldFiles,
                            const QStringList& acceptedMimeTypes) override;
};

}  // namespace lexenta
