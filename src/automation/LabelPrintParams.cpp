/*
 * Answers questions about a printer's parameters, lists and store locations, and sets single print
 * parameters on the label. Most queries go through AskTemporaryPrinter, which sets up a printer
 * for the call, opens a device context on it and hands both the label's supervisor and that
 * context to a callback. The callback gets a byte record or a list from the supervisor and turns
 * it into text. A missing result tells the caller that the printer could not be asked, and each
 * caller picks its own text for that.
 */
#include "automation/LabelPrintParams.h"

#include "core/ErrorHandler.h"
#include "core/ResourceModule.h"
#include "core/TSilentError.h"
#include "core/TextQuoting.h"
#include "label/TLabel.h"
#include "platform/ByteRecord.h"
#include "platform/TColor.h"
#include "platform/TXOwl.h"
#include "printer/TSVisor.h"
#include "printer/TVoraPrintDC.h"
#include "printer/TVoraPrinter.h"
#include "storage/voraAppServices.h"

#include <cstdlib>
#include <functional>
#include <optional>

namespace labelprintparams {
namespace {

using Ask = std::function<QString(TSVisor&, TPrintDC&)>;

QString Quoted(const QString& text) {
  TVoraContents quoted(text);
  CommaText(quoted);
  return quoted.GetWide();
}

QString NotAvailable() { return ResourceText(kNotAvailableText); }
// The quoted form is for places where a list is expected, so that a comma in the text does not
// split it into two items.
QString NotAvailableItem() { return Quoted(NotAvailable()); }

QByteArray Narrow(const QString& text) { return TVoraContents(text).GetNarrow(); }

// The answer of ask on a device context of a temporary printer for the named printer; none when
// that printer is not installed or is not one of the maker's (no escape is sent then), the empty
// text when no context can be made for it. The label's supervisor is prepared for the temporary
// printer and then again for the printer it had.
std::optional<QString> AskTemporaryPrinter(TLabel& label, const QString& name, const Ask& ask) {
  TVoraPrinter temporary;
  const TPrintSetup& own = label.GetPrinter().GetSetup();
  // An empty name or the label's own printer takes the else branch, which copies the label's
  // current device mode. The answers then follow the label's settings and not the printer's
  // defaults.
  if (!name.isEmpty() && name != own.GetDeviceName()) {
    try {
      temporary.SetVoraPrinter(name);
    } catch (const TXOwl&) {
      return std::nullopt;
    }
  } else {
    temporary.GetSetup().SetDevNames(own.GetDriverName(), own.GetDeviceName(), own.GetOutputName());
    temporary.GetSetup().SetDevMode(own.GetDevMode());
  }
  // The mode is derived from the device mode and must be set before it is tested; both branches
  // above have filled the setup by then.
  temporary.SetVoraMode(IsVoraDevMode(temporary.GetSetup().GetDevMode()));
  if (!temporary.GetVoraMode())
    return std::nullopt;
  TSVisor& visor = label.GetSupervisor();
  // Remembered first, because preparing the temporary printer replaces it. The callback therefore
  // runs with the supervisor back on the label's printer, while the context belongs to the
  // temporary one.
  TVoraBasePrinter* bound = visor.GetPrinter();
  const bool useDriver = label.GetSettings().bUseLabelDriver;
  visor.PreparePrinter(&temporary, useDriver);
  visor.PreparePrinter(bound, useDriver);
  // Declared after the temporary printer whose setup it is built from, so it is destroyed before
  // that printer.
  TVoraPrintDC dc(temporary.GetSetup());
  if (!dc.IsValid())
    return QString();
  return ask(visor, dc);
}

// Names with a parameter ID are asked from the driver. The two colour counts have no ID and are
// recognised by name, regardless of case; other names give the unknown name text.
QString ParamData(TSVisor& visor, TPrintDC& dc, const QString& name) {
  const int id = TLabel::GetParamID(Narrow(name));
  if (id == -1) {
    if (name.compare(QLatin1String("NUMBER_OF_FRONT_PAGE_COLORS"), Qt::CaseInsensitive) == 0)
      return QString::number(visor.AskPaletteCount(dc, 0));
    if (name.compare(QLatin1String("NUMBER_OF_BACK_PAGE_COLORS"), Qt::CaseInsensitive) == 0)
      return QString::number(visor.AskPaletteCount(dc, 1));
    return ResourceText(kUnknownNameText);
  }
  std::optional<QByteArray> described = visor.DescribeParameter(dc, id);
  if (!described)
    return NotAvailable();
  const ByteRecord record(*described);
  // A driver without a speed or darkness list offers none.
  if ((id == TLabel::kSpeedParameter || id == TLabel::kDarknessParameter) && record.i16(TSVisor::kParamDataLength) == 0)
    return NotAvailable();
  return QString::number(record.i32(TSVisor::kParamValue));
}

// The items of a list of values and texts ("value|text|value|text..."): mode 1 the texts, mode 0
// the values, any other mode all of them.
QString ListItems(const QByteArray& data, int mode) {
  const QList<QByteArray> items = data.split('|');
  QStringList taken;
  int position = 0;
  for (const QByteArray& item : items) {
    // Empty items are skipped without being counted, so they do not disturb the alternation of
    // value and text. From "1|Slow||2|Fast", mode 1 takes Slow and Fast, mode 0 takes 1 and 2, and
    // mode 5 takes the four of them.
    if (item.isEmpty())
      continue;
    const bool isText = position++ % 2 == 1;
    if (mode == 1 ? isText : mode == 0 ? !isText : true)
      taken << Quoted(TVoraContents(item).GetWide());
  }
  return taken.join(QLatin1Char(','));
}

QString ParamList(TSVisor& visor, TPrintDC& dc, int id, int mode) {
  std::optional<QByteArray> described = visor.DescribeParameter(dc, id);
  return described ? ParameterList(*described, mode) : NotAvailableItem();
}

// The colours of a side in decimal; nothing while the label holds no printer context of its own.
QString ColorList(const TLabel& label, TSVisor& visor, TPrintDC& dc, int side) {
  if (!label.GetPrnDC())
    return QString();
  QStringList colors;
  // The cast makes the number signed, so a colour value with its highest bit set appears as a
  // negative decimal.
  for (const TColor& color : visor.AskPalette(dc, side))
    colors << Quoted(QString::number(static_cast<int32_t>(color.GetValue())));
  return colors.join(QLatin1Char(','));
}

// A printer that cannot be asked gives the same "not available" item as a parameter the driver
// does not describe.
QString ListOnPrinter(TLabel& label, const QString& printer, int id, int mode) {
  return AskTemporaryPrinter(label, printer, [&](TSVisor& visor, TPrintDC& dc) { return ParamList(visor, dc, id, mode); })
      .value_or(NotAvailableItem());
}

}  // namespace

QString ParameterList(QByteArray described, int mode) {
  const ByteRecord record(described);
  const int length = record.i16(TSVisor::kParamDataLength);
  // The length is tested before the kind: a record without data gives the "not available" item,
  // while one with data that is not a value list gives an empty text.
  if (length <= 0)
    return NotAvailableItem();
  if (record.i16(TSVisor::kParamKind) != TSVisor::kParamValueList)
    return QString();
  return ListItems(record.text(TSVisor::kParamData, length), mode);
}

// Asks the label's own printer directly, without a temporary one. The context is made from the
// label's current setup.
QString GetPrintParam(TLabel& label, const QString& name) {
  TSVisor& visor = label.GetSupervisor();
  if (!visor.IsVoraPrinter())
    return QString();
  TVoraPrintDC dc(label.GetPrinter().GetSetup());
  return ParamData(visor, dc, name);
}

QString GetPrintParamEx(TLabel& label, const QString& printer, const QString& name) {
  return AskTemporaryPrinter(label, printer, [&](TSVisor& visor, TPrintDC& dc) { return ParamData(visor, dc, name); })
      .value_or(QString());
}

QString GetPrintParamList(TLabel& label, const QString& printer, const QString& name, int mode) {
  const Ask ask = [&](TSVisor& visor, TPrintDC& dc) {
    // The parameter ID is tried first; only a name without one is compared with the two colour
    // lists.
    const int id = TLabel::GetParamID(Narrow(name));
    if (id != -1)
      return ParamList(visor, dc, id, mode);
    if (name.compare(QLatin1String("FRONT_PAGE_COLOR_LIST"), Qt::CaseInsensitive) == 0)
      return ColorList(label, visor, dc, 0);
    if (name.compare(QLatin1String("BACK_PAGE_COLOR_LIST"), Qt::CaseInsensitive) == 0)
      return ColorList(label, visor, dc, 1);
    return NotAvailableItem();
  };
  return AskTemporaryPrinter(label, printer, ask).value_or(NotAvailableItem());
}

QString GetSpeedList(TLabel& label, const QString& printer, int mode) {
  return ListOnPrinter(label, printer, TLabel::kSpeedParameter, mode);
}

QString GetDarknessList(TLabel& label, const QString& printer, int mode) {
  return ListOnPrinter(label, printer, TLabel::kDarknessParameter, mode);
}

QString GetPrinterSpeedUnit(TLabel& label, const QString& printer) {
  const Ask ask = [](TSVisor& visor, TPrintDC& dc) {
    std::optional<QByteArray> described = visor.DescribeParameter(dc, TLabel::kSpeedParameter);
    // The unit is a text field of fixed size within the speed record, so it is read with that size
    // and not with the record's data length.
    return described ? TVoraContents(ByteRecord(*described).text(TSVisor::kParamUnit, TSVisor::kParamUnitSize)).GetWide()
                     : QString();
  };
  return AskTemporaryPrinter(label, printer, ask).value_or(QString());
}

QString GetDownloadLocationsForPrinter(TLabel& label, const QString& printer) {
  const Ask ask = [](TSVisor& visor, TPrintDC& dc) {
    // A driver that does not answer the export query gives an empty text, the same as a printer
    // that cannot be asked.
    const std::optional<QByteArray> query = visor.AskExportQuery(dc);
    return query ? TSVisor::StoreVariantNames(*query) : QString();
  };
  return AskTemporaryPrinter(label, printer, ask).value_or(QString());
}

// Print rotation is set through the supervisor and returns early; the other names go to the label
// as overloaded print parameters, with an error number as the outcome.
bool SetPrintParam(TLabel& label, const QString& name, const QString& value) {
  if (name.compare(QLatin1String("PRINTROTATION"), Qt::CaseInsensitive) == 0) {
    // A value without leading digits reads as 0 and so switches the rotation off, while "2" is
    // refused.
    const int rotated = std::atoi(Narrow(value).constData());
    if (rotated != 0 && rotated != 1)
      return false;
    return label.GetSupervisor().SetRotated(label.GetPrinter(), rotated);
  }
  // Cleared so that an error number found after the call belongs to this parameter.
  SilentError.nErrorID = 0;
  const int error = label.OverLoadPrintParam(Narrow(name), Narrow(value));
  if (error == 0)
    return true;
  // The macro switch only suppresses the report; the caller still gets false.
  if (!AppServices().GetMacroSwitches().bIgnoreErrors)
    ErrorHandler(error, 0);
  return false;
}

}  // namespace labelprintparams
