#pragma once
// Runs a job file in the macro language without a window, as the program's job-file run will: a
// LABEL line opens the label through the application's LabelOpenEx, every other line goes to that
// label document's ExecuteMacro (SET, PRINTER, PORT, PRINT, the session lines, ...). The run stops
// at the first line that fails. Empty lines are skipped.

#include "core/MacroParser.h"
#include "storage/voraAppServices.h"
#include "storage/voraDocument.h"

#include <QFile>
#include <QString>
#include <QStringList>

struct JobFileRun {
  // The line that failed (1-based) and its text; 0 when every line ran.
  int failedLine = 0;
  QString failedText;
  // The document of the last LABEL line.
  voraDocument* document = nullptr;
  bool Succeeded() const { return failedLine == 0; }
};

inline JobFileRun RunJobFile(const QString& path) {
  JobFileRun run;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    run.failedLine = -1;
    run.failedText = QStringLiteral("cannot read ") + path;
    return run;
  }
  const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
  for (int i = 0; i < lines.size(); ++i) {
    const QString line = lines[i].trimmed();
    if (line.isEmpty())
      continue;
    const TParseResult parsed = Parse(line);
    const bool ok = parsed.Code == TParseResult::kLabel
                        ? (run.document = AppServices().LabelOpenEx(QString::fromLocal8Bit(parsed.Text))) != nullptr
                        : run.document && run.document->ExecuteMacro(line);
    if (!ok) {
      run.failedLine = i + 1;
      run.failedText = line;
      return run;
    }
  }
  return run;
}
