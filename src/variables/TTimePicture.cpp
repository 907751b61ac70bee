/*
 * Reads, steps and writes times of day in the form that a picture text describes. SetKonvPicture
 * translates the text into settings for TKonv, and both Parse and Render go through it, so values
 * are read by the same rules by which they are written. Hour, Minute and Second hold the last time
 * worked on; while bValueParsed is set, Increment and FormatValue use these fields and do not look
 * at the text passed in. SetOutputValue copies them from the input picture, which therefore has to
 * have its value before the output picture renders.
 */
#include "variables/TTimePicture.h"

#include "core/TKonv.h"
#include "core/TextEncoding.h"
#include "platform/Clock.h"
#include "platform/CodePages.h"

#include <QTime>

#include <algorithm>

namespace {

constexpr int kDesignatorLength = 4;

// The strict time syntax: outside braces only H, M, S, ":", spaces and braced text; each of H, M
// and S one field of at most two letters; at most three ":", each starting a new field. A space
// separates nothing, so a letter of another kind after it still continues the field before.
bool TimeSyntaxOK(const QString& picture, bool strict) {
  int depth = 0;
  int colons = 0;
  QChar field;
  int fieldLength = 0;
  QString seen;
  for (const QChar c : picture) {
    if (depth > 0) {
      // Braces may nest; text inside them is skipped unchecked until the outermost one closes.
      depth += c == u'{' ? 1 : (c == u'}' ? -1 : 0);
      continue;
    }
    if (c == u'{') {
      ++depth;
    } else if (c == u':') {
      if (++colons > 3)
        return false;
      // Forgetting the field lets another letter follow, but seen still remembers the old one:
      // "HH:MM" passes and "HH:HH" does not.
      field = QChar();
    } else if (c == u' ') {
      // The field stays open across the space, so "HH MM" is refused at the first M.
      continue;
    } else if (c == u'H' || c == u'M' || c == u'S') {
      if (c == field) {
        if (++fieldLength > 2)
          return false;
      } else {
        if (!field.isNull() || seen.contains(c))
          return false;
        seen += c;
        field = c;
        fieldLength = 1;
      }
    } else {
      return false;  // a "}" outside braces, or any other character
    }
  }
  // Hours and minutes are demanded only when strict: "HH:SS" passes otherwise.
  return !strict || (seen.contains(u'H') && seen.contains(u'M'));
}

// A brace takes precedence over a parenthesis, even one that comes earlier in the text; -1 means
// that there is neither.
qsizetype OpeningBracket(const QString& text) {
  const qsizetype brace = text.indexOf(u'{');
  return brace >= 0 ? brace : text.indexOf(u'(');
}

qsizetype ClosingBracket(const QString& text) {
  const qsizetype brace = text.indexOf(u'}');
  return brace >= 0 ? brace : text.indexOf(u')');
}

// Splits at the first "," or, when there is none, the first "/"; both empty without either.
void SplitDesignators(const QString& text, QString& first, QString& second) {
  qsizetype split = text.indexOf(u',');
  if (split < 0)
    split = text.indexOf(u'/');
  first.clear();
  second.clear();
  if (split < 0)
    return;
  // "AM,PM" gives "AM" and "PM". Each part is cut to four characters.
  first = text.left(split).left(kDesignatorLength);
  second = text.mid(split + 1).left(kDesignatorLength);
}

// Rounds towards minus infinity, where plain division rounds towards zero: -10 by 60 gives -1,
// which leaves a remainder of 50 instead of -10. The divisor has to be positive.
std::int64_t FloorDivision(std::int64_t value, std::int64_t by) {
  return value >= 0 ? value / by : -((-value + by - 1) / by);
}

}  // namespace

TTimePicture::TTimePicture() {
  Type = PictureTime;
  std::string format;
  TKonv(1).GetTimePicture(format, true);
  Picture = FromRegionalFormat(format);
}

TTimePicture::TTimePicture(const TTimePicture& other) : TThreePartPicture(other) {}

QString TTimePicture::FromRegionalFormat(const std::string& format) {
  QString picture = CodePages::toWide(QByteArray::fromStdString(format));
  // A text that already has a colon is returned unchanged. Otherwise every character outside
  // braces that is no time letter becomes one: "HH.mm.ss" turns into "HH:mm:ss".
  if (picture.contains(u':'))
    return picture;
  // The depth is held at 0 or above; a stray "}" would otherwise make it negative and stop all
  // later replacements.
  int depth = 0;
  for (QChar& c : picture) {
    if (c == u'{')
      ++depth;
    else if (c == u'}')
      depth = std::max(depth - 1, 0);
    else if (depth == 0 && !QStringView(u"HhMmSs").contains(c))
      c = u':';
  }
  return picture;
}

