/*
 * Checks a multi-line value and re-breaks its over-long lines until it fits or is refused. The
 * IsValidInput overloads lead into one template that serves byte and wide text alike; it filters
 * the characters, has the text split into a line table, and rebuilds both text and table after a
 * break, since a break shifts what follows. The work is done on a copy, so a refused value comes
 * back as it went in.
 */
#include "variables/TVarValidator.h"

#include "core/ControlCharNotation.h"
#include "core/ErrorHandler.h"
#include "variables/EditChecks.h"

namespace {

int EncodedLength(const QByteArray& line) { return EncodeContents(TVoraContents(line), true).Length(); }
int EncodedLength(const QString& line) { return EncodeContents(TVoraContents(line), false).Length(); }

template <class Text>
std::vector<TVarValidator::LineParameters> Parameters(const Text& text) {
  // One line is there from the start, so an empty text counts as one line of length 0. For "ab",
  // CR LF, "cd" the starts are 0 and 4; a CR or LF standing alone does not separate.
  std::vector<TVarValidator::LineParameters> lines(1);
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == '\r' && text[i + 1] == '\n') {
      lines.back().rawLength = static_cast<int>(i) - lines.back().start;
      lines.push_back({static_cast<int>(i) + 2, 0, 0});
      ++i;
    }
  }
  lines.back().rawLength = static_cast<int>(text.size()) - lines.back().start;
  for (TVarValidator::LineParameters& line : lines)
    line.encodedLength = EncodedLength(text.mid(line.start, line.rawLength));
  return lines;
}

}  // namespace

std::vector<TVarValidator::LineParameters> TVarValidator::GetTextParameters(const QByteArray& text) {
  return Parameters(text);
}

std::vector<TVarValidator::LineParameters> TVarValidator::GetTextParameters(const QString& text) {
  return Parameters(text);
}

bool TVarValidator::IsValidInput(QByteArray& text) const { return validate(text, -1, nullptr); }

bool TVarValidator::IsValidInput(QString& text) const { return validate(text, -1, nullptr); }

bool TVarValidator::IsValidInput(QString& text, int caret, int& position) const {
  position = -1;
  return validate(text, caret, &position);
}

bool TVarValidator::IsValid(const TVoraContents& text) const { return FilterCheck(Allowed).IsValid(text); }

void TVarValidator::Error(HWND owner) const { ErrorHandler(kErrorMessage, owner); }

template <class Text>
bool TVarValidator::validate(Text& text, int caret, int* position) const {
  if (!FilterCheck(Allowed).IsValid(TVoraContents(text)))
    return false;
  const auto tooMany = [this](size_t lines) {
    return static_cast<int>(lines) > MaxLines || static_cast<int>(lines) > kMaxTableLines;
  };
  Text work = text;
  std::vector<LineParameters> lines = GetTextParameters(work);
  if (tooMany(lines.size()))
    return false;
  for (size_t i = 0; i < lines.size(); ++i) {
    // A copy, because lines is replaced below while line is still read.
    const LineParameters line = lines[i];
    if (line.encodedLength <= LineLength)
      continue;
    const Text raw = work.mid(line.start, line.rawLength);
    int cut = std::max(LineLength, 0);
    int shift = 0;
    if (bWrap) {
      for (int k = std::min(LineLength, int(raw.size())) - 1; k >= 1; --k) {
        if (raw[k] == ' ') {
          cut = k + 1;
          // Makes up for a break before the limit. With limit 10, "hello world foo" has its blank
          // at 5, so cut is 6 and shift 4; a caret at 12 goes to 8 + 2 + 4 = 14.
          shift = LineLength - k - 1;
          break;
        }
      }
    }
    // The next line's text follows without its old CR LF, so the two join: with limit 3, "abcd",
    // CR LF, "ef" becomes "abc", CR LF, "def".
    Text next = work.left(line.start + cut) + Text("\r\n") + raw.mid(cut);
    if (i + 1 < lines.size())
      next += work.mid(lines[i + 1].start);
    work = next;
    lines = GetTextParameters(work);
    if (tooMany(lines.size()))
      return false;
    // The caret behind the limit moves with the text onto the next line.
    if (position && caret > line.start + LineLength && i + 1 < lines.size()) {
      *position = lines[i + 1].start + (caret - line.start - LineLength) + shift;
      caret = *position;
    }
  }
  text = work;
  LastText = QString(TVoraContents(work).GetWide());
  return true;
}
