#include "core/TMailer.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

constexpr long kSuccess = 0;
constexpr long kFailure = 2;
constexpr qsizetype kMaxNames = 1023;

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

bool TMailer::IsMAPIAvailable() { return !QStandardPaths::findExecutable("xdg-email").isEmpty(); }

QString TMailer::DocumentNames(const QString& paths) {
  QString names;
  for (const QString& path : splitPaths(paths)) {
    const QString entry = QFileInfo(path).fileName().left(260) + ";";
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
  return QProcess::startDetached(program, lastArguments) ? kSuccess : kFailure;
}
