// The job record's two text forms: the comma form handed to the quick-print dialog server and the
// line form in which records are copied and stored.

#include "core/TProdInfo.h"

#include "core/TVoraProfile.h"
#include "core/TextQuoting.h"

#include <algorithm>
#include <cstring>

#include <QList>
#include <QStringList>

namespace {

// The record's keyed items, "key=value", in their fixed order.
QList<QByteArray> ProdInfoItems(const TProdInfo& job) {
  const auto number = [](const char* key, std::int32_t value) { return QByteArray(key) + '=' + QByteArray::number(value); };
  const auto flag = [](const char* key, bool value) { return key + QByteArray(value ? "=1" : "=0"); };
  // SetProdInfoData reads these same keys, so a key added or renamed here needs the same change
  // there; otherwise its field silently keeps its old value on reading.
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
          QByteArray("CurrentPrintSlot=") + job.GetPrintSlot(),
          flag("bSavePrintMode", job.bSavePrintMode),
          flag("ClearValuesAfterPrint", job.ClearValuesAfterPrint)};
}

}  // namespace

QString TProdInfo::GetProdInfoData() const {
  QStringList items;
  for (const QByteArray& item : ProdInfoItems(*this)) {
    // The item is quoted as a whole, key included, and before joining, so that a comma in the slot
    // name does not split it in two.
    TVoraContents quoted(item);
    CommaText(quoted);
    items << quoted.GetWide();
  }
  return items.join(QLatin1Char(','));
}

QByteArray TProdInfo::GetProdInfoDataForStore() const {
  QByteArray lines;
  // Values go out raw, so a quantity of 5 becomes "Quantity=5" and CR LF. This relies on
  // SetPrintSlot having taken line breaks out of the slot name.
  for (const QByteArray& item : ProdInfoItems(*this))
    lines += item + "\r\n";
  return lines;
}

void TProdInfo::SetProdInfoData(const QByteArray& text) {
  TVoraProfile profile(text.constData());
  // The field's present value is passed as the default, which is how a missing key leaves it
  // unchanged.
  const auto number = [&profile](const char* key, std::int32_t& field) { field = profile.GetInt(key, field); };
  // Any number other than 0 reads as true, so "PrintToFile=5" sets the flag.
  const auto flag = [&profile](const char* key, bool& field) { field = profile.GetInt(key, field ? 1 : 0) != 0; };
  number("SkipLabels", SkipLabels);
  number("NumberOfLabelSets", NumberOfLabelSets);
  number("ProdKind", ProdKind);
  number("Quantity", Quantity);
  number("nCopies", nCopies);
  number("SetupFlags", SetupFlags);
  flag("PrintToFile", PrintToFile);
  flag("CanSendRFIDDataToPrinter", CanSendRFIDDataToPrinter);
  flag("bUsesRFID", bUsesRFID);
  flag("UseCurrProdInfo", UseCurrProdInfo);
  flag("PagesSet", PagesSet);
  number("CurrentTab", CurrentTab);
  number("CurrentPrintType", CurrentPrintType);
  SetPrintSlot(profile.GetString("CurrentPrintSlot", ""));
  flag("bSavePrintMode", bSavePrintMode);
  flag("ClearValuesAfterPrint", ClearValuesAfterPrint);
  // Derived after all keys are read, since ProdKind may come from the text or be the value kept
  // from before; either way the two agree again.
  bUnlimited = ProdKind == kUnlimited;
  SkipLabels = std::max(SkipLabels, 0);
  nCopies = GetCopies();
}

void TProdInfo::SetPrintSlot(const QByteArray& slot) {
  QByteArray name = slot;
  // Line breaks go before the cut, so they use up none of the length: a name of 259 bytes followed
  // by CR LF is kept whole.
  name.replace('\r', QByteArray()).replace('\n', QByteArray());
  name.truncate(kPrintSlotLength);
  // Clearing the whole array supplies the terminating zero, as the name fills at most all but its
  // last byte, and removes the tail of a longer earlier name.
  std::memset(CurrentPrintSlot, 0, sizeof CurrentPrintSlot);
  std::memcpy(CurrentPrintSlot, name.constData(), static_cast<std::size_t>(name.size()));
}

QByteArray TProdInfo::GetPrintSlot() const {
  // The length search stops at the array's end, so a slot filled without a terminating zero is not
  // read beyond it.
  return QByteArray(CurrentPrintSlot, qstrnlen(CurrentPrintSlot, sizeof CurrentPrintSlot));
}
