#pragma once
// The label's dynamic-value file (LabelDvvFile.cpp) and the hold a print or a save takes on it
// (LabelDvvHold.cpp). The label is built on this part, which keeps no state of its own.

#include <QString>

#include <functional>
#include <vector>

class TPromptVar;

class LabelDynamicValues {
public:
  // The file beside the label's document ("<name>.dvv"; empty without a document path) that keeps
  // the last values of prompted variables with a dynamic default and the rollover state of
  // counters. Saving and loading the label write and read it, nothing else: a copy, an export or a
  // paste leaves it alone. Saving without any such variable removes the file; a missing or foreign
  // file changes nothing.
  QString GetDvvPath() const;
  // The label's save writes the file under the lock a print takes (below), after reading it
  // again: where another program wrote it since this label last read or wrote it (a cron job
  // printing while the label is open), its lines stand for the variables this label did not change
  // since, and a counter never goes back behind the position the file holds. While a run of this
  // label holds the file, or another program's run holds it for longer than kSaveWaitMs, the save
  // leaves the file to that run, which writes it at its end.
  static constexpr int kSaveWaitMs = 2000;
  void SaveDynamicValues();
  void LoadDynamicValues();
  // A print run holds the dynamic values from its start, where it reads them, to its end, where it
  // writes them, so that two programs printing the label never give out one value twice: the hold
  // is a lock file beside the file ("<name>.dvv.lock"). While another program holds them, Hold waits
  // up to the wait readWait gives (the machine's "CounterLockWait" for a print; asked for only when
  // the lock is found held) and then answers HeldElsewhere,
  // with the lock file and its holder in reason; once it holds them it reads the file again when
  // another program wrote it since this label last read or wrote it, as a save does. A label
  // without a path or without a variable the file keeps holds nothing and answers Held. A folder
  // where no lock can be made or a file that cannot be read answers CannotKeep with the file's name
  // and the system's reason: a print would give out values it cannot keep. An empty or unreadable
  // lock older than kUnreadableLockStaleMs is one a program left between making and writing it: it
  // is taken over. The label lets go of its hold when it is destroyed. With seen, a wait for
  // another program shows the user who holds the file (CounterLockWait), and the user stopping it
  // answers Stopped.
  enum class DynamicHold { Held, HeldElsewhere, CannotKeep, Stopped };
  static constexpr int kUnreadableLockStaleMs = 5000;
  DynamicHold HoldDynamicValues(const std::function<int()>& readWait, QString* reason, bool seen = false);
  void ReleaseDynamicValues();
  // While it holds them, a run writes the values it is about to hand to the printer before it
  // hands them over: the label's own variables, with the stand-ins' value lines (prompted variables
  // of the same names, stepped ahead) in place of theirs, so that a run that dies leaves a gap and
  // never a value that the next run gives out again. WriteDynamicValues writes the label's own
  // values (the run's end); TakeBackDynamicValues puts back the file as the hold found it, for a
  // run that printed nothing after all. Reserve answers false with the file's name and the system's
  // reason when the file cannot be written; the old file stays.
  bool ReserveDynamicValues(const std::vector<const TPromptVar*>& standIns, QString* error);
  bool WriteDynamicValues(QString* error);
  void TakeBackDynamicValues();
  // A job file keeps the hold of its prints from its first print to its end, as one long print
  // does (KeepHoldForJob, then EndJobHold): a print of the job that ends keeps the hold and writes
  // nothing (WriteDynamicValues notes the values it reached), so that the file keeps the positions
  // written ahead. NoteJobStop keeps the counters' states where the print stopped (the caller's own
  // text) and the labels beyond them that those positions cover; ReservedLabelsLeft gives those
  // labels to the next print of the job when its counters start at the same states, else -1, and
  // that print writes ahead again only once they are used up. A print of the job that fails puts
  // back the values the print before it reached. EndJobHold writes the values the last print reached
  // and lets go; false with the file's name and the reason when the file cannot be written (it
  // then keeps the positions written ahead, and the next run leaves a gap).
  void KeepHoldForJob();
  bool EndJobHold(QString* error);
  void NoteJobStop(const QByteArray& states, int labelsLeft);
  int ReservedLabelsLeft(const QByteArray& states) const;

protected:
  LabelDynamicValues() = default;
  ~LabelDynamicValues() = default;
};
