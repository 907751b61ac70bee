/*
 * Runs one xdg-email process for each request and holds it in a list until it ends. SendDocuments
 * turns the path list into --attach pairs, starts the process and returns at once. The outcome
 * arrives later as a signal of the process, whose handler reports a failure and lets Ended drop
 * the run.
 */
#include "core/TMailer.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>

namespace {

constexpr long kSuccess = 0;
constexpr long kFailure = 2;
constexpr qsizetype kMaxNames = 1023;
// What of xdg-email's error output is kept for the report.
constexpr qsizetype kMaxReason = 4096;

// Only leading blanks go, and a part of blanks alone is dropped: "a.txt; b.txt; " gives "a.txt"
// and "b.txt".
QStringList splitPaths(const QString& paths) {
  QStringList parts;
  for (const QString& part : paths.split(QRegularExpression("[;\n]"), Qt::SkipEmptyParts)) {
    qsizetype start = 0;
    while (start < part.size() && part[start] == ' ')
      ++start;
    if (start < part.size())
      parts << part.mid(start);
  }
  return parts;
}

}  // namespace

TMailer::TMailer() : program(QStandardPaths::findExecutable("xdg-email")) {
  if (program.isEmpty())
    throw TMailerUnavailable("xdg-email is not installed; documents cannot be sent by mail.");
}

// A run still going is stopped without a word: its mail program, if it started one, stays open.
TMailer::~TMailer() {
  for (const auto& process : running) {
    // Must come before the wait, which could otherwise emit finished and let Ended erase from the
    // list this loop walks.
    QObject::disconnect(process.get(), nullptr, nullptr, nullptr);
    process->kill();
    process->waitForFinished(1000);
  }
}

bool TMailer::IsMAPIAvailable() { return !QStandardPaths::findExecutable("xdg-email").isEmpty(); }

QString TMailer::DocumentNames(const QString& paths) {
  QString names;
  for (const QString& path : splitPaths(paths)) {
    const QString entry = QFileInfo(path).fileName().left(260) + ";";
    // A name goes in whole or ends the list, even if a shorter one after it would still fit.
    if (names.size() + entry.size() > kMaxNames)
      break;
    names += entry;
  }
  return names;
}

long TMailer::SendDocuments(HWND, const QString& paths, const QString*, unsigned) {
  lastArguments.clear();
  for (const QString& path : splitPaths(paths))
    lastArguments << "--attach" << path;
  if (lastArguments.isEmpty())
    return kFailure;
  auto process = std::make_unique<QProcess>();
  QProcess* run = process.get();
  run->setStandardOutputFile(QProcess::nullDevice());
  // A mail program that stays open may write without end: only the start is kept.
  auto reason = std::make_shared<QByteArray>();
  QObject::connect(run, &QProcess::readyReadStandardError, run, [run, reason] {
    const QByteArray more = run->readAllStandardError();
    // The output is read even when the limit is reached, so it does not pile up in the process
    // object.
    reason->append(more.left(kMaxReason - reason->size()));
  });
  QObject::connect(run, &QProcess::finished, run, [this, run, reason](int code, QProcess::ExitStatus status) {
    const bool succeeded = status == QProcess::NormalExit && code == 0;
    if (!succeeded && failed)
      failed(QString::fromLocal8Bit(*reason).trimmed());
    Ended(run);
  });
  QObject::connect(run, &QProcess::errorOccurred, run, [this, run](QProcess::ProcessError error) {
    // A crash also emits finished, which reports it; only a failed start has no finished signal.
    if (error != QProcess::FailedToStart)
      return;
    if (failed)
      failed(run->errorString());
    Ended(run);
  });
  // Listed before the start, because a start that fails at once may call Ended from within
  // start().
  running.push_back(std::move(process));
  run->start(program, lastArguments);
  return kSuccess;
}

// The run is let go once its signal has been handled.
void TMailer::Ended(QProcess* process) {
  const auto it = std::find_if(running.begin(), running.end(), [process](const auto& p) { return p.get() == process; });
  if (it == running.end())
    return;
  // Ended runs inside a signal of this very process, so deletion waits for the event loop.
  it->release()->deleteLater();
  running.erase(it);
}
