// The job record's comma form, handed to the quick-print dialog server.

#include "printing/TProdInfo.h"

#include "core/TextQuoting.h"

#include <QList>
#include <QStringList>

namespace {

// The record's keyed items, "key=value", in their fixed order.
QList<QByteArray> ProdInfoItems(const TProdInfo& job) {
  const auto number = [](const char* key, std::int32_t value) { return QByteArray(key) + '=' + QByteArray::number(value); };
  // The QByteArray around the digit text makes + a concatenation, since two char pointers cannot
  // be added.
  const auto flag = [](const char* key, bool value) { return key + QByteArray(value ? "=1" : "=0"); };
  // CurrentPrintSlot is read up to its first null and at most to its own size, so a name that
  // fills it without a terminator is not overrun. A job with SkipLabels 2 and PrintToFile true
  // yields the items SkipLabels=2 and PrintToFile=1.
  return {number("SkipLabels", job.SkipLabels),
          number("NumberOfLabelSets", job.NumberOfLabelSets),
          number("ProdKind", job.ProdKind),
          number("Quantity", job.Quantity),
          number("nCopies", job.nCopies),
          number("SetupFlags", job.SetupFlags),
          flag("PrintToFile", job.PrintToFile),
          flag("CanSendRFIDDataToPrinter", job.CanSendRFIDDataToPrinter),
          flag("bUsesRFID", job.bUsesRFID),
          flag("UseCurrProdInfo", job.UseCurrProdInfo),
          flag("PagesSet", job.PagesSet),
          number("CurrentTab", job.CurrentTab),
          number("CurrentPrintType", job.CurrentPrintType),
          QByteArray("CurrentPrintSlot=") + QByteArray(job.CurrentPrintSlot, qstrnlen(job.CurrentPrintSlot, sizeof job.CurrentPrintSlot)),
          flag("bSavePrintMode", job.bSavePrintMode),
          flag("ClearValuesAfterPrint", job.ClearValuesAfterPrint)};
}

}  // namespace

QString TProdInfo::GetProdInfoData() const {
  QStringList items;
  for (const QByteArray& item : ProdInfoItems(*this)) {
    TVoraContents quoted(item);
    // CommaText changes its argument in place and gets the whole item, key included, so it has to
    // run before GetWide reads the text.
    CommaText(quoted);
    items << quoted.GetWide();
  }
  return items.join(QLatin1Char(','));
}
