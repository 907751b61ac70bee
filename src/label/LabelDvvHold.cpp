// The hold on a label's dynamic-value file: the lock beside it ("<name>.dvv.lock") that a print
// takes for its whole run and a save for its write, so that two programs never give out one
// counter value twice; what a print writes ahead of the labels it hands over; and a save that
// never takes a counter back (docs/counters.md, docs/job-files.md).
#include "label/TLabel.h"
#include "label/TLabelPrivate.h"

#include "core/RunLog.h"
#include "label/CounterLockWait.h"
#include "platform/LockFile.h"
#include "platform/SideFile.h"
#include "platform/StandardError.h"
#include "platform/StopSignals.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QSysInfo>
#include <QThread>

#include <unistd.h>

namespace {

// How often a wait for another program's lock looks again.
constexpr int kLockPollMs = 100;

enum class Locking { Taken, HeldElsewhere, CannotLock, Stopped };

// A lock file that names no holder (a program died between making and writing it, or it is not
// one of ours) and is older than the few seconds such a write takes.
bool IsUnreadableAndOld(const LockFile::Holder& holder) {
  return !holder.named && holder.made.msecsTo(QDateTime::currentDateTime()) > TLabel::kUnreadableLockStaleMs;
}

// Why the run that made a lock has ended, or nothing while it may live: only a lock of this
// computer whose run has ended (LockFile::hasEnded), or one that names no holder and is old, is
// stale; a run may print for longer than any age.
std::optional<QString> WhyEnded(const LockFile::Holder& holder) {
  if (IsUnreadableAndOld(holder))
    return QStringLiteral("it names no holder");
  if (!LockFile::hasEnded(holder))
    return std::nullopt;
  if (LockFile::placeOf(holder) == LockFile::Place::EarlierStart)
    return QStringLiteral("process %1 ran before this computer started again").arg(holder.pid);
  return QStringLiteral("process %1 has ended").arg(holder.pid);
}

// The lock file and its holder in words: the program, its process, its computer and since when;
// the account the file belongs to when it is not this one's; for another computer's lock, how to
// clear it.
QString Holder(const std::optional<LockFile::Holder>& holder, const QString& path) {
  if (!holder)
    return QStringLiteral("%1 is held by another program").arg(path);
  const QString since = holder->made.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
  const QString owner = holder->owner == ::geteuid()
                            ? QString()
                            : QStringLiteral(", a file of the account %1").arg(SideFile::accountName(holder->owner));
  if (!holder->named)
    return QStringLiteral("%1 names no holder (made %2%3)").arg(path, since, owner);
  QString text = QStringLiteral("%1 is held by %2, process %3 on %4, since %5%6")
                     .arg(path, holder->program.isEmpty() ? QStringLiteral("a program") : holder->program,
                          QString::number(holder->pid),
                          holder->host.isEmpty() ? QStringLiteral("this computer") : holder->host, since, owner);
  if (LockFile::placeOf(*holder) != LockFile::Place::Elsewhere)
    return text;
  // A clone that kept this computer's name: its machine or boot id tells it apart.
  if (holder->host == QSysInfo::machineHostName())
    return text + QStringLiteral("; that is another computer with the same name as this one (its machine or boot id is "
                                 "not this computer's), and this computer cannot tell whether that run still lives: when "
                                 "no program on the other computer named %1 prints the label, delete the lock file")
                      .arg(holder->host);
  return text + QStringLiteral("; this computer cannot tell whether that run still lives: when no program on %1 "
                               "prints the label, delete the lock file")
                    .arg(holder->host);
}

QString Named(const QString& path, const QString& reason) {
  return QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), reason);
}

