/*
 * Consecutive steps with the same label, printer and data are summed in memory, and Flush turns
 * the sum into one record once a differing step or the destructor calls it.
 */
#include "printing/TAutoPreviewData.h"

#include "core/RunLog.h"
#include "label/TLabel.h"
#include "platform/FileAppend.h"

namespace {
// The label, printer and quantity lines are at most this long, line end included.
constexpr int kPreviewLineLength = 1023;

QByteArray PreviewLine(const QByteArray& key, const QByteArray& value) {
  // The cut leaves 1021 bytes before the line end, so an overlong value loses its tail but not its
  // "\r\n".
  return (key + '=' + value).left(kPreviewLineLength - 2) + "\r\n";
}
}  // namespace

void TAutoPreviewData::AppendNewLabelJob(const QByteArray& labelName, const QByteArray& printerName, const QString& data,
                                         int labels) {
  // Flush leaves the pending names and data in place; without the bFlushed test, an equal job
  // after it would be counted but not written.
  if (!bFlushed && labelName == PendingLabel && printerName == PendingPrinter && data == PendingData) {
    PendingQuantity += labels;
    return;
  }
  Flush();
  PendingLabel = labelName;
  PendingPrinter = printerName;
  PendingData = data;
  PendingQuantity = labels;
  bFlushed = false;
}

void TAutoPreviewData::Flush() {
  if (bFlushed || !Label.GetDocument())
    return;
  const QByteArray record = PreviewLine("*LABEL*", PendingLabel) + PreviewLine("*PRINTER*", PendingPrinter) +
                            PendingData.toUtf8() + PreviewLine("*QUANTITY*", QByteArray::number(PendingQuantity));
  QString error;
  if (!FileAppend::append(FileName, record, &error))
    WriteLog(".auto-preview data %s not written: %s\r\n", FileName.toUtf8().constData(), error.toUtf8().constData());
  bFlushed = true;
  PendingQuantity = 0;
}
