#include "variables/TFPPicture.h"

#include "core/TKonv.h"
#include "core/TextEncoding.h"
#include "outside/common/StrictNumber.h"
#include "platform/CodePages.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kMaxDefaultDecimals = 9;

// The roles of "." and "," in a number picture; a null character has no role.
struct SeparatorRoles {
  QChar decimal;
  QChar thousands;
};

QChar Other(QChar separator) { return separator == u'.' ? u',' : u'.'; }

// One occurrence of a separator makes it the decimal separator, several the thousands separator;
// with both, the one that occurs last is the decimal separator.
SeparatorRoles RolesOf(const QString& picture) {
  const bool dot = picture.contains(u'.');
  const bool comma = picture.contains(u',');
  if (dot && comma) {
    const QChar decimal = picture.lastIndexOf(u'.') > picture.lastIndexOf(u',') ? u'.' : u',';
    return {decimal, Other(decimal)};
  }
  if (!dot && !comma)
    return {u'.', QChar()};
  const QChar separator = dot ? u'.' : u',';
  if (picture.count(separator) == 1)
    return {separator, QChar()};
  return {QChar(), separator};
}

int DecimalsOf(const QString& picture, const SeparatorRoles& roles) {
  if (roles.decimal.isNull())
    return 0;
  const qsizetype at = picture.lastIndexOf(roles.decimal);
  return at < 0 ? 0 : static_cast<int>(picture.size() - at - 1);
}

// Whether the parse, which drops every thousands separator and takes the sign from a "-" wherever
// it stands, reads the number that the text writes: one decimal separator at most, and thousands
// separators only between groups of three digits. "1234.5" under #.###,## would read as 12345.
bool ReadsAsWritten(QString number, QChar decimal, QChar thousands) {
  number.remove(u'-');
  const qsizetype point = number.indexOf(decimal);
  if (point >= 0 && number.indexOf(decimal, point + 1) >= 0)
    return false;
  return GroupedAsWritten(QStringView(number).left(point < 0 ? number.size() : point), thousands);
}

std::string CharText(QChar c) { return c.isNull() ? std::string() : std::string(1, static_cast<char>(c.unicode())); }

QString DefaultPicture(const TKonv& konv) {
  const QString digit = konv.iLzero == 1 ? "9" : "#";
  const QString thousands = CodePages::toWide(konv.sThousand);
  const QString group = digit.repeated(3);
  return group + thousands + group + thousands + group + CodePages::toWide(konv.sDecimal) +
         digit.repeated(std::clamp(konv.iDigits, 0, kMaxDefaultDecimals));
}

}  // namespace

TFPPicture::TFPPicture() {
  Type = PictureFloat;
  Picture = DefaultPicture(TKonv(1));
}

TFPPicture TFPPicture::ProgramForm() {
  TFPPicture form;
  form.Picture = DefaultPicture(TKonv(0));
  return form;
}

void TFPPicture::SetKonvPicture(TKonv& konv) const {
  const SeparatorRoles roles = RolesOf(Picture);
  konv.SetNumberPicture(CharText(roles.thousands).c_str(), CharText(roles.decimal).c_str(), DecimalsOf(Picture, roles),
                        Picture.contains(u'9') ? 1 : 0);
}

QString TFPPicture::ValueCharacters() const { return ",.-"; }

bool TFPPicture::StringOK(const TVoraContents& value) {
  const QString text = value.GetWide();
  const QString allowed = ValueCharacters();
  for (const QChar c : text) {
    if (!(c >= u'0' && c <= u'9') && !allowed.contains(c))
      return false;
  }
  // A value may not put a thousands separator after its decimal separator. A picture that gives
  // "." or "," no decimal role takes the other character as the decimal separator here.
  const SeparatorRoles roles = RolesOf(Picture);
  const QChar decimal = roles.decimal.isNull() ? Other(roles.thousands) : roles.decimal;
  const QChar thousands = Other(decimal);
  if (text.contains(decimal) && text.contains(thousands) && text.lastIndexOf(decimal) < text.lastIndexOf(thousands))
    return false;
  return ReadsAsWritten(NumberText(value).GetWide(), decimal, thousands);
}

bool TFPPicture::PictureOK(QString& picture, bool /*strict*/) {
  if (!std::all_of(picture.cbegin(), picture.cend(), [](QChar c) { return QStringView(u"9#,.").contains(c); }))
    return false;
  if (!picture.contains(u'.') || !picture.contains(u','))
    return true;
  const QChar last = picture.lastIndexOf(u'.') > picture.lastIndexOf(u',') ? u'.' : u',';
  return picture.count(last) == 1;
}

double TFPPicture::ParseNumber(const TVoraContents& value) const {
  TKonv konv(0);
  SetKonvPicture(konv);
  double number = 0.0;
  konv.StringToNumber(NarrowString(NumberText(value)), number);
  return number;
}

// A picture that gives "." or "," no decimal role takes the other character as the decimal
// separator, as StringOK does.
std::optional<double> TFPPicture::StrictNumber(const TVoraContents& value) const {
  const SeparatorRoles roles = RolesOf(Picture);
  return ReadNumberStrictly(NumberText(value).GetWide(), roles.decimal.isNull() ? Other(roles.thousands) : roles.decimal,
                            roles.thousands);
}

TVoraContents TFPPicture::RenderNumber(double value) const {
  TKonv konv(0);
  SetKonvPicture(konv);
  std::string text;
  konv.NumberToString(text, value, konv.iDigits, true);
  return TVoraContents(QByteArray::fromStdString(text));
}

bool TFPPicture::Placeholder(TVoraContents& out) const {
  out = TVoraContents(Picture);
  return true;
}

int TFPPicture::GetUnknownValue(TVoraContents& out, bool sample) {
  if (ShowsSample(sample))
    out = RenderNumber(SampleNumber());
  else
    Placeholder(out);
  return 0;
}

int TFPPicture::CompareValues(const TVoraContents& a, const TVoraContents& b) {
  const double first = ParseNumber(a);
  const double second = ParseNumber(b);
  if (first > second)
    return 1;
  return first < second ? -1 : 0;
}

int TFPPicture::Increment(TVoraContents& value, const TIncStep& step, int incType) {
  GetInternalValue(value);
  Value += static_cast<double>(IncrementDirection(incType)) * step.StepInt;
  value = RenderNumber(Value);
  return 0;
}

int TFPPicture::MakeValue(TVoraContents& out, const PictureValue& value) {
  const double* number = std::get_if<double>(&value);
  if (!number)
    return kNotHandled;
  out = RenderNumber(*number);
  return 0;
}

int TFPPicture::FormatValue(TVoraContents value, TVoraContents& out) {
  GetInternalValue(value);
  out = RenderNumber(Value);
  return 0;
}

int TFPPicture::SetOutputValue(const TVoraContents& in, TVoraContents& out, TPicture* inputPicture) {
  auto* input = dynamic_cast<TFPPicture*>(inputPicture);
  if (!input)
    input = this;
  input->GetInternalValue(in);
  Value = input->Value;
  out = RenderNumber(Value);
  return 0;
}
