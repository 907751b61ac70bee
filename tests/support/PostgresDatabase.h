#pragma once
// A test's own database on the program's private PostgreSQL server (PostgresServer.h), made from the
// server's template, filled by the given statements and dropped again when it is destroyed: a
// fixture sees no table or role of another's, and only the first database of a program waits for
// the server's start. Create gives the reason it cannot be made (the server's own words when the
// server does not run), which a test hands to NOT_AVAILABLE (Prerequisites.h).

#include "support/PostgresServer.h"

#include <QFile>
#include <QStringList>

class PostgresDatabase {
public:
  PostgresDatabase() = default;
  PostgresDatabase(const PostgresDatabase&) = delete;
  PostgresDatabase& operator=(const PostgresDatabase&) = delete;
  // Dropped with the sessions a program left on it. One that does not end when told to (in a row the
  // server builds for minutes) would go on taking the machine's time from the tests after: it ends
  // with a restart of the server.
  ~PostgresDatabase() {
    if (name_.isEmpty())
      return;
    if (Value(QStringLiteral("SELECT bool_and(pg_terminate_backend(pid, 1000)) FROM pg_stat_activity "
                             "WHERE datname = current_database() AND pid <> pg_backend_pid()")) == QLatin1String("f"))
      server().Restart();
    QStringList arguments{"-c", QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name_)};
    if (!roles_.isEmpty())
      arguments << "-c" << QStringLiteral("DROP ROLE IF EXISTS ") + roles_.join(QStringLiteral(", "));
    server().Psql(QStringLiteral("postgres"), arguments);
  }

  // Empty when the database is made, with the roles (accounts that may log in: the server's, not the
  // database's, so they go with it) and the statements done in it; else why it cannot be.
  QString Create(const QStringList& statements, const QStringList& roles = {}) {
    if (!server().Unavailable().isEmpty())
      return server().Unavailable();
    static int made = 0;
    name_ = QStringLiteral("fixture%1").arg(++made);
    roles_ = roles;
    // One psql for them all: a start of psql costs more than most statements. Each statement still
    // begins as in a session of its own (DISCARD ALL drops a SET ROLE of the one before), and the
    // first that fails ends the run with its error.
    QStringList arguments{"-v", "ON_ERROR_STOP=1"};
    for (const QString& role : roles)
      arguments << "-c" << QStringLiteral("CREATE ROLE %1 LOGIN").arg(role);
    arguments << "-c" << QStringLiteral("CREATE DATABASE ") + name_ << "-c" << QStringLiteral("\\connect ") + name_;
    for (const QString& statement : statements)
      arguments << "-c" << statement << "-c" << "DISCARD ALL";
    if (!server().Psql(QStringLiteral("postgres"), arguments))
      return QStringLiteral("psql failed: ") + server().Error();
    return QString();
  }

  // The first value that psql answers to the statement, as text; empty when it fails.
  QString Value(const QString& statement) {
    if (!server().Psql(name_, {"-At", "-c", statement}))
      return QString();
    return server().Answer().section(QLatin1Char('\n'), 0, 0).trimmed();
  }
  // What psql says of a statement that fails; empty when it runs.
  QString Failure(const QString& statement) {
    if (server().Psql(name_, {"-v", "ON_ERROR_STOP=1", "-c", statement}))
      return QString();
    return server().Error().isEmpty() ? QStringLiteral("psql failed") : server().Error();
  }

  // The server's own folder, where the server may write, and a connection text that reaches the
  // database.
  QString Folder() const { return server().Folder(); }
  QString ConnectionText() const {
    return QStringLiteral("host=%1 port=%2 dbname=%3 user=%4")
        .arg(server().Folder())
        .arg(PostgresServer::Port())
        .arg(name_, server().User());
  }
  QString OdbcDriver() const { return server().OdbcDriver(); }
  // The settings of an ODBC data source on the database: through the server's Unix socket, or
  // through a loopback port (a LoopbackForwarder's) when one is given.
  QStringList DataSourceSettings(int loopbackPort = 0) const {
    return {loopbackPort ? QStringLiteral("Servername=127.0.0.1") : "Servername=" + server().Folder(),
            QStringLiteral("Port=%1").arg(loopbackPort ? loopbackPort : PostgresServer::Port()), "Database=" + name_,
            "Username=" + server().User()};
  }
  // The server's Unix socket, which a LoopbackForwarder forwards to.
  QByteArray Socket() const {
    return QFile::encodeName(QStringLiteral("%1/.s.PGSQL.%2").arg(server().Folder()).arg(PostgresServer::Port()));
  }

private:
  static PostgresServer& server() { return PostgresServer::Shared(); }

  QString name_;
  QStringList roles_;
};
