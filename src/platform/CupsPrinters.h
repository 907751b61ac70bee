#pragma once
// The CUPS destinations as a printer source, through libcups. The server is the one libcups
// finds by itself (CUPS_SERVER, client.conf, the local socket); a machine without a CUPS server
// simply has no printers here.
//
// The server's answers (its destinations, and each destination's supported values once asked for)
// are kept for kAnswerLifetimeMs of the program's clock (platform/Clock.h, which a test can move), and
// those asked while a job file runs (KeptAnswers) until the run ends: a job, which asks about its
// printer many times while it binds and starts, asks the server once per need, however slow the
// machine. names() asks anew; a watcher of the printer list calls it.
//
// The server is asked on a thread of its own (platform/CupsThread.h). A caller waits for its answer
// as long as libcups does, except while a BoundedWait lives (the program's window makes one): then
// it waits at most kAnswerWaitMs, and a server that does not answer in time (one that accepts and
// never answers keeps libcups waiting for minutes) leaves the caller with what it knows: the
// printers and names the server gave last, none of a queue's supported values. Until that question
// ends, later ones get the same at once; its answer, when it comes, is kept for the next. The
// members are called on one thread, the program's main one.

#include "platform/PrinterSource.h"

#include <functional>
#include <memory>
#include <optional>

class CupsThread;

class CupsPrinters : public PrinterSource {
public:
  // How long the server's answers are kept.
  static constexpr int kAnswerLifetimeMs = 1000;

  // While one lives, the answers asked from then on are kept until it goes, however old they grow: a
  // job file's run binds and starts its prints from what the server said once, where a run slower
  // than the answers' lifetime would ask again halfway. Answers asked before it keep their lifetime;
  // a run opened inside another belongs to the outer one.
  class KeptAnswers {
  public:
    KeptAnswers();
    ~KeptAnswers();
    KeptAnswers(const KeptAnswers&) = delete;
    KeptAnswers& operator=(const KeptAnswers&) = delete;
  };

  // The longest a caller waits for the server while a BoundedWait lives.
  static constexpr int kAnswerWaitMs = 3000;

  // While one lives, callers wait for the server's answers at most kAnswerWaitMs: a window, which
  // must answer its user, goes on with the printers it knows.
  class BoundedWait {
  public:
    BoundedWait();
    ~BoundedWait();
    BoundedWait(const BoundedWait&) = delete;
    BoundedWait& operator=(const BoundedWait&) = delete;
  };

  CupsPrinters();
  ~CupsPrinters() override;

  QList<PrinterInfo> printers() override;
  std::optional<PrinterInfo> printer(const QString& name) override;
  QList<PaperSize> papers(const QString& printer) override;
  int maxCopies(const QString& printer) override;
  QList<QPair<int, int>> resolutions(const QString& printer) override;
  // The queue's paper of that size with its printable area, from the queue's supported values.
  std::optional<OfficePage> officePage(const QString& printer, const QSizeF& paperMillimetres) override;
  // A name with a blank, a backslash, a quote, a "#" or a second slash is no CUPS destination's.
  bool mayHold(const QString& name) const override;
  QString defaultPrinter() override;
  // The destinations and their states, asked anew.
  QStringList names() override;

  // How long a print waits for the spooler to finish its job when the "SpoolerJobWait" setting
  // does not say (docs/printers.md).
  static constexpr int kJobWaitMs = 5000;
  // A job is looked at again after pauses that start at kFirstJobPauseMs and grow by half each
  // time up to kLongestJobPauseMs: a short job is seen to end soon after it does, and a long one
  // costs the server one question a second.
  static constexpr int kFirstJobPauseMs = 20;
  static constexpr int kLongestJobPauseMs = 1000;

  // Hands CUPS a finished PDF (or any file type CUPS converts) as one job of that many copies on
  // that media (empty: the queue's default). The job id, or 0 with the spooler's answer in `error`
  // (a queue that refuses jobs, a printer that no longer exists). The queue is not looked up
  // first: the job is created on it by name, and the spooler says itself when it has no such queue.
  static int printFile(const QString& printer, const QString& path, const QString& title, int copies,
                       QString* error = nullptr, const QString& media = QString());

  // What became of a job handed to the spooler.
  enum class JobEnd {
    Printed,    // the spooler completed it
    Submitted,  // still held, waiting or printing when the wait ended: the spooler has it, the
                // printer may not yet
    Unconfirmed,  // gone from the spooler's lists with its queue still there: a queue that keeps no
                  // job history (PreserveJobHistory No, MaxJobs reached) drops a completed job at
                  // once, so the end cannot be learnt; its labels count as handed over
    Failed,     // cancelled, aborted, or gone from the spooler's lists before it completed (purged,
                // its queue deleted)
  };

  // One job handed to the spooler, followed look by look: each look is one Get-Job-Attributes
  // request for the job's state on the thread that makes it (libcups keeps its server per thread).
  class JobFollow {
  public:
    JobFollow(const QString& printer, int job);
    // Asks the spooler once: the job's end (with `message` saying why it failed or was not
    // confirmed), or none while the job is still held, waiting or printing, or the spooler does
    // not answer.
    std::optional<JobEnd> look(QString* message = nullptr);
    // In which state the last look left the job, naming a stopped queue and its reason.
    QString notPrintedYet() const;
    // The pause before the next look.
    int nextPauseMs();
    const QString& printer() const { return printer_; }
    int job() const { return job_; }

  private:
    QByteArray queue_;
    QString printer_;
    int job_ = 0;
    bool answered_ = false;  // the spooler answered the last look
    int state_ = 0;          // the job's state at the last look
    int pauseMs_ = 0;
  };

  // Follows the job for up to waitMs, or until a stop is asked for (StopSignals). `message` says
  // why a job failed, or, for a job only submitted, in which state it was left (naming a stopped
  // queue).
  static JobEnd waitForJob(const QString& printer, int job, int waitMs, QString* message = nullptr);
  // The jobs this program handed over that waitForJob left Submitted or Unconfirmed: a job-file run
  // that handed over such a job exits with a status of its own.
  static int unconfirmedJobs();

private:
  class Answers;
  struct Kept;
  // The question's answer from the answers kept on the CUPS thread (asked anew with `anew`), or
  // `known` when the server does not answer within the wait.
  template <class Answer>
  Answer ask(std::function<Answer(Answers&)> question, Answer known, bool anew = false);

  std::shared_ptr<Kept> kept_;  // held by every question too, so that one left running has them
  std::unique_ptr<CupsThread> thread_;
  // What the server said last, which a caller gets while it does not answer.
  QList<PrinterInfo> knownPrinters_;
  QStringList knownNames_;
};
