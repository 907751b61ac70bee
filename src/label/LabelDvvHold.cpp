// The hold on a label's dynamic-value file: the lock beside it ("<name>.dvv.lock") that a print
// takes for its whole run and a save for its write, so that two programs never give out one
// counter value twice; what a print writes ahead of the labels it hands over; and a save that
// never takes a counter back (docs/counters.md, docs/job-files.md).
#include "label/TLabel.h"
#include "label/TLabelPrivate.h"

#include "core/RunLog.h"
#include "label/CounterLockWait.h"
#include "platform/FileReplace.h"
#include "platform/StopSignals.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QSysInfo>
#include <QThread>

namespace {

// How often a wait for another program's lock looks again.
constexpr int kLockPollMs = 100;

enum class Locking { Taken, HeldElsewhere, CannotLock, Stopped };

// A lock file that names no holder (a program died between making and writing it, or it is not
// one of ours) and is older than the few seconds such a write takes.
bool IsUnreadableAndOld(const QLockFile& lock, const QString& path) {
  qint64 pid = 0;
  QString host, program;
  if (lock.getLockInfo(&pid, &host, &program))
    return false;
  const QFileInfo info(path);
  return info.exists() && info.lastModified().msecsTo(QDateTime::currentDateTime()) > TLabel::kUnreadableLockStaleMs;
}

// The lock file and its holder in words: the program, its process, its computer and since when;
// for another computer's lock, how to clear it.
QString Holder(const QLockFile& lock, const QString& path) {
  qint64 pid = 0;
  QString host, program;
  const QString since = QFileInfo(path).lastModified().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
  if (!lock.getLockInfo(&pid, &host, &program))
    return QStringLiteral("%1 names no holder (made %2)").arg(path, since);
  QString holder = QStringLiteral("%1 is held by %2, process %3 on %4, since %5")
                       .arg(path, program.isEmpty() ? QStringLiteral("a program") : program, QString::number(pid),
                            host.isEmpty() ? QStringLiteral("this computer") : host, since);
  if (!host.isEmpty() && host != QSysInfo::machineHostName())
    holder += QStringLiteral("; this computer cannot tell whether that run still lives: when no program on %1 "
                             "prints the label, delete the lock file")
                  .arg(host);
  return holder;
}

// Takes the lock within wait; only a lock whose program has ended, or one that names no holder and
// is old, is stale: a run may print for longer than any age. With seen, a wait that lasts shows
// the user who holds the lock, and the user may stop it.
Locking TakeLock(QLockFile& lock, const QString& path, int waitMs, bool seen = false) {
  lock.setStaleLockTime(0);
  const QDeadlineTimer deadline(waitMs);
  std::unique_ptr<CounterLockWait> wait;
  while (!lock.tryLock(0)) {
    if (lock.error() != QLockFile::LockFailedError)
      return Locking::CannotLock;
    if (IsUnreadableAndOld(lock, path)) {
      lock.removeStaleLockFile();
      continue;
    }
    if (deadline.hasExpired() || StopSignals::Requested())
      return Locking::HeldElsewhere;
    if (seen && !wait)
      wait = CounterLockWait::Make(Holder(lock, path));
    if (wait && !wait->Waiting(waitMs - int(deadline.remainingTime()), waitMs))
      return Locking::Stopped;
    QThread::msleep(kLockPollMs);
  }
  return Locking::Taken;
}

// Why no lock can be made beside the file, in the system's words.
QString CannotLockReason(const QString& path) {
  QString reason;
  if (FileReplace::canCreate(path, &reason))
    reason = QStringLiteral("the lock file cannot be made");
  return QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), reason);
}

}  // namespace

