// The hold on a label's dynamic-value file: the lock beside it ("<name>.dvv.lock") that a print
// takes for its whole run and a save for its write, so that two programs never give out one
// counter value twice; what a print writes ahead of the labels it hands over; and a save that
// never takes a counter back (docs/counters.md, docs/job-files.md).
#include "label/TLabel.h"
#include "label/TLabelPrivate.h"

#include "core/RunLog.h"
#include "label/CounterLockWait.h"
#include "platform/FileReplace.h"
#include "platform/ReadAtMost.h"
#include "platform/StandardError.h"
#include "platform/StopSignals.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <optional>

namespace {

// How often a wait for another program's lock looks again.
constexpr int kLockPollMs = 100;
// A lock file holds five short lines: anything larger is not one of ours.
constexpr qint64 kLargestLockFile = 4096;

enum class Locking { Taken, HeldElsewhere, CannotLock, Stopped };

// Who made a lock file, as the lock writes it: process, program and host name, then (since Qt 5.10)
// the computer's machine id and the id of its boot.
struct LockMaker {
  qint64 pid = 0;
  QString program, host;
  QByteArray machineId, bootId;
};

std::optional<LockMaker> ReadLockMaker(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return std::nullopt;
  const QList<QByteArray> lines = ReadAtMost(file, kLargestLockFile).split('\n');
  LockMaker maker;
  bool ok = false;
  maker.pid = lines.value(0).toLongLong(&ok);
  if (!ok || maker.pid <= 0)
    return std::nullopt;
  maker.program = QString::fromUtf8(lines.value(1));
  maker.host = QString::fromUtf8(lines.value(2));
  maker.machineId = lines.value(3);
  maker.bootId = lines.value(4);
  return maker;
}

// The moment this computer started, from the seconds it has been up.
QDateTime BootTime() {
  QFile uptime(QStringLiteral("/proc/uptime"));
  if (!uptime.open(QIODevice::ReadOnly))
    return {};
  bool ok = false;
  const double seconds = ReadAtMost(uptime, 64).split(' ').value(0).toDouble(&ok);
  return ok ? QDateTime::currentDateTime().addMSecs(-qint64(seconds * 1000)) : QDateTime();
}

// Where the run that made a lock ran: in this start of this computer; in an earlier start of it
// (another boot id, and the lock is older than this start); or elsewhere. A lock is this
// computer's only when its host name and its machine id (where it names them) are this
// computer's: computers cloned from one image share the machine id, and may share the host name
// too, but not the boot id.
enum class LockPlace { ThisStart, EarlierStart, Elsewhere };

LockPlace PlaceOf(const LockMaker& maker, const QString& path) {
  const bool thisComputer = (maker.host.isEmpty() || maker.host == QSysInfo::machineHostName()) &&
                            (maker.machineId.isEmpty() || maker.machineId == QSysInfo::machineUniqueId());
  if (!thisComputer)
    return LockPlace::Elsewhere;
  if (maker.bootId.isEmpty() || maker.bootId == QSysInfo::bootUniqueId())
    return LockPlace::ThisStart;
  return QFileInfo(path).lastModified() < BootTime() ? LockPlace::EarlierStart : LockPlace::Elsewhere;
}

// The process of a lock on this computer still runs the program that made the lock.
bool StillRuns(const LockMaker& maker) {
  if (::kill(pid_t(maker.pid), 0) != 0 && errno != EPERM)
    return false;
  const QString program = QFileInfo(QStringLiteral("/proc/%1/exe").arg(maker.pid)).symLinkTarget();
  return maker.program.isEmpty() || program.isEmpty() || QFileInfo(program).fileName() == maker.program;
}

// Why the run that made a lock has ended, or nothing while it may live. Only a lock of this
// computer can be checked: it was made before this computer last started, or its process has
// ended. A lock that names no holder (a program died between making and writing it, or it is not
// one of ours) has ended once older than the few seconds such a write takes: a run may print for
// longer than any age.
std::optional<QString> WhyEnded(const QString& path) {
  const QFileInfo info(path);
  const std::optional<LockMaker> maker = ReadLockMaker(path);
  if (!maker) {
    if (info.exists() && info.lastModified().msecsTo(QDateTime::currentDateTime()) > TLabel::kUnreadableLockStaleMs)
      return QStringLiteral("it names no holder");
    return std::nullopt;
  }
  switch (PlaceOf(*maker, path)) {
    case LockPlace::Elsewhere: return std::nullopt;
    case LockPlace::EarlierStart: return QStringLiteral("process %1 ran before this computer started again").arg(maker->pid);
    case LockPlace::ThisStart: break;
  }
  if (!StillRuns(*maker))
    return QStringLiteral("process %1 has ended").arg(maker->pid);
  return std::nullopt;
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
  const std::optional<LockMaker> maker = ReadLockMaker(path);
  if (maker && PlaceOf(*maker, path) == LockPlace::Elsewhere)
    holder += QStringLiteral("; this computer cannot tell whether that run still lives: when no program on %1 "
                             "prints the label, delete the lock file")
                  .arg(host);
  return holder;
}

// Takes the lock within wait. Only a lock whose run has ended (WhyEnded) is taken over, and
// takenOver then says whose it was and why. Qt's own test of a lock takes that of a computer cloned
// with this machine id for one of an earlier start here: it removes a lock only while it holds the
// lock's remover guard ("<lock>.rmlock"), so this run holds that guard while it looks. With seen,
// a wait that lasts shows the user who holds the lock, and the user may stop it.
Locking TakeLock(QLockFile& lock, const QString& path, int waitMs, QString* takenOver, bool seen = false) {
  lock.setStaleLockTime(0);
  const QDeadlineTimer deadline(waitMs);
  std::unique_ptr<CounterLockWait> wait;
  for (;;) {
    QLockFile guard(path + QStringLiteral(".rmlock"));
    const bool guarded = guard.tryLock(0);
    if (guarded || guard.error() != QLockFile::LockFailedError) {
      const std::optional<QString> ended = guarded ? WhyEnded(path) : std::nullopt;
      const QString holder = ended ? Holder(lock, path) : QString();
      if (ended && lock.removeStaleLockFile())
        *takenOver = QStringLiteral("%1 (%2)").arg(holder, *ended);
      if (lock.tryLock(0))
        return Locking::Taken;
      if (lock.error() != QLockFile::LockFailedError)
        return Locking::CannotLock;
    }
    if (deadline.hasExpired() || StopSignals::Requested())
      return Locking::HeldElsewhere;
    if (seen && !wait)
      wait = CounterLockWait::Make(Holder(lock, path));
    if (wait && !wait->Waiting(waitMs - int(deadline.remainingTime()), waitMs))
      return Locking::Stopped;
    QThread::msleep(kLockPollMs);
  }
}

// A lock taken over from a run that ended: on standard error and in the run log, whose it was and
// where each kept counter goes on, past the values that run set aside and never printed.
void TellTakenOver(const QString& takenOver, const QString& positions) {
  const QString text = QStringLiteral("the lock of a run that ended was taken over: %1. The values that run set aside "
                                      "beyond the labels it printed are skipped%2")
                           .arg(takenOver, positions.isEmpty() ? QString() : QStringLiteral("; ") + positions);
  TellStandardError(text);
  WriteLog(".%s\r\n", text.toUtf8().constData());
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
  QString takenOver;
  switch (TakeLock(*lock, lockPath, waitMs, &takenOver, seen)) {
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
  if (const QString undecided = text ? d->undecidedCounters(*text) : QString(); !undecided.isEmpty()) {
    if (!takenOver.isEmpty())
      TellTakenOver(takenOver, QString());
    *reason = QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), undecided);
    return DynamicHold::CannotKeep;
  }
  d->DynamicValuesLock = std::move(lock);
  d->DynamicValuesBeforeRun = text;
  d->bDynamicValuesReserved = false;
  // Another program's run may have printed since this label read the file.
  if (text && *text != d->DynamicValuesSeen)
    d->takeNewerDynamicText(*text);
  if (!takenOver.isEmpty())
    TellTakenOver(takenOver, d->keptCounterPositions());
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
  d->noteDynamicNames();
  d->bDynamicValuesReserved = true;
  return true;
}

bool LabelDynamicValues::WriteDynamicValues(QString* error) {
  TLabelPrivate* const d = &TLabelPrivate::of(*this);
  if (!d->writeDynamicText(d->dynamicText(), error))
    return false;
  d->noteDynamicNames();
  return true;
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
  QString takenOver;
  if (TakeLock(lock, lockPath, kSaveWaitMs, &takenOver) != Locking::Taken) {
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
  if (const QString undecided = text ? d->undecidedCounters(*text) : QString(); !undecided.isEmpty()) {
    if (!takenOver.isEmpty())
      TellTakenOver(takenOver, QString());
    // The next print refuses and says why.
    WriteLog(".%s is left as it is: %s\r\n", path.toUtf8().constData(), undecided.toUtf8().constData());
    return;
  }
  if (text && *text != d->DynamicValuesSeen)
    d->takeNewerDynamicText(*text);
  if (!takenOver.isEmpty())
    TellTakenOver(takenOver, d->keptCounterPositions());
  if (d->writeDynamicText(d->dynamicText(), &error))
    d->noteDynamicNames();
  else
    WriteLog(".%s cannot be written: %s\r\n", path.toUtf8().constData(), error.toUtf8().constData());
}
