#include "functions/AppIDCheck.h"

#include "core/TDeskTop.h"
#include "core/TExtVoraError.h"
#include "core/TextQuoting.h"
#include "functions/TAppID.h"
#include "label/TLabel.h"
#include "variables/TFormat.h"
#include "variables/TPicture.h"
#include "variables/TVar.h"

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

}  // namespace

int CheckAppID(TLabel& label, const TAppID& app, const TVoraContents& value, TVar& var, int multiplier) {
  if (DeskTop.bExportingToTerminal || DeskTop.bExportingToForm)
    return 0;
  const TFormat* numeric = label.FindFormat(kNumericFormat);
  if ((app.Attributes & TAppID::kNumeric) && !IsNumeric(numeric, value, var)) {
    QueueNotNumeric(numeric, app, value, var);
    return AppIDValueRefused;
  }
  if (!IsLengthRight(app, value.Length(), multiplier)) {
    ExtVoraError.AddError(AppIDDescription, TVoraContents("AppDesc=" + app.Description));
    ExtVoraError.AddError(AppIDLengthHint, TVoraContents());
    return AppIDValueRefused;
  }
  return 0;
}
