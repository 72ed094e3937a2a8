/*
 * Answers HTTP requests on a loopback port. The constructor opens the listening socket with plain
 * system calls, which need no Qt event loop, and Serve() later hands the same descriptor to a
 * QTcpServer. From then on each connection feeds Answer(), which gathers the header, records the
 * address and, except for paths under /hang, sends a page and closes the connection.
 */
#include "StubPages.h"

#include <QTcpSocket>
#include <QUrl>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace lexenta::testing {

StubPages::StubPages()
{
    descriptor_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port is still 0 at bind(), so the kernel picks a free one and getsockname() writes it
    // back into address; after a failure Port() stays 0.
    if (descriptor_ < 0 || bind(descriptor_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(descriptor_, 16) != 0 || getsockname(descriptor_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return;
    port_ = ntohs(address.sin_port);
}

void StubPages::Serve()
{
    server_ = new QTcpServer(this);
    server_->setSocketDescriptor(descriptor_);
    connect(server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Answer(socket); });
        }
    });
}

void StubPages::Answer(QTcpSocket* socket)
{
    const QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    // A header may arrive in several pieces; the blank line marks its end, and the flag keeps
    // later bytes from being answered a second time.
    if (!request.contains("\r\n\r\n") || socket->property("answered").toBool())
        return;
    socket->setProperty("answered", true);
    const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
    const QString url = QString::fromLatin1(words.value(1));
    requests_.push_back(url);
    // The address is already recorded, so a test can wait for it while its load hangs.
    if (QUrl(url).path().startsWith(QLatin1String("/hang")))
        return;
    const QByteArray page = "<!DOCTYPE html><html><body><form action=\"/search\" method=\"get\">"
                            "<input name=\"q\"></form><p>" +
                            url.toHtmlEscaped().toUtf8() + "</p></body></html>";
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\n"
                  "Connection: close\r\nContent-Length: " +
                  QByteArray::number(page.size()) + "\r\n\r\n" + page);
    socket->disconnectFromHost();
}

}  // namespace lexenta::testing
