#pragma once
// voraClient: the print client of the designer's main window, as far as printing without a dialog
// goes. AutoPrint prints one job of a label document (quantity, skip, copies, label sets, an output
// port, options); StartPrint, PrintOne and EndPrint run a session that gathers many small print
// requests into full pages of one spooler job: nothing reaches the printer until a page is full.
//
// Quantities: -1 prints without limit, -2 takes the quantity from the label's quantity variable,
// 1 or more prints that many labels, anything else prints nothing.
//
// The port text is comma-separated fields, each possibly in double quotes: the first is the output
// port or file; a later field "APPEND" appends each label set's output to that file (the job is
// printed into a temporary file first). The option text holds "Key=Value" lines: "RecallPrinting",
// "StoreLocation", "NormalPrinting", "WriteRFID" and "PurePrint". Store and recall are not available
// for labels, so a recall print prints nothing.
//
// While a job prints and from StartPrint to EndPrint the application is busy (its busy counter is
// raised): it cannot close and its file commands are disabled.
//
// After an automatic print the labels printed are booked on the label's stock (TLabel::
// BookPrintedOnStock).
//
// Failures: AutoPrint catches the print's failures (it stops at the failing label set) and returns
// normally; the label's printer keeps the error. StartPrint, PrintOne and EndPrint raise TXOwl with
// kPrintAborted or kPrintFailed. EndPrint closes the session also when its last page fails.

#include "core/TPrintType.h"
#include "core/TProdInfo.h"

#include <QString>

#include <memory>
#include <optional>

class APXPrintOut;
class TDocument;
class TLabel;
class TVoraPrintDC;
class DevMode;

// The spooler name of the next print job; used once, then cleared.
extern QString PrintJobName;

class voraClient {
public:
  static constexpr int kPrintAborted = 6515;
  static constexpr int kPrintFailed = 32742;
  // Each append copies this many bytes at a time.
  static constexpr int kAppendChunk = 1024;

  voraClient();
  ~voraClient();
  voraClient(const voraClient&) = delete;
  voraClient& operator=(const voraClient&) = delete;

  // The auto-preview data file makes every automatic print a run without printed output.
  void AutoPrint(int quantity, int skip, int copies, int labelSets, const QString* port, TPrintType type,
                 TDocument* doc, const QString& options);

  // The next AutoPrint keeps the values the variables reach (the label's updates stay stopped);
  // a one-shot request.
  void SetStopUpdates(bool stop) { bStopUpdates = stop; }

  void StartPrint(const QString* port, TPrintType type, TDocument* doc);
  void PrintOne(int quantity, int skip);
  void EndPrint(bool flag);
  bool IsSessionOpen() const { return SessionJobPrintOut && SessionLabel; }
  // The label of the open session; none without one.
  TLabel* GetJobLabel() const { return SessionLabel; }

private:
  struct PortText {
    QString output;
    bool append = false;
  };
  static PortText ParsePort(const QString* port);
  // The kind of quantity of a requested quantity; false for one that prints nothing.
  static bool TakeQuantityKind(TProdInfo& job, int quantity);
  static QString TakeJobName(const TLabel& label);
  static void AppendFile(const QString& from, const QString& to);
  // Prints one job (type 1) or runs its pages without output (type 7) into output (empty: the
  // printer's own port). Raises TXOwl on abort or failure.
  void printJob(TLabel& label, TProdInfo& job, TPrintType type, const QString& output);
  void printSessionPages();
  void raiseOnFailure(bool printed) const;
  void closeSession();

  bool bStopUpdates = false;
  TProdInfo SessionInfo;
  bool bSessionFirst = true;
  std::unique_ptr<APXPrintOut> SessionJobPrintOut;
  std::unique_ptr<TVoraPrintDC> SessionDC;
  TLabel* SessionLabel = nullptr;
  std::unique_ptr<DevMode> SessionDevMode;
  int nSessionPending = 0;
  int nSessionSkip = 0;
  bool bSessionPageStarted = false;
  // A page of the session failed: the spooler job is cancelled at its end.
  bool bSessionFailed = false;
  QString SessionTempFile;
  QString SessionOutput;
  bool bSessionAppend = false;
};
