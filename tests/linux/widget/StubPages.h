#pragma once

#include <QStringList>
#include <QTcpServer>

namespace lexenta::testing {

// A stand-in for the internet that the web engine reaches as its proxy: it notes the address of
// every request and answers each with a small page whose form looks a word up by address
// (/search?q=...), as the dictionaries' pages do. Addresses whose path starts with /hang get no
// answer at all.
class StubPages : public QObject {
    Q_OBJECT
public:
    // Takes the port before the web engine starts, since the engine reads its proxy once.
    StubPages();

    quint16 Port() const { return port_; }

    // Starts answering; needs the application object.
    void Serve();

    // Every address asked for so far, in order.
    const QStringList& Requests() const { return requests_; }

private:
    void Answer(QTcpSocket* socket);

    int descriptor_ = -1;
    quint16 port_ = 0;
    QTcpServer* server_ = nullptr;
    QStringList requests_;
};

}  // namespace lexenta::testing
