/*
 * Prints by one of three routes: a driver that receives each page as a recorded QPicture, an
 * office printer whose PDF can go to CUPS, or a PDF file. Calls run StartDoc, StartPage, EndPage,
 * EndDoc, and inDocument_ and inPage_ refuse those out of order. The two PDF routes keep one
 * QPdfWriter for the whole document. EndDoc destroys the writer before the file is spooled or
 * committed, while AbortDoc removes the spool file or cancels the pending one. Escapes go to the
 * driver, or to StandardEscape when there is none.
 */
#include "platform/TPrintDC.h"

#include "platform/CupsPrinters.h"
#include "platform/DeviceCaps.h"
#include "platform/FileReplace.h"
#include "platform/StandardError.h"

#include <QPdfWriter>
#include <QTemporaryFile>
#include <QtEndian>

#include <QDir>
#include <QFile>

#include <algorithm>
#include <utility>
#include <cstring>
#include <span>

namespace {

constexpr int kFailure = -1;
constexpr int kColourBits = 24;

int DriverCap(const PrinterDriver& driver, int index, int fallback) {
  const int value = driver.DeviceCaps(index);
  // Zero and negative answers count as not reported, so the base class gets a positive resolution
  // and colour depth.
  return value > 0 ? value : fallback;
}

std::span<uint8_t> Bytes(void* data, int size) {
  // A null pointer or a size of zero or less becomes an empty span, which the size checks in
  // StandardEscape then catch.
  if (!data || size <= 0)
    return {};
  return {static_cast<uint8_t*>(data), static_cast<size_t>(size)};
}

// The size of the answer Escape writes for the standard escapes that have one.
int EscapeOutputSize(int escape) {
  switch (escape) {
  case Escapes::GETPHYSPAGESIZE:
  case Escapes::GETPRINTINGOFFSET:
    return 8;
  case Escapes::SETCOPYCOUNT:
    return 4;
  case Escapes::NEXTBAND:
    return 16;
  // Escape has no size argument, so an escape not listed here gets an empty output span even when
  // the caller passed a buffer.
  default:
    return 0;
  }
}

void WritePair(std::span<uint8_t> out, int a, int b) {
  if (out.size() < 8)
    return;
  qToLittleEndian<int32_t>(a, out.data());
  qToLittleEndian<int32_t>(b, out.data() + 4);
}

}  // namespace

TPrintDC::TPrintDC(PrinterDriver& driver) : TPrintDC(&driver, nullptr) {}

TPrintDC::TPrintDC(OfficePrinter& printer) : TPrintDC(nullptr, &printer) {}

TPrintDC::TPrintDC(PrinterDriver* driver, OfficePrinter* printer)
    : TDC(driver ? DriverCap(*driver, DeviceCaps::LOGPIXELSX, 300) : printer ? OfficePrinter::kResolution : 300,
          driver ? DriverCap(*driver, DeviceCaps::LOGPIXELSY, 300) : printer ? OfficePrinter::kResolution : 300,
          driver ? DriverCap(*driver, DeviceCaps::BITSPIXEL, 1) : kColourBits, DeviceCaps::DT_RASPRINTER),
      driver_(driver),
      printer_(driver ? nullptr : printer) {
  // The drawing area is the paintable part of the page, not the whole sheet, and is set before a
  // document starts so that measurements already fit.
  if (printer_)
    SetDeviceSize(printer_->layout.paintRectPixels(OfficePrinter::kResolution).size());
}

QString TPrintDC::LastError() const { return driver_ && lastError_.isEmpty() ? driver_->LastError() : lastError_; }

TPrintDC::TPrintDC(const QString& pdfFile, const QSizeF& pageMillimetres, int dpi)
    : TDC(dpi, dpi, kColourBits, DeviceCaps::DT_RASPRINTER),
      pdfPath_(pdfFile),
      pdfFile_(std::make_unique<FileReplace::Writer>()),
      pdfPage_(pageMillimetres) {
  // A 100 mm side at 300 dpi is 100 / 25.4 * 300 = 1181.1, rounded to 1181 pixels.
  SetDeviceSize(QSize(qRound(pageMillimetres.width() / 25.4 * dpi), qRound(pageMillimetres.height() / 25.4 * dpi)));
}

