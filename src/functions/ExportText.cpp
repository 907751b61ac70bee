/*
 * Builds a command text through chained calls, recording problems in flags instead of stopping.
 * Finish returns a text even when it is not sound, so IsSound has to be asked separately.
 */
#include "functions/ExportText.h"

#include <QString>

namespace {

constexpr int kHeaderLength = 6;
constexpr int kLongestBody = 999;

}  // namespace

ExportText::ExportText() : Text(QByteArray(2, kEscape) + "#XXX") {}

ExportText& ExportText::Number(int value, int width) {
  // The width is only a minimum: 7 becomes "007", while 1234 keeps four digits, sets Overflow and
  // is still appended.
  const QByteArray digits = QString::asprintf("%0*d", width, value).toLatin1();
  if (digits.size() > width)
    Overflow = true;
  Text += digits;
  return *this;
}

ExportText& ExportText::Plain(int value) {
  Text += QByteArray::number(value);
  return *this;
}

ExportText& ExportText::Command(const QByteArray& text) {
  Text += text;
  return *this;
}

ExportText& ExportText::Data(const QByteArray& text) {
  if (text.contains(kEscape))
    HoldsEscape = true;
  Text += text;
  return *this;
}

QByteArray ExportText::Finish() const {
  const int body = static_cast<int>(Text.size()) - kHeaderLength;
  QByteArray text = Text;
  // Overwrites the "XXX" at positions 3 to 5; left(3) keeps the header at six characters even for
  // a longer count.
  text.replace(3, 3, QString::asprintf("%03d", body).toLatin1().left(3));
  return text;
}

bool ExportText::IsSound() const { return !Overflow && !HoldsEscape && Text.size() - kHeaderLength <= kLongestBody; }

bool HoldsEscape(const TVoraContents& text) { return text.GetWide().contains(QChar(ExportText::kEscape)); }
