/*
 * Gives the desktop session a restart command each time Qt asks for the program's state;
 * registration works only after Init has found a QGuiApplication.
 */
#include "core/TRestartManager.h"

#include <QGuiApplication>
#include <QProcess>
#include <QSessionManager>

TRestartManager::~TRestartManager() { QObject::disconnect(connection); }

long TRestartManager::Init() {
  bBound = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
  return 0;
}

long TRestartManager::RegisterApplicationRestart(const QString& commandLine, unsigned) {
  if (!bBound)
    return -1;
  restartCommand = QStringList{QCoreApplication::applicationFilePath()} + QProcess::splitCommand(commandLine);
  // Dropping the earlier connection first means a second registration replaces the old handler
  // instead of adding one that still sets the old command.
  QObject::disconnect(connection);
  connection = QObject::connect(qGuiApp, &QGuiApplication::saveStateRequest, qGuiApp,
                                [command = restartCommand](QSessionManager& manager) {
                                  manager.setRestartCommand(command);
                                  manager.setRestartHint(QSessionManager::RestartIfRunning);
                                });
  return 0;
}