TPrintDC::~TPrintDC() {
  // A document left open is aborted rather than ended, so destroying the context does not send it
  // to the printer.
  if (inDocument_)
    AbortDoc();
  Detach();
}

QPagedPaintDevice* TPrintDC::PagedDevice() const { return pdf_.get(); }

QList<DeviceFontFace> TPrintDC::DeviceFaces() const { return driver_ ? driver_->DeviceFonts() : QList<DeviceFontFace>(); }

int TPrintDC::GetDeviceCaps(int index) const {
  if (driver_) {
    // Zero is a real answer for the two physical offsets. For other indexes it means the driver
    // has no value, and the base class answers.
    if (const int value = driver_->DeviceCaps(index); value != 0 || index == DeviceCaps::PHYSICALOFFSETX ||
                                                      index == DeviceCaps::PHYSICALOFFSETY)
      return value;
    return TDC::GetDeviceCaps(index);
  }
  const QRect paper = PaperRect();
  switch (index) {
  case DeviceCaps::PHYSICALWIDTH:
    return paper.width();
  case DeviceCaps::PHYSICALHEIGHT:
    return paper.height();
  case DeviceCaps::PHYSICALOFFSETX:
    return -paper.left();
  case DeviceCaps::PHYSICALOFFSETY:
    return -paper.top();
  default:
    return TDC::GetDeviceCaps(index);
  }
}

QRect TPrintDC::PaperRect() const {
  // The base class is asked directly: GetDeviceCaps calls this method, so going through the
  // override would recurse without end.
  const int dpi = TDC::GetDeviceCaps(DeviceCaps::LOGPIXELSX);
  if (printer_) {
    const QPageLayout& layout = printer_->layout;
    const QRect full = layout.fullRectPixels(dpi), paint = layout.paintRectPixels(dpi);
    // The sheet is moved so that the paintable area starts at (0, 0). With margins of 50 pixels
    // the sheet begins at (-50, -50), which GetDeviceCaps negates into offsets of 50.
    return full.translated(-paint.topLeft());
  }
  if (pdf_) {
    const QPageLayout layout = pdf_->pageLayout();
    return layout.fullRectPixels(dpi);
  }
  return QRect(QPoint(0, 0), QSize(TDC::GetDeviceCaps(DeviceCaps::HORZRES), TDC::GetDeviceCaps(DeviceCaps::VERTRES)));
}

int TPrintDC::StartDoc(const QString& documentName, const QString& output) {
  if (inDocument_)
    return kFailure;
  lastError_.clear();
  if (driver_) {
    const int result = driver_->StartDoc(documentName, output);
    if (result < 0)
      return result;
  } else if (printer_) {
    documentName_ = documentName;
    if (output.isEmpty() && !printer_->queue.isEmpty()) {
      QTemporaryFile spool(QDir::tempPath() + QStringLiteral("/tandrel-spool-XXXXXX.pdf"));
      // The file must outlive this block: Spool deletes it after handing it to CUPS, and AbortDoc
      // deletes it when the run is given up.
      spool.setAutoRemove(false);
      if (!spool.open()) {
        lastError_ = QStringLiteral("No file can be made for the print: %1").arg(spool.errorString());
        return kFailure;
      }
      spoolFile_ = spool.fileName();
    }
    pdf_ = std::make_unique<QPdfWriter>(output.isEmpty() ? spoolFile_ : output);
    pdf_->setTitle(documentName);
    pdf_->setResolution(OfficePrinter::kResolution);
    pdf_->setPageLayout(printer_->layout);
    Attach(pdf_.get(), printer_->layout.paintRectPixels(OfficePrinter::kResolution).size());
    // Without a painter nothing can be drawn, so the writer and spool file are undone and
    // inDocument_ stays false, which lets StartDoc be tried again.
    if (!painter()) {
      Detach();
      pdf_.reset();
      if (!spoolFile_.isEmpty())
        QFile::remove(std::exchange(spoolFile_, QString()));
      return kFailure;
    }
  } else if (pdfFile_) {
    // No surface is attached on this route yet; StartPage does that for the first page, once the
    // page size and margins below are in force.
    if (!pdfFile_->open(pdfPath_, nullptr))
      return kFailure;
    pdf_ = std::make_unique<QPdfWriter>(pdfFile_->device());
    pdf_->setTitle(documentName);
    pdf_->setResolution(TDC::GetDeviceCaps(DeviceCaps::LOGPIXELSX));
    pdf_->setPageSize(QPageSize(pdfPage_, QPageSize::Millimeter));
    pdf_->setPageMargins(QMarginsF(0, 0, 0, 0));
  }
  inDocument_ = true;
  pagesStarted_ = 0;
  return 1;
}

