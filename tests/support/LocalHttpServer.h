/*
 * Answers requests from Qt socket signals, so the thread that called start must run its event loop
 * while a client waits. Bytes gather per socket in buffers until a request is whole. Then take
 * notes it in requests, reads or changes files, replies and closes the connection.
 */
#pragma once
// A very small HTTP server on the loopback interface for tests of web locations: GET and HEAD give
// the files held in `files`, PUT stores its body there. One request per connection.

#include <QByteArray>
#include <QHostAddress>
#include <QMap>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

class LocalHttpServer {
public:
  bool start() {
    QObject::connect(&server, &QTcpServer::newConnection, [this] {
      // One signal may stand for several waiting connections, so the queue is emptied.
      while (QTcpSocket* socket = server.nextPendingConnection()) {
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { take(socket); });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      }
    });
    // With no port given the system picks a free one, so url is usable only after this succeeds.
    return server.listen(QHostAddress::LocalHost);
  }
  QString url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(server.serverPort()).arg(path);
  }

  // Keyed by the path as the request line sends it, leading slash included.
  QMap<QByteArray, QByteArray> files;
  QStringList requests;

private:
  void take(QTcpSocket* socket) {
    QByteArray& pending = buffers[socket];
    pending += socket->readAll();
    const qsizetype headerEnd = pending.indexOf("\r\n\r\n");
    if (headerEnd < 0)
      return;
    const QList<QByteArray> lines = pending.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    qsizetype length = 0;
    for (const QByteArray& line : lines)
      if (line.toLower().startsWith("content-length:"))
        length = line.mid(15).trimmed().toLongLong();
    // The 4 skips the blank line's bytes: with headerEnd 50 and length 10, it waits for 64 bytes.
    if (pending.size() < headerEnd + 4 + length)
      return;
    const QByteArray verb = requestLine.value(0);
    const QByteArray path = requestLine.value(1);
    const QByteArray body = pending.mid(headerEnd + 4, length);
    // This ends the life of pending, a reference into the map, so verb, path and body are copied
    // out first.
    buffers.remove(socket);
    requests << QString::fromLatin1(verb + ' ' + path);
    QByteArray status = "200 OK";
    QByteArray content;
    if (verb == "PUT")
      files[path] = body;
    else if (!files.contains(path))
      status = "404 Not Found";
    else if (verb == "GET")
      content = files[path];
    socket->write("HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(content.size()) +
                  "\r\nConnection: close\r\n\r\n" + content);
    socket->disconnectFromHost();
  }

  QTcpServer server;
  QMap<QTcpSocket*, QByteArray> buffers;
};