void TTimePicture::Designators(const QString& text, QString& first, QString& second) {
  const qsizetype open = OpeningBracket(text);
  const qsizetype close = ClosingBracket(text);
  first.clear();
  second.clear();
  // For "HH:mm{AM,PM}" the brackets stand at 5 and 11, so the five characters "AM,PM" are split.
  // Missing or reversed brackets leave both results empty.
  if (open >= 0 && close > open)
    SplitDesignators(text.mid(open + 1, close - open - 1), first, second);
}

// Finds the leftmost time letter, looking at the first place of each letter and passing over those
// inside the brackets, so that the M of a designator is not taken for minutes. "{AM,PM} HH:mm"
// gives 8; a picture without time letters gives 0.
qsizetype TTimePicture::TimeStart() const {
  const qsizetype open = OpeningBracket(Picture);
  const qsizetype close = ClosingBracket(Picture);
  const bool bracketed = open >= 0 && close >= 0;
  qsizetype start = -1;
  for (const QChar letter : QStringView(u"HhMmSs")) {
    const qsizetype pos = Picture.indexOf(letter);
    if (pos < 0 || (bracketed && pos > open && pos < close))
      continue;
    if (start < 0 || pos < start)
      start = pos;
  }
  return std::max<qsizetype>(start, 0);
}

bool TTimePicture::IsTimeMarkerFirst() const {
  const qsizetype open = OpeningBracket(Picture);
  return open >= 0 && open < TimeStart();
}

void TTimePicture::SetKonvPicture(TKonv& konv) const {
  const QString& p = Picture;
  const bool forced12 = p.contains(u"h12");
  const bool forced24 = p.contains(u"h24");
  // A small "h" means the 12-hour clock unless "h24" appears without "h12": "hh:mm" is 12-hour,
  // "HH:mm" and "h24:mm" are 24-hour.
  const bool clock24 = !p.contains(u'h') || (!forced12 && forced24);
  const bool leadingZero = p.contains(u"hh") || p.contains(u"HH");
  const bool seconds = p.contains(u's') || p.contains(u'S');
  const bool hours = p.contains(u'h') || p.contains(u'H');
  const qsizetype firstM = p.indexOf(u'M');
  // A capital M right after A or P belongs to "AM" or "PM" and does not ask for minutes; only the
  // first M is tested.
  const bool mOfDesignator = firstM > 0 && (p[firstM - 1] == u'A' || p[firstM - 1] == u'P');
  const bool minutes = p.contains(u'm') || (firstM >= 0 && !mOfDesignator);

  const qsizetype start = TimeStart();
  // The separator is the character after the hour field, which is two long in "HH:mm", three in
  // "h12:mm" and one in "h:mm". If the text ends there, the separator is empty.
  const qsizetype separatorAt = start + (leadingZero ? 2 : (forced12 || forced24 ? 3 : 1));
  const QString separator = separatorAt < p.size() ? QString(p[separatorAt]) : QString();

  QString first, second;
  // A picture with no time field at all, such as "AM/PM", is taken as a bare pair of designators
  // without brackets.
  if (!hours && !minutes && !seconds && !p.isEmpty())
    SplitDesignators(p, first, second);
  else
    Designators(p, first, second);
  konv.SetTimePicture(clock24 ? 1 : 0, NarrowString(separator).c_str(), NarrowString(first).c_str(),
                      NarrowString(second).c_str(), leadingZero ? 1 : 0, seconds ? 1 : 0, minutes ? 1 : 0,
                      hours ? 1 : 0);
}

TTimePicture::Parts TTimePicture::Parse(const TVoraContents& value) const {
  TKonv konv(0);
  SetKonvPicture(konv);
  // Starts from zero, so a part that the conversion does not set counts as 0.
  Parts parts{0, 0, 0};
  konv.StringToTime(NarrowString(value), parts.hour, parts.minute, parts.second);
  return parts;
}

void TTimePicture::GetInternalValue(const TVoraContents& value) {
  const Parts parts = Parse(value);
  Hour = parts.hour;
  Minute = parts.minute;
  Second = parts.second;
  bValueParsed = true;
}

TVoraContents TTimePicture::Render(int hour, int minute, int second) const {
  TKonv konv(0);
  SetKonvPicture(konv);
  std::string text;
  konv.TimeToString(text, hour, minute, second, IsTimeMarkerFirst());
  return TVoraContents(QByteArray::fromStdString(text));
}

int TTimePicture::LongestValue() const {
  int longest = static_cast<int>(Picture.size());
  // Tries every hour, because the hour's digits and the designator can change the length; the
  // picture's own length is the least that is returned.
  for (int hour = 0; hour < 24; ++hour)
    longest = std::max(longest, Render(hour, 59, 59).Length());
  return longest;
}

