#pragma once
// The writer of a run's auto-preview data file: every step of a print run is recorded as a job of
// label name, printer name, the variables' values and a quantity, and equal consecutive jobs are
// merged into one record. A record is appended to the file when a different job follows and when
// the writer goes (docs/printing.md gives the record). The file is named by an automation client:
// it is only appended to, and only when it is a regular file; a file that cannot be written loses
// the record and the run goes on.

#include <QByteArray>
#include <QString>

class TLabel;

class TAutoPreviewData {
public:
  TAutoPreviewData(const QString& fileName, TLabel& label) : FileName(fileName), Label(label) {}
  ~TAutoPreviewData() { Flush(); }
  TAutoPreviewData(const TAutoPreviewData&) = delete;
  TAutoPreviewData& operator=(const TAutoPreviewData&) = delete;

  // Adds labels to the pending job when it is the same job; else writes the pending one and keeps
  // this one pending.
  void AppendNewLabelJob(const QByteArray& labelName, const QByteArray& printerName, const QString& data, int labels);
  // Appends the pending job's record, unless the label has no document (the job then stays
  // pending).
  void Flush();

private:
  QString FileName;
  TLabel& Label;
  QByteArray PendingLabel;
  QByteArray PendingPrinter;
  QString PendingData;
  int PendingQuantity = 0;
  bool bFlushed = true;
};
