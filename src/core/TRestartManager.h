#pragma once
// Restart after a crash or a log-out: the desktop session manager, reached through Qt's session
// management, is asked to start the program again with the given command line.

#include <QMetaObject>
#include <QString>
#include <QStringList>

class TRestartManager {
public:
  TRestartManager() = default;
  TRestartManager(const TRestartManager&) = delete;
  TRestartManager& operator=(const TRestartManager&) = delete;
  ~TRestartManager();

  // Binds the session manager when the program runs with a graphical application object. Always 0.
  long Init();
  bool IsBound() const { return bBound; }
  // Registers the arguments (separated by blanks, quotes group) for the restart; 0 when registered,
  // -1 when unbound.
  long RegisterApplicationRestart(const QString& commandLine, unsigned flags);
  // The restart command last registered (the program followed by its arguments).
  const QStringList& RestartCommand() const { return restartCommand; }

private:
  bool bBound = false;
  QStringList restartCommand;
  QMetaObject::Connection connection;
};