bool TTimePicture::StringOK(const TVoraContents& value) {
  // The fields are overwritten and marked as parsed even when the value turns out to be no valid
  // time.
  GetInternalValue(value);
  return QTime::isValid(Hour, Minute, Second);
}

bool TTimePicture::PictureOK(QString& picture, bool strict) {
  // Changes the caller's text, braced designators included, so that the syntax check needs to know
  // capital letters only.
  picture = picture.toUpper();
  return TimeSyntaxOK(picture, strict);
}

int TTimePicture::GetUnknownValue(TVoraContents& out, bool sample) {
  if (ShowsSample(sample))
    return MakeValue(out, Clock::TimeOfDay());
  const qsizetype open = Picture.indexOf(u'{');
  if (open < 0) {
    out = TVoraContents(Picture);
    return 0;
  }
  // Shows the first designator without its brace: "HH:mm{AM,PM}" gives "HH:mmAM". Without a comma
  // the designator runs to the "}", and without that to the end of the text.
  qsizetype designatorEnd = Picture.indexOf(u',', open);
  if (designatorEnd < 0)
    designatorEnd = Picture.indexOf(u'}', open);
  if (designatorEnd < 0)
    designatorEnd = Picture.size();
  out = TVoraContents(Picture.left(open) + Picture.mid(open + 1, designatorEnd - open - 1));
  return 0;
}

int TTimePicture::CompareValues(const TVoraContents& a, const TVoraContents& b) {
  const Parts first = Parse(a);
  const Parts second = Parse(b);
  // Compares hour, then minute, then second, so 9:05 comes before 10:00 although its text would
  // sort after it. The stored fields are not touched.
  const auto key = [](const Parts& p) { return std::tuple(p.hour, p.minute, p.second); };
  if (key(first) == key(second))
    return 0;
  return key(first) < key(second) ? -1 : 1;
}

int TTimePicture::Increment(TVoraContents& value, const TIncStep& step, int incType) {
  // While a parsed time is held, value serves only as output; a caller with a new text has to
  // clear bValueParsed first.
  if (!bValueParsed)
    GetInternalValue(value);
  const std::int64_t direction = IncrementDirection(incType);
  std::int64_t second = Second;
  std::int64_t minute = Minute;
  std::int64_t hour = Hour;
  // Works from seconds up to hours so that each carry reaches the next unit. 10:59:50 plus 15
  // seconds gives second 65, then minute 60 and second 5, then 11:00:05. Going down, 00:00:10
  // minus 20 seconds ends at 23:59:50.
  if (step.StepSec > 0) {
    second += direction * step.StepSec;
    minute += FloorDivision(second, 60);
    second -= FloorDivision(second, 60) * 60;
  }
  if (step.StepMin > 0)
    minute += direction * step.StepMin;
  hour += FloorDivision(minute, 60);
  minute -= FloorDivision(minute, 60) * 60;
  if (step.StepHour > 0)
    hour += direction * step.StepHour;
  hour -= FloorDivision(hour, 24) * 24;  // the date carries nothing: 23:30 plus an hour is 00:30
  // Stored back, so that the next step goes on from this time without parsing the rendered text.
  Hour = static_cast<std::int32_t>(hour);
  Minute = static_cast<std::int32_t>(minute);
  Second = static_cast<std::int32_t>(second);
  value = Render(Hour, Minute, Second);
  return 0;
}

int TTimePicture::MakeValue(TVoraContents& out, const PictureValue& value) {
  const QTime* time = std::get_if<QTime>(&value);
  // A number or a date is left to the caller, with out and the fields unchanged.
  if (!time)
    return kNotHandled;
  out = Render(time->hour(), time->minute(), time->second());
  Hour = time->hour();
  Minute = time->minute();
  Second = time->second();
  return 0;
}

int TTimePicture::FormatValue(TVoraContents value, TVoraContents& out) {
  if (!bValueParsed)
    GetInternalValue(value);
  out = Render(Hour, Minute, Second);
  return 0;
}

int TTimePicture::SetOutputValue(const TVoraContents& /*in*/, TVoraContents& out, TPicture* inputPicture) {
  // The input text is not read at all. If the input picture is null or not a time picture, this
  // picture's own fields are rendered.
  const auto* input = dynamic_cast<const TTimePicture*>(inputPicture);
  if (!input)
    input = this;
  Hour = input->Hour;
  Minute = input->Minute;
  Second = input->Second;
  out = Render(Hour, Minute, Second);
  return 0;
}

void TTimePicture::FillComboBoxData(QStringList& list, bool printerFormats, TLabel* label, bool withOutputOnly) const {
  TPicture::FillComboBoxData(list, printerFormats, label, withOutputOnly);
  // The printer's clock prints only its own formats.
  if (!(printerFormats && label) && !list.contains(Picture, Qt::CaseInsensitive))
    list.append(Picture);
}