int TPrintDC::StartPage() {
  if (!inDocument_ || inPage_)
    return kFailure;
  if (driver_) {
    if (const int result = driver_->StartPage(); result < 0)
      return result;
    // Each page starts from an empty recording, so nothing carries over from the page before.
    page_ = QPicture();
    const QSize size(GetDeviceCaps(DeviceCaps::HORZRES), GetDeviceCaps(DeviceCaps::VERTRES));
    // The bounds are fixed to the whole page; otherwise QPicture would work them out from what
    // gets drawn.
    page_.setBoundingRect(QRect(QPoint(0, 0), size));
    Attach(&page_, size);
  } else if (pdfFile_ && pagesStarted_ == 0) {
    Attach(pdf_.get(), pdf_->pageLayout().paintRectPixels(pdf_->resolution()).size());
  } else if (pagesStarted_ > 0 && !PagedDevice()->newPage()) {
    return kFailure;
  }
  // A driver's page is recorded from its first drawing on: a label of the printer's own elements
  // leaves it empty, which the driver passes over at no cost.
  if (!driver_ && !painter())
    return kFailure;
  inPage_ = true;
  ++pagesStarted_;
  return 1;
}

int TPrintDC::EndPage() {
  if (!inPage_)
    return kFailure;
  // The flag is cleared before the driver is called, so a failing EndPage does not leave the page
  // open and block the next StartPage.
  inPage_ = false;
  if (driver_) {
    // The recording is detached before page_ is handed over, so no more drawing can reach it.
    Detach();
    return driver_->EndPage(page_);
  }
  return 1;
}

int TPrintDC::EndDoc() {
  if (!inDocument_)
    return kFailure;
  if (inPage_)
    EndPage();
  inDocument_ = false;
  if (driver_)
    return driver_->EndDoc();
  // The surface is detached while its writer still exists, and the writer is gone before the file
  // is spooled or committed.
  Detach();
  const bool drawn = pdf_ != nullptr;
  pdf_.reset();
  if (!spoolFile_.isEmpty())
    return Spool();
  if (pdfFile_ && drawn)
    return pdfFile_->commit(nullptr) ? 1 : kFailure;
  return 1;
}

int TPrintDC::AbortDoc() {
  if (!inDocument_)
    return kFailure;
  // Both flags are cleared at once, because an abort may come in the middle of a page.
  inDocument_ = inPage_ = false;
  if (driver_) {
    Detach();
    return driver_->AbortDoc();
  }
  Detach();
  const bool drawn = pdf_ != nullptr;
  pdf_.reset();
  if (!spoolFile_.isEmpty())
    QFile::remove(std::exchange(spoolFile_, QString()));
  if (pdfFile_ && drawn)
    pdfFile_->cancel();
  return 1;
}

void TPrintDC::TakeBackDocument() {
  if (driver_)
    driver_->TakeBackDocument();
}

