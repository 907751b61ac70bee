#pragma once
// The program itself started as a user starts it, for its exit status and what it writes.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct ProgramRun {
  int status = -1;  // -1 when it crashed or did not end within two minutes
  QString out;
  QString err;
};

// Runs the program file (a copy of the program elsewhere, say) with the arguments in the folder (the
// current one when empty), with the environment variables of extra added to this process's and
// those named in removed taken away.
inline ProgramRun RunProgramFile(const QString& file, const QStringList& arguments, const QProcessEnvironment& extra = {},
                                 const QString& folder = QString(), const QStringList& removed = {}) {
  QProcess program;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const QString& key : extra.keys())
    environment.insert(key, extra.value(key));
  for (const QString& key : removed)
    environment.remove(key);
  program.setProcessEnvironment(environment);
  program.setWorkingDirectory(folder);
  program.start(file, arguments);
  ProgramRun run;
  if (!program.waitForFinished(120000))
    return run;
  run.status = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
  run.out = QString::fromLocal8Bit(program.readAllStandardOutput());
  run.err = QString::fromLocal8Bit(program.readAllStandardError());
  return run;
}

// Runs the program as RunProgramFile does.
inline ProgramRun RunProgram(const QStringList& arguments, const QProcessEnvironment& extra = {},
                             const QString& folder = QString(), const QStringList& removed = {}) {
  return RunProgramFile(QStringLiteral(TANDREL_PROGRAM_PATH), arguments, extra, folder, removed);
}
