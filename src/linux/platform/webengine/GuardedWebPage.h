#pragma once

#include <QWebEnginePage>

class QWebEngineNewWindowRequest;
class QWebEngineProfile;

namespace lexenta {

// A web page that stays inside its view: it shows only web pages, reads no local files, reaches no
// other program through an address, asks for no devices or notifications, stores no downloads, and
// hands a window it opens at the user's click to the user's own browser.
class GuardedWebPage : public QWebEnginePage {
    Q_OBJECT
public:
    explicit GuardedWebPage(QWebEngineProfile* profile, QObject* parent = nullptr);

    // The profile every view of the process shares: cookies and cache in the user's own data folder,
    // or, for a second copy of the program while the first runs, in memory only.
    static QWebEngineProfile* SharedProfile();

protected:
    QWebEnginePage* createWindow(WebWindowType type) override;
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QStringList chooseFiles(FileSelectionMode mode, const QStringList& oldFiles,
                            const QStringList& acceptedMimeTypes) override;

private:
    void NewWindowRequested(QWebEngineNewWindowRequest& request);

    int blankWindows_ = 0;
};

}  // namespace lexenta