// Takes the lock within the wait, and says why not in reason. The wait is asked for (readWait) when
// the lock is first found held: a lock taken at once needs none. A stale lock is removed and the
// lock taken at once, and takenOver then says whose it was and why it ended; one that stays
// (another account's in a shared folder) is waited for as any other, and what stands at the name
// but a regular file is refused. With seen, a wait that lasts shows the user who holds the lock,
// and the user may stop it.
Locking TakeLock(LockFile& lock, const QString& path, const std::function<int()>& readWait, QString* reason,
                 QString* takenOver, bool seen = false) {
  int waitMs = 0;
  std::optional<QDeadlineTimer> deadline;
  std::unique_ptr<CounterLockWait> wait;
  for (;;) {
    QString error;
    switch (lock.tryLock(&error)) {
      case LockFile::Attempt::Taken: return Locking::Taken;
      case LockFile::Attempt::Failed: *reason = Named(path, error); return Locking::CannotLock;
      case LockFile::Attempt::Held: break;
    }
    if (!deadline) {
      waitMs = readWait();
      deadline = QDeadlineTimer(waitMs);
    }
    std::optional<LockFile::Holder> holder;
    if (!LockFile::readHolder(path, holder, &error)) {
      *reason = Named(path, error);
      return Locking::CannotLock;
    }
    const std::optional<QString> ended = holder ? WhyEnded(*holder) : std::nullopt;
    if (ended && LockFile::removeStale(path, *holder)) {
      *takenOver = QStringLiteral("%1 (%2)").arg(Holder(holder, path), *ended);
      continue;
    }
    if (deadline->hasExpired() || StopSignals::Requested()) {
      *reason = Holder(holder, path);
      return Locking::HeldElsewhere;
    }
    if (!holder)
      continue;
    if (seen && !wait)
      wait = CounterLockWait::Make(Holder(holder, path));
    if (wait && !wait->Waiting(waitMs - int(deadline->remainingTime()), waitMs))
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

}  // namespace

LabelDynamicValues::DynamicHold LabelDynamicValues::HoldDynamicValues(const std::function<int()>& readWait, QString* reason,
                                                                     bool seen) {
  TLabelPrivate* const d = &TLabelPrivate::of(*this);
  const QString path = GetDvvPath();
  if (d->DynamicValuesLock || path.isEmpty() || !d->keepsDynamicValues())
    return DynamicHold::Held;
  const QString lockPath = path + QStringLiteral(".lock");
  auto lock = std::make_unique<LockFile>(lockPath);
  QString takenOver;
  switch (TakeLock(*lock, lockPath, readWait, reason, &takenOver, seen)) {
    case Locking::Taken: break;
    case Locking::Stopped: return DynamicHold::Stopped;
    case Locking::HeldElsewhere: return DynamicHold::HeldElsewhere;
    case Locking::CannotLock: return DynamicHold::CannotKeep;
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
  // A job's print leaves the hold to the job's end.
  if (d->bDynamicValuesHeldForJob)
    return;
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
  if (d->bDynamicValuesHeldForJob && d->DynamicValuesLock && d->bDynamicValuesReserved) {
    // The file keeps the positions written ahead to the job's end; a print of the job that fails
    // puts back these values.
    d->DynamicValuesBeforeRun = d->dynamicText();
    d->noteDynamicNames();
    return true;
  }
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

void LabelDynamicValues::KeepHoldForJob() { TLabelPrivate::of(*this).bDynamicValuesHeldForJob = true; }

bool LabelDynamicValues::EndJobHold(QString* error) {
  TLabelPrivate* const d = &TLabelPrivate::of(*this);
  const bool held = d->bDynamicValuesHeldForJob;
  d->bDynamicValuesHeldForJob = false;
  d->JobStopStates.clear();
  d->nJobLabelsLeft = -1;
  bool written = true;
  if (held && d->DynamicValuesLock && d->bDynamicValuesReserved) {
    written = d->writeDynamicText(d->dynamicText(), error);
    if (!written)
      *error = QStringLiteral("%1: %2").arg(QFileInfo(GetDvvPath()).fileName(), *error);
  }
  ReleaseDynamicValues();
  return written;
}

void LabelDynamicValues::NoteJobStop(const QByteArray& states, int labelsLeft) {
  TLabelPrivate* const d = &TLabelPrivate::of(*this);
  d->JobStopStates = states;
  d->nJobLabelsLeft = labelsLeft;
}

int LabelDynamicValues::ReservedLabelsLeft(const QByteArray& states) const {
  const TLabelPrivate* const d = &TLabelPrivate::of(*this);
  const bool goesOn = d->bDynamicValuesHeldForJob && d->DynamicValuesLock && d->bDynamicValuesReserved;
  return goesOn && states == d->JobStopStates ? d->nJobLabelsLeft : -1;
}

void LabelDynamicValues::SaveDynamicValues() {
  TLabelPrivate* const d = &TLabelPrivate::of(*this);
  const QString path = GetDvvPath();
  // A run of this label holds the file and writes it at its end.
  if (path.isEmpty() || d->DynamicValuesLock || (!d->keepsDynamicValues() && !QFileInfo::exists(path)))
    return;
  const QString lockPath = path + QStringLiteral(".lock");
  LockFile lock(lockPath);
  QString error, takenOver;
  switch (TakeLock(lock, lockPath, [] { return LabelDynamicValues::kSaveWaitMs; }, &error, &takenOver)) {
    case Locking::Taken: break;
    case Locking::CannotLock:
      WriteLog(".%s cannot be written: %s\r\n", path.toUtf8().constData(), error.toUtf8().constData());
      return;
    default:
      // The run that holds it writes the file at its end; this label takes its values at its next print.
      WriteLog(".%s is left to the print that holds it\r\n", path.toUtf8().constData());
      return;
  }
  std::optional<QByteArray> text;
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