int TPrintDC::Spool() {
  // Taking the name out of spoolFile_ first leaves none behind for a later document or abort,
  // whichever way this method returns.
  const QString file = std::exchange(spoolFile_, QString());
  QString error;
  const int job = CupsPrinters::printFile(printer_->queue, file, documentName_, printer_->copies, &error, printer_->media);
  // The temporary file is deleted whether the job was taken or refused.
  QFile::remove(file);
  if (job == 0) {
    lastError_ = QStringLiteral("CUPS did not take the job: %1").arg(error);
    return kFailure;
  }
  spoolerJob_ = job;
  // When a watch takes over, the result 1 means only that the queue accepted the job, not that it
  // printed. Without a current watch the background setting has no effect and the wait happens
  // here.
  if (SpoolerJobWatch* watch = spoolerWait_.inBackground ? SpoolerJobWatch::Current() : nullptr) {
    watch->follow(printer_->queue, job, spoolerWait_.boundMs);
    return 1;
  }
  switch (CupsPrinters::waitForJob(printer_->queue, job, spoolerWait_.boundMs, &error)) {
    case CupsPrinters::JobEnd::Failed:
      lastError_ = error;
      return kFailure;
    case CupsPrinters::JobEnd::Submitted:
    case CupsPrinters::JobEnd::Unconfirmed:
      // The spooler has the labels and may print them later, or has printed them without telling:
      // the run counts them as given out, and says that they are not confirmed on paper.
      TellStandardError(error);
      return 1;
    case CupsPrinters::JobEnd::Printed:
      return 1;
  }
  return 1;
}

int TPrintDC::Escape(int escape, int inputSize, void* input, void* output) {
  return ExtEscape(escape, inputSize, input, output ? EscapeOutputSize(escape) : 0, output);
}

int TPrintDC::ExtEscape(int escape, int inputSize, void* input, int outputSize, void* output) {
  const std::span<uint8_t> in = Bytes(input, inputSize), out = Bytes(output, outputSize);
  if (driver_) {
    // The driver is told the context's current font before each escape, since it does not see
    // selections made on this context.
    driver_->SelectFont(GetFont().GetObject());
    return driver_->Escape(escape, in, out);
  }
  return StandardEscape(escape, in, out);
}

int TPrintDC::StandardEscape(int escape, std::span<uint8_t> input, std::span<uint8_t> output) {
  switch (escape) {
  case Escapes::QUERYESCSUPPORT: {
    if (input.size() < 4)
      return 0;
    const int asked = qFromLittleEndian<int32_t>(input.data());
    // The copy count is reported as supported only with an office printer, matching the
    // SETCOPYCOUNT case below; a plain PDF file has no copies to set.
    return asked == Escapes::QUERYESCSUPPORT || asked == Escapes::GETPHYSPAGESIZE ||
                   asked == Escapes::GETPRINTINGOFFSET || asked == Escapes::NEXTBAND || (asked == Escapes::SETCOPYCOUNT && printer_)
               ? 1
               : 0;
  }
  case Escapes::GETPHYSPAGESIZE:
    WritePair(output, GetDeviceCaps(DeviceCaps::PHYSICALWIDTH), GetDeviceCaps(DeviceCaps::PHYSICALHEIGHT));
    // WritePair leaves a buffer under 8 bytes untouched, and this result tells the caller so.
    return output.size() >= 8 ? 1 : kFailure;
  case Escapes::GETPRINTINGOFFSET:
    WritePair(output, GetDeviceCaps(DeviceCaps::PHYSICALOFFSETX), GetDeviceCaps(DeviceCaps::PHYSICALOFFSETY));
    return output.size() >= 8 ? 1 : kFailure;
  case Escapes::NEXTBAND: {
    // Without banding the page is one band; the empty band that follows ends it.
    if (output.size() < 16)
      return kFailure;
    // bandGiven_ flips on each call: the first answers (0, 0, HORZRES, VERTRES), the second four
    // zeros, and the third the whole page again, ready for the next page's loop.
    const bool pageBand = !bandGiven_;
    bandGiven_ = pageBand;
    WritePair(output.subspan(0, 8), 0, 0);
    WritePair(output.subspan(8, 8), pageBand ? GetDeviceCaps(DeviceCaps::HORZRES) : 0,
              pageBand ? GetDeviceCaps(DeviceCaps::VERTRES) : 0);
    return 1;
  }
  case Escapes::SETCOPYCOUNT: {
    if (!printer_ || input.size() < 4)
      return 0;
    // A count of 0 or less becomes 1. The value is stored in the OfficePrinter, where Spool reads
    // it, so it also holds for later documents until it is changed; the count in force is written
    // back when the output has room.
    printer_->copies = std::max(1, qFromLittleEndian<int32_t>(input.data()));
    if (output.size() >= 4)
      qToLittleEndian<int32_t>(printer_->copies, output.data());
    return 1;
  }
  default:
    return 0;  // not supported by this device
  }
}
