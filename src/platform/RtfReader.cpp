/*
 * Reads RTF bytes into a QTextDocument in a single pass without going back. Parser::Run takes one
 * byte at a time: braces save and restore the group state, a backslash starts a control word, and
 * other bytes go to the text or to the font or colour table, whichever the group's destination
 * names. Text passes through two buffers: narrow_ gathers bytes until their code page can decode
 * them, and run_ gathers characters of one format until the cursor inserts them. The order
 * matters: narrow_ has to be decoded before the font changes, and both buffers emptied before a
 * paragraph ends.
 */
#include "platform/RtfReader.h"

#include "platform/CodePages.h"

#include <QColor>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <climits>
#include <map>
#include <optional>
#include <vector>

namespace {

enum class Destination { Text, FontTable, ColourTable, Skipped };

// What a group inherits from its parent and may change.
struct GroupState {
  Destination destination = Destination::Text;
  // -1 means that no \f has been seen, so the font of \deff applies, even when \deff is read
  // later.
  int font = -1;
  int halfPoints = RtfReader::kDefaultHalfPoints;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  int colour = 0;
  bool marked = false;
  int unicodeSkip = 1;
  bool operator==(const GroupState&) const = default;
};

struct FontEntry {
  QString name;
  int charset = 0;
};

// A control word with its optional signed parameter, or a control symbol (one character).
struct ControlWord {
  QByteArray word;
  std::optional<int> parameter;
  bool endedWithSpace = false;
};

// state_ is the running state and groups_ holds those of the enclosing groups. The tables, the
// alignment and the two text buffers lie outside the groups, so a closing brace does not restore
// them.
class Parser {
public:
  Parser(QByteArrayView rtf, QTextDocument& document) : rtf_(rtf), cursor_(&document) {}

  bool Run();

private:
  bool atEnd() const { return at_ >= rtf_.size(); }
  char peek() const { return rtf_[at_]; }
  ControlWord readControl();
  bool handleControl(const ControlWord& control);
  bool handleDestination(const QByteArray& word);
  void handleFormatting(const ControlWord& control);
  void handleTableWord(const ControlWord& control);
  void text(QChar character);
  void narrowByte(char byte);
  void tableText(char byte);
  void flushNarrow();
  void flushRun();
  void endParagraph();
  // The last paragraph takes the alignment in force at the end.
  void finish();
  // The format of the running state, made again only when the state or the tables changed.
  const QTextCharFormat& currentFormat();
  QTextCharFormat makeFormat() const;
  int codePage() const;
  void openGroup();
  bool closeGroup();

