#include "functions/AppIDCheck.h"

#include "core/TDeskTop.h"
#include "core/TExtVoraError.h"
#include "core/TextQuoting.h"
#include "functions/TAppID.h"
#include "label/TLabel.h"
#include "outside/barcode/Symbologies.h"
#include "variables/TFormat.h"
#include "variables/TPicture.h"
#include "variables/TVar.h"

#include <QDate>

#include <algorithm>
#include <vector>

namespace {

constexpr int kNumericFormat = 1;
constexpr int kParamsSize = 10240;

// The value of a printer-clock variable holds the printer's field markers and counts as numeric.
bool IsNumeric(const TFormat* numeric, const TVoraContents& value, const TVar& var) {
  if (var.InputType == InputPrinterClock)
    return true;
  TPicture plain;
  return numeric && numeric->StringOK(value, plain);
}

void QueueNotNumeric(const TFormat* numeric, const TAppID& app, const TVoraContents& value, TVar& var) {
  const TVoraContents formatName = numeric ? numeric->Name : TVoraContents();
  ExtVoraError.AddError(AppIDNotNumeric, TVoraContents("AIDValue=") + MakeQuotes(value) + "\r\nFormatName=" +
                                             MakeQuotes(formatName) + "\r\nVarName=" +
                                             MakeQuotes(TVoraContents(var.Name)) + "\r\n");
  std::vector<char> params(kParamsSize, '\0');
  var.PrepareParams(params.data(), kParamsSize, false);
  ExtVoraError.AddError(AppIDVarParams, TVoraContents(params.data()));
  ExtVoraError.AddError(AppIDDescription, TVoraContents("AppDesc=" + app.Description));
  ExtVoraError.AddError(AppIDNumericHint, TVoraContents());
}

bool IsLengthRight(const TAppID& app, int length, int multiplier) {
  const int digitLeftOut = app.CheckDigit ? 1 : 0;
  if ((app.Attributes & TAppID::kFixedLength) || app.UseLength) {
    const int expected = app.UseLength ? 2 * multiplier + 1 : app.MaxLen;
    return length == expected || length == expected - digitLeftOut;
  }
  if (app.Attributes & TAppID::kMinimumLength)
    return length >= app.MinLen - digitLeftOut && length <= app.MaxLen;
  return length <= app.MaxLen;
}

// GS1's dates YYMMDD: the production, due, packaging, best-before, sell-by and expiry dates.
bool IsDateIdentifier(const QByteArray& code) {
  static const QByteArray kDates[] = {"11", "12", "13", "15", "16", "17"};
  return std::find(std::begin(kDates), std::end(kDates), code) != std::end(kDates);
}

// Identifiers whose data GS1 writes in another character set than 82: the component/part
// identifier (set 39) and the digital signature (set 64).
bool HasOwnCharacterSet(const QByteArray& code) { return code == "8010" || code == "8030"; }

// Six digits YYMMDD naming a day the month has, or day 00 (the month as a whole). Two-digit
// years fall in one century, where every fourth year is a leap year.
bool IsGs1Date(const QString& text) {
  if (text.size() != 6 || !std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
    return false;
  const int year = 2000 + text.left(2).toInt();
  const int month = text.mid(2, 2).toInt();
  const int day = text.mid(4, 2).toInt();
  return month >= 1 && month <= 12 && (day == 0 || QDate::isValid(year, month, day));
}

bool IsInCharacterSet82(const QString& text) {
  return std::all_of(text.begin(), text.end(), [](QChar c) { return Symbologies::IsGs1Character(c.unicode()); });
}

// The rule of the identifier's own kind of data that the value breaks (the id of its hint), or 0.
// A printer-clock variable's value holds the printer's field markers and is not looked at.
int BrokenDataRule(const TAppID& app, const TVoraContents& value, const TVar& var) {
  if (var.InputType == InputPrinterClock)
    return 0;
  const QString text = value.GetWide();
  if (IsDateIdentifier(app.GetAppID()))
    return IsGs1Date(text) ? 0 : AppIDDateHint;
  const bool alphanumeric = !(app.Attributes & TAppID::kNumeric) && !HasOwnCharacterSet(app.GetAppID());
  return alphanumeric && !IsInCharacterSet82(text) ? AppIDCharacterSetHint : 0;
}

}  // namespace

int CheckAppID(TLabel& label, const TAppID& app, const TVoraContents& value, TVar& var, int multiplier) {
  if (DeskTop.bExportingToTerminal || DeskTop.bExportingToForm)
    return 0;
  const TFormat* numeric = label.FindFormat(kNumericFormat);
  if ((app.Attributes & TAppID::kNumeric) && !IsNumeric(numeric, value, var)) {
    QueueNotNumeric(numeric, app, value, var);
    return AppIDValueRefused;
  }
  const int hint = IsLengthRight(app, value.Length(), multiplier) ? BrokenDataRule(app, value, var) : AppIDLengthHint;
  if (hint == 0)
    return 0;
  ExtVoraError.AddError(AppIDDescription, TVoraContents("AppDesc=" + app.Description));
  ExtVoraError.AddError(hint, TVoraContents());
  return AppIDValueRefused;
}