LabelDynamicValues::DynamicHold LabelDynamicValues::HoldDynamicValues(int waitMs, QString* reason, bool seen) {
  TLabelPrivate* const d = &TLabelPrivate::of(*this);
  const QString path = GetDvvPath();
  if (d->DynamicValuesLock || path.isEmpty() || !d->keepsDynamicValues())
    return DynamicHold::Held;
  const QString lockPath = path + QStringLiteral(".lock");
  auto lock = std::make_unique<QLockFile>(lockPath);
  switch (TakeLock(*lock, lockPath, waitMs, seen)) {
    case Locking::Taken: break;
    case Locking::Stopped: return DynamicHold::Stopped;
    case Locking::HeldElsewhere: *reason = Holder(*lock, lockPath); return DynamicHold::HeldElsewhere;
    case Locking::CannotLock: *reason = CannotLockReason(lockPath); return DynamicHold::CannotKeep;
  }
  std::optional<QByteArray> text;
  QString error;
  if (!TLabelPrivate::readDynamicFile(path, text, &error)) {
    *reason = QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), error);
    return DynamicHold::CannotKeep;
  }
  d->DynamicValuesLock = std::move(lock);
  d->DynamicValuesBeforeRun = text;
  d->bDynamicValuesReserved = false;
  // Another program's run may have printed since this label read the file.
  if (text && *text != d->DynamicValuesSeen)
    d->takeNewerDynamicText(*text);
  return DynamicHold::Held;
}

void LabelDynamicValues::ReleaseDynamicValues() {
  TLabelPrivate* const d = &TLabelPrivate::of(*this);
  d->DynamicValuesLock.reset();
  d->bDynamicValuesReserved = false;
  d->DynamicValuesBeforeRun.reset();
}

bool LabelDynamicValues::ReserveDynamicValues(const std::vector<const TPromptVar*>& standIns, QString* error) {
  TLabelPrivate* const d = &TLabelPrivate::of(*this);
  if (!d->DynamicValuesLock)
    return true;
  if (!d->writeDynamicText(d->dynamicText(standIns), error)) {
    *error = QStringLiteral("%1: %2").arg(QFileInfo(GetDvvPath()).fileName(), *error);
    return false;
  }
  d->bDynamicValuesReserved = true;
  return true;
}

bool LabelDynamicValues::WriteDynamicValues(QString* error) {
  TLabelPrivate* const d = &TLabelPrivate::of(*this);
  return d->writeDynamicText(d->dynamicText(), error);
}

void LabelDynamicValues::TakeBackDynamicValues() {
  TLabelPrivate* const d = &TLabelPrivate::of(*this);
  if (!d->bDynamicValuesReserved)
    return;
  d->bDynamicValuesReserved = false;
  QString error;
  if (!d->writeDynamicText(d->DynamicValuesBeforeRun.value_or(QByteArray()), &error))
    WriteLog(".%s cannot be put back: %s\r\n", GetDvvPath().toUtf8().constData(), error.toUtf8().constData());
}

void LabelDynamicValues::SaveDynamicValues() {
  TLabelPrivate* const d = &TLabelPrivate::of(*this);
  const QString path = GetDvvPath();
  // A run of this label holds the file and writes it at its end.
  if (path.isEmpty() || d->DynamicValuesLock || (!d->keepsDynamicValues() && !QFileInfo::exists(path)))
    return;
  const QString lockPath = path + QStringLiteral(".lock");
  QLockFile lock(lockPath);
  if (TakeLock(lock, lockPath, kSaveWaitMs) != Locking::Taken) {
    // The run that holds it writes the file at its end; this label takes its values at its next print.
    WriteLog(".%s is left to the print that holds it\r\n", path.toUtf8().constData());
    return;
  }
  std::optional<QByteArray> text;
  QString error;
  if (!TLabelPrivate::readDynamicFile(path, text, &error)) {
    WriteLog(".%s cannot be read: %s\r\n", path.toUtf8().constData(), error.toUtf8().constData());
    return;
  }
  if (text && *text != d->DynamicValuesSeen)
    d->takeNewerDynamicText(*text);
  if (!d->writeDynamicText(d->dynamicText(), &error))
    WriteLog(".%s cannot be written: %s\r\n", path.toUtf8().constData(), error.toUtf8().constData());
}