  QByteArrayView rtf_;
  qsizetype at_ = 0;
  QTextCursor cursor_;
  std::vector<GroupState> groups_;
  // Open groups beyond kMaxKeptDepth. They are only counted, so that their closing braces do not
  // pop a state that belongs to an outer group.
  int unkeptDepth_ = 0;
  GroupState state_;
  std::map<int, FontEntry> fonts_;
  int tableFont_ = -1;
  QByteArray tableName_;
  std::vector<QColor> colours_;
  int red_ = 0, green_ = 0, blue_ = 0;
  bool colourSet_ = false;
  int defaultFont_ = 0;
  int ansiCodePage_ = 1252;
  Qt::Alignment alignment_ = Qt::AlignLeft;
  QByteArray narrow_;
  QString run_;
  // The format run_ was gathered in. It is kept apart from state_, which may have moved on by the
  // time the run is inserted.
  QTextCharFormat runFormat_;
  int pendingSkip_ = 0;
  QTextCharFormat madeFormat_;
  // The state madeFormat_ was built from. Whatever makeFormat reads from outside GroupState must
  // reset this when it changes, or the old format stays in use.
  std::optional<GroupState> madeFor_;
};

int Digit(char c) { return c >= '0' && c <= '9' ? c - '0' : -1; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool Parser::Run() {
  // The signature is only looked at, not consumed: the loop reads the same brace again and so
  // pushes the root group that closeGroup later finds.
  if (!rtf_.startsWith("{\\rtf"))
    return false;
  while (!atEnd()) {
    const char c = rtf_[at_++];
    switch (c) {
    case '{': openGroup(); break;
    case '}':
      if (!closeGroup()) {
        finish();
        // The root group has closed, so bytes after it are ignored.
        return true;
      }
      break;
    case '\\':
      if (!handleControl(readControl())) {
        finish();
        return false;
      }
      break;
    // Raw line breaks in the source are no content; a paragraph ends at \par or at an escaped line
    // break.
    case '\r':
    case '\n': break;
    default:
      if (state_.destination == Destination::Text)
        narrowByte(c);
      else if (state_.destination != Destination::Skipped)
        tableText(c);
      break;
    }
  }
  // The root group was never closed: cut short.
  finish();
  return false;
}

ControlWord Parser::readControl() {
  ControlWord control;
  if (atEnd())
    return control;
  // A symbol is exactly one character: it takes no parameter, and a space after it stays text.
  if (!IsLetter(peek())) {
    control.word = QByteArray(1, rtf_[at_++]);
    return control;
  }
  // Words are at most 32 letters; the rest of a longer one is read as text.
  while (!atEnd() && IsLetter(peek()) && control.word.size() < 32)
    control.word += rtf_[at_++];
  bool negative = false;
  // The minus belongs to the word only when a digit follows; otherwise it is left to be read as
  // text.
  if (!atEnd() && peek() == '-' && at_ + 1 < rtf_.size() && Digit(rtf_[at_ + 1]) >= 0) {
    negative = true;
    ++at_;
  }
  if (!atEnd() && Digit(peek()) >= 0) {
    // The whole parameter is read; beyond ten digits it stays at its bound.
    qint64 value = 0;
    // The bound is one above INT_MAX so that -2147483648 can still be reached. 99999999999 stops
    // at 2147483648 and is then clamped to 2147483647.
    for (; !atEnd() && Digit(peek()) >= 0; ++at_)
      value = std::min<qint64>(value * 10 + Digit(peek()), qint64(INT_MAX) + 1);
    value = negative ? -value : value;
    control.parameter = static_cast<int>(std::clamp<qint64>(value, INT_MIN, INT_MAX));
  }
  // One space after a word is its delimiter and is swallowed: "\b x" yields "x", while a second
  // space would be text.
  if (!atEnd() && peek() == ' ') {
    ++at_;
    control.endedWithSpace = true;
  }
  return control;
}

void Parser::openGroup() {
  flushNarrow();
  if (groups_.size() >= static_cast<size_t>(RtfReader::kMaxKeptDepth)) {
    ++unkeptDepth_;
    return;
  }
  groups_.push_back(state_);
}

// False when the root group closes.
bool Parser::closeGroup() {
  // The waiting bytes belong to the inner group, so they are decoded while its font is still in
  // state_.
  flushNarrow();
  if (unkeptDepth_ > 0) {
    --unkeptDepth_;
    return true;
  }
  // A font entry may end at its brace without a semicolon, as in {\f0 Arial}; supplying one stores
  // the name.
  if (state_.destination == Destination::FontTable && tableFont_ >= 0 && !tableName_.isEmpty())
    tableText(';');
  if (groups_.empty())
    return false;
  state_ = groups_.back();
  groups_.pop_back();
  return !groups_.empty();
}

// A control word or symbol; false when the input ends where bytes were promised (\bin).
bool Parser::handleControl(const ControlWord& control) {
  if (control.word.isEmpty())
    return true;
  const QByteArray& w = control.word;
  // Handled before the skip count and the destination checks, since raw bytes inside a skipped
  // picture may contain braces or backslashes that must not reach Run.
  if (w == "bin") {
    const qint64 length = std::max(0, control.parameter.value_or(0));
    if (length > rtf_.size() - at_) {
      at_ = rtf_.size();
      return false;
    }
    at_ += length;
    return true;
  }
  if (w == "'") {
    if (at_ + 2 > rtf_.size())
      return true;
    bool ok = false;
    const int byte = QByteArray(rtf_.data() + at_, 2).toInt(&ok, 16);
    at_ += 2;
    if (ok && state_.destination == Destination::FontTable)
      tableText(static_cast<char>(byte));
    else if (ok)
      narrowByte(static_cast<char>(byte));
    return true;
  }
  // A control word counts as one character of the fallback of \uN.
  if (pendingSkip_ > 0) {
    --pendingSkip_;
    return true;
  }
  if (state_.destination == Destination::Skipped)
    return true;
  if (handleDestination(w))
    return true;
  if (state_.destination == Destination::FontTable || state_.destination == Destination::ColourTable) {
    handleTableWord(control);
    return true;
  }
  if (w == "u" && control.parameter) {
    // Earlier bytes go first, or they would land after this character.
    flushNarrow();
    int code = *control.parameter;
    if (code < 0)
      code += 65536;
    if (code >= 0 && code <= 0xFFFF)
      text(QChar(static_cast<char16_t>(code)));
    pendingSkip_ = state_.unicodeSkip;
    return true;
  }
  if (w == "\\" || w == "{" || w == "}") {
    narrowByte(w[0]);
    return true;
  }
  // Words from here on may add a character or change the font, so the gathered bytes are decoded
  // first. The escapes above skip this because their bytes are gathered too.
  flushNarrow();
  if (w == "par" || w == "\n" || w == "\r")
    endParagraph();
  else if (w == "line")
    text(QChar::LineSeparator);
  else if (w == "tab")
    text(QLatin1Char('\t'));
  else if (w == "~")
    text(QChar::Nbsp);
  else if (w == "_")
    text(QChar(0x2011));
  else if (w == "uc")
    state_.unicodeSkip = std::clamp(control.parameter.value_or(1), 0, 16);
  else if (w == "ansicpg" && control.parameter && CodePages::isSupported(*control.parameter))
    ansiCodePage_ = *control.parameter;
  else if (w == "deff") {
    defaultFont_ = control.parameter.value_or(0);
    madeFor_.reset();
  }
  else
    handleFormatting(control);
  return true;
}

// Starts a table or a skipped destination; true when the word was one.
bool Parser::handleDestination(const QByteArray& w) {
  // "*" is in the list, so a group marked as optional is skipped whole, whatever word follows. The
  // destination lasts until the group closes and the outer state returns.
  static const QByteArrayList kSkipped = {
      "*", "stylesheet", "info", "pict", "object", "header", "footer", "headerl", "headerr", "headerf",
      "footerl", "footerr", "footerf", "footnote", "annotation", "listtable", "listoverridetable", "rsidtbl",
      "generator", "themedata", "colorschememapping", "latentstyles", "datastore", "xmlnstbl", "revtbl",
      "filetbl", "fldinst", "nonshppict", "shppict", "bkmkstart", "bkmkend", "field", "mmathPr"};
  if (w == "fonttbl") {
    state_.destination = Destination::FontTable;
    tableFont_ = -1;
    tableName_.clear();
  } else if (w == "colortbl") {
    state_.destination = Destination::ColourTable;
    colourSet_ = false;
  } else if (kSkipped.contains(w)) {
    // "field" keeps its result: only its instruction is skipped.
    if (w == "field")
      return true;
    state_.destination = Destination::Skipped;
  } else {
    return false;
  }
  return true;
}

void Parser::handleTableWord(const ControlWord& control) {
  const QByteArray& w = control.word;
  const int value = control.parameter.value_or(0);
  if (state_.destination == Destination::FontTable) {
    if (w == "f") {
      tableFont_ = value;
      tableName_.clear();
    } else if (w == "fcharset" && tableFont_ >= 0) {
      fonts_[tableFont_].charset = value;
    }
    return;
  }
  const int component = std::clamp(value, 0, 255);
  if (w == "red")
    red_ = component, colourSet_ = true;
  else if (w == "green")
    green_ = component, colourSet_ = true;
  else if (w == "blue")
    blue_ = component, colourSet_ = true;
}

void Parser::tableText(char byte) {
  if (state_.destination == Destination::ColourTable) {
    if (byte != ';')
      return;
    // An entry without components is the automatic colour.
    colours_.push_back(colourSet_ ? QColor(red_, green_, blue_) : QColor());
    madeFor_.reset();
    red_ = green_ = blue_ = 0;
    colourSet_ = false;
    return;
  }
  if (tableFont_ < 0)
    return;
  if (byte != ';') {
    tableName_ += byte;
    return;
  }
  // The name is decoded only at its semicolon, so \fcharset must have come before it. An entry
  // without one gets charset 0.
  const int charset = fonts_[tableFont_].charset;
  fonts_[tableFont_].name = CodePages::toWide(tableName_.trimmed(), CodePages::fromCharset(charset));
  madeFor_.reset();
  tableName_.clear();
}

void Parser::handleFormatting(const ControlWord& control) {
  const QByteArray& w = control.word;
  const bool on = control.parameter.value_or(1) != 0;
  if (w == "plain") {
    // \plain resets the character format but not these three, which are not formatting that it
    // governs here.
    const int skip = state_.unicodeSkip;
    const bool marked = state_.marked;
    const Destination destination = state_.destination;
    state_ = GroupState();
    state_.unicodeSkip = skip, state_.marked = marked, state_.destination = destination;
  } else if (w == "f")
    state_.font = control.parameter.value_or(0);
  else if (w == "fs")
    state_.halfPoints = std::clamp(control.parameter.value_or(RtfReader::kDefaultHalfPoints), 1, 3276);
  else if (w == "b")
    state_.bold = on;
  else if (w == "i")
    state_.italic = on;
  else if (w == "ul")
    state_.underline = on;
  else if (w == "ulnone")
    state_.underline = false;
  else if (w == "cf")
    state_.colour = std::max(0, control.parameter.value_or(0));
  else if (w == "fl")
    state_.marked = on;
  else if (w == "pard")
    alignment_ = Qt::AlignLeft;
  else if (w == "ql")
    alignment_ = Qt::AlignLeft;
  else if (w == "qr")
    alignment_ = Qt::AlignRight;
  else if (w == "qc")
    alignment_ = Qt::AlignHCenter;
  else if (w == "qj")
    alignment_ = Qt::AlignJustify;
}

int Parser::codePage() const {
  const auto font = fonts_.find(state_.font >= 0 ? state_.font : defaultFont_);
  // Charsets 0 and 1 leave the choice to the document's \ansicpg, or to 1252 when none was
  // accepted.
  if (font != fonts_.end() && font->second.charset != 0 && font->second.charset != 1)
    return CodePages::fromCharset(font->second.charset);
  return ansiCodePage_;
}

// Bytes of the code page are gathered, so that a character of two \'hh bytes is read whole.
void Parser::narrowByte(char byte) {
  if (state_.destination != Destination::Text)
    return;
  if (pendingSkip_ > 0) {
    --pendingSkip_;
    return;
  }
  narrow_ += byte;
}

void Parser::flushNarrow() {
  if (narrow_.isEmpty())
    return;
  const QString wide = CodePages::toWide(narrow_, codePage());
  // Cleared before the loop, because text may call flushRun, which calls back here and would
  // otherwise decode the same bytes again.
  narrow_.clear();
  for (QChar c : wide)
    text(c);
}

const QTextCharFormat& Parser::currentFormat() {
  if (!madeFor_ || !(*madeFor_ == state_)) {
    madeFormat_ = makeFormat();
    madeFor_ = state_;
  }
  return madeFormat_;
}

QTextCharFormat Parser::makeFormat() const {
  QTextCharFormat format;
  const auto font = fonts_.find(state_.font >= 0 ? state_.font : defaultFont_);
  if (font != fonts_.end() && !font->second.name.isEmpty())
    format.setFontFamilies({font->second.name});
  format.setFontPointSize(state_.halfPoints / 2.0);
  format.setFontWeight(state_.bold ? QFont::Bold : QFont::Normal);
  format.setFontItalic(state_.italic);
  format.setFontUnderline(state_.underline);
  // handleFormatting keeps the index from being negative, so the cast is exact. An index past the
  // table or an automatic entry sets no foreground.
  if (static_cast<size_t>(state_.colour) < colours_.size() && colours_[state_.colour].isValid())
    format.setForeground(colours_[state_.colour]);
  if (state_.marked)
    format.setProperty(RtfProperty::MarkedSpan, true);
  return format;
}

void Parser::text(QChar character) {
  if (state_.destination != Destination::Text)
    return;
  const QTextCharFormat& format = currentFormat();
  // Formats are compared, not states, so "a\b\b0 b" stays one run while "a\b b" makes two.
  if (!run_.isEmpty() && format != runFormat_)
    flushRun();
  runFormat_ = format;
  run_ += character;
}

void Parser::flushRun() {
  flushNarrow();
  if (run_.isEmpty())
    return;
  cursor_.insertText(run_, runFormat_);
  run_.clear();
}

void Parser::endParagraph() {
  flushRun();
  // Alignment is applied when the paragraph ends, so the last alignment word before \par decides
  // for the whole paragraph, and it carries on into the next.
  QTextBlockFormat block = cursor_.blockFormat();
  block.setAlignment(alignment_);
  cursor_.setBlockFormat(block);
  // The new paragraph starts in the running format, so that an empty one keeps its size.
  cursor_.insertBlock(block, currentFormat());
}

void Parser::finish() {
  flushRun();
  QTextBlockFormat block = cursor_.blockFormat();
  block.setAlignment(alignment_);
  cursor_.setBlockFormat(block);
}

}  // namespace

bool RtfReader::Read(QByteArrayView rtf, QTextDocument& document) {
  // Cleared before parsing, so after a failure the document holds the text read up to that point,
  // or nothing when the signature is missing.
  document.clear();
  Parser parser(rtf, document);
  return parser.Run();
}
