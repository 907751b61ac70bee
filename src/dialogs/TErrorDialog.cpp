/*
 * Shows either the first of a list of messages or all of them, rebuilding Text at each toggle and
 * normalising the caller's strings in place.
 */
#include "dialogs/TErrorDialog.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

}  // namespace

QString TErrorDialog::NormalizeLineEnds(const QString& text) {
  QString normal;
  normal.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    // "a\r\nb\nc" becomes "a\r\nb\r\nc"; a second pass changes nothing, so repeated toggling is
    // harmless.
    if (text[i] == QLatin1Char('\n') && (i == 0 || text[i - 1] != QLatin1Char('\r')))
      normal += QLatin1Char('\r');
    normal += text[i];
  }
  return normal;
}

void TErrorDialog::SetupWindow() {
  bDetail = false;
  if (Messages.isEmpty()) {
    Text.clear();
    return;
  }
  Messages[0] = NormalizeLineEnds(Messages[0]);
  Text = Messages[0];
}

void TErrorDialog::ShowDetailClicked() {
  if (bDetail) {
    bDetail = false;
    SetupWindow();
    return;
  }
  bDetail = true;
  Text.clear();
  for (QString& message : Messages) {
    message = NormalizeLineEnds(message);
    Text += message + kCrLf + kCrLf;
  }
}
