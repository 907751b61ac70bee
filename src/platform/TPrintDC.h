#pragma once
// A printer device context. Its pages go to one of three targets:
//  - a printer driver (platform/PrinterDriver.h), which also answers the escapes and reports the
//    resolution and page; each page reaches it as a recording in dots;
//  - an office printer (platform/OfficePrinter.h), which the context answers the standard escapes
//    for; a document for a CUPS queue is drawn into a PDF that EndDoc hands the spooler as one job,
//    so that EndDoc learns the spooler's answer: a queue that refuses the job, a printer that no
//    longer exists or a job the spooler cancels or aborts while EndDoc waits for it (SpoolerWait)
//    fail EndDoc; a print in the background hands the job to the SpoolerJobWatch and returns;
//  - a PDF file of a given page size and resolution.
// The origin (0, 0) is the corner of the printable area, as on a Windows printer.

#include "platform/FileReplace.h"
#include "platform/OfficePrinter.h"
#include "platform/PrinterDriver.h"
#include "platform/SpoolerJobWatch.h"
#include "platform/TDC.h"

#include <QPageLayout>
#include <QPicture>
#include <QSizeF>
#include <QString>

#include <memory>

class QPagedPaintDevice;
class QPdfWriter;

class TPrintDC : public TDC {
public:
  explicit TPrintDC(PrinterDriver& driver);
  explicit TPrintDC(OfficePrinter& printer);
  TPrintDC(const QString& pdfFile, const QSizeF& pageMillimetres, int dpi);
  // Over the driver when there is one, else over the printer; with neither the context answers
  // only the standard escapes and prints nothing.
  TPrintDC(PrinterDriver* driver, OfficePrinter* printer);
  ~TPrintDC() override;

  int GetDeviceCaps(int index) const override;
  PrinterDriver* Driver() const { return driver_; }
  QList<DeviceFontFace> DeviceFaces() const override;

  // Documents and pages; negative results are failures, as in Windows (SP_ERROR is -1). After a
  // failure LastError says what went wrong in words, where the target said.
  int StartDoc(const QString& documentName, const QString& output = {});
  int StartPage();
  int EndPage();
  int EndDoc();
  int AbortDoc();
  // The document ended last did not reach its target: the driver takes back what it kept of it.
  void TakeBackDocument();
  QString LastError() const;
  // The spooler's id of the last document handed to a CUPS queue; 0 before one was.
  int SpoolerJob() const { return spoolerJob_; }
  // How EndDoc waits for the spooler to finish a document handed to a CUPS queue.
  void SetSpoolerWait(SpoolerWait wait) { spoolerWait_ = wait; }

  // Escape: the driver may answer in place in the input; the output, when given, is as large as the
  // escape's answer (two 32-bit values for the page size and offset, one for the copy count).
  int Escape(int escape, int inputSize, void* input, void* output = nullptr);
  int ExtEscape(int escape, int inputSize, void* input, int outputSize, void* output);

private:
  // Hands the PDF drawn for the CUPS queue to the spooler and waits for its answer, or leaves the
  // job to the watch.
  int Spool();
  int StandardEscape(int escape, std::span<uint8_t> input, std::span<uint8_t> output);
  QPagedPaintDevice* PagedDevice() const;
  QRect PaperRect() const;  // the whole paper in dots, relative to the printable area

  PrinterDriver* driver_ = nullptr;
  OfficePrinter* printer_ = nullptr;
  // The PDF being drawn for the printer's queue, and the document's name there.
  QString spoolFile_;
  QString documentName_;
  int spoolerJob_ = 0;
  SpoolerWait spoolerWait_;
  QString lastError_;
  QString pdfPath_;
  // The PDF file being written, page by page: in place at EndDoc, the old file kept when aborted.
  std::unique_ptr<FileReplace::Writer> pdfFile_;
  // What the pages are drawn into: the PDF file, or the office printer's document.
  std::unique_ptr<QPdfWriter> pdf_;
  QSizeF pdfPage_;
  QPicture page_;  // the page being drawn for a driver
  bool inDocument_ = false;
  bool inPage_ = false;
  int pagesStarted_ = 0;
  bool bandGiven_ = false;  // NEXTBAND gave the page; the next answer is the empty band
};
