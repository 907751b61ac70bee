/*
 * Reads, edits and writes INI text while keeping comments, blank lines, order and line ends. The
 * text is held as a list of lines, each with its own line end, and queries interpret those lines
 * anew on each call. Only the positions of the section headers are cached; changes that add or
 * remove lines go through changedLines, which drops that cache. Edits stay in memory until save or
 * saveAs writes the whole text.
 */
#include "platform/IniFile.h"

#include "platform/FileReplace.h"
#include "platform/ReadAtMost.h"

#include <QFile>
#include <QFileInfo>

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

QByteArrayView trimmed(QByteArrayView text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && isBlank(text[begin]))
    ++begin;
  while (end > begin && isBlank(text[end - 1]))
    --end;
  return text.sliced(begin, end - begin);
}

bool sameKey(QByteArrayView a, QByteArrayView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

bool containsLineBreak(QByteArrayView text) { return text.contains('\r') || text.contains('\n'); }

// Drops one pair of matching quotes around a value, as the profile functions do.
QByteArrayView unquoted(QByteArrayView value) {
  // The size check keeps a value that is a single quote character from counting as its own pair.
  // Quotes that differ, as in "a', stay.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    return value.sliced(1, value.size() - 2);
  return value;
}

// Editors may put a UTF-8 byte-order mark in front of the first section; it is no part of it.
QByteArrayView withoutByteOrderMark(QByteArrayView text) {
  return text.startsWith("\xEF\xBB\xBF") ? text.sliced(3) : text;
}

}  // namespace

IniFile::IniFile(const QString& path) : path_(path) {
  // When reading fails, the object is empty and read_ stays false, which is how writeValue tells
  // an unreadable file from an empty one.
  if (const auto text = readFileText(path)) {
    parse(*text);
    read_ = true;
  }
}

// The result has no path, so save returns false until saveAs has given it one.
IniFile IniFile::fromText(QByteArrayView text) {
  IniFile file;
  file.parse(withoutByteOrderMark(text));
  file.read_ = true;
  return file;
}

std::optional<QByteArray> IniFile::readFileText(const QString& path) {
  // Only regular files: a pipe or device in place of a file would block or never end.
  if (path.isEmpty() || !QFileInfo(path).isFile())
    return std::nullopt;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return std::nullopt;
  if (file.size() > kMaxFileSize)
    return std::nullopt;
  // One byte beyond the limit shows a file that grew past it while it was read.
  QByteArray text = ReadAtMost(file, kMaxFileSize + 1);
  if (text.size() > kMaxFileSize || file.error() != QFileDevice::NoError)
    return std::nullopt;
  // A difference in size means that a mark was found, and it is always three bytes long.
  if (text.size() != withoutByteOrderMark(text).size())
    text.remove(0, 3);
  return text;
}

void IniFile::parse(QByteArrayView text) {
  QList<Line>& lines = changedLines();
  lines.clear();
  qsizetype pos = 0;
  while (pos < text.size()) {
    qsizetype end = pos;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n')
      ++end;
    qsizetype next = end;
    // CR, LF and CR LF each count as one line end. "a\r\nb" gives "a" with "\r\n" and "b" with an
    // empty end; joined again, the pieces are the same bytes.
    if (next < text.size() && text[next] == '\r')
      ++next;
    if (next < text.size() && text[next] == '\n')
      ++next;
    lines.append({text.sliced(pos, end - pos).toByteArray(), text.sliced(end, next - end).toByteArray()});
    pos = next;
  }
}

std::optional<QByteArrayView> IniFile::sectionName(QByteArrayView line) {
  const QByteArrayView text = trimmed(line);
  if (!text.startsWith('['))
    return std::nullopt;
  const qsizetype close = text.indexOf(']');
  if (close < 0)
    return std::nullopt;
  // Text after the bracket is ignored: "[ Main ] x" names the section "Main". "[]" is a header
  // too, with an empty name.
  return trimmed(text.sliced(1, close - 1));
}

bool IniFile::isComment(QByteArrayView line) {
  const QByteArrayView text = trimmed(line);
  return text.isEmpty() || text.front() == ';';
}

IniFile::Entry IniFile::entry(QByteArrayView line) {
  const QByteArrayView text = trimmed(line);
  // The first equals sign splits the line, so "a = 'b=c'" has the key "a" and the value "b=c". A
  // line without one is all key and has no value.
  const qsizetype equals = text.indexOf('=');
  if (equals < 0)
    return {text, std::nullopt};
  return {trimmed(text.first(equals)), unquoted(trimmed(text.sliced(equals + 1)))};
}

// Names are trimmed and in lower case here, so that hash lookups ignore case just as sameKey does
// for keys.
QByteArray IniFile::sectionKey(QByteArrayView name) { return trimmed(name).toByteArray().toLower(); }

const QHash<QByteArray, qsizetype>& IniFile::sectionIndex() const {
  if (!sectionIndex_) {
    sectionIndex_.emplace();
    for (qsizetype i = 0; i < lines_.size(); ++i) {
      const auto name = sectionName(lines_[i].text);
      // When a section name occurs twice, the first header wins and lookups do not see the later
      // one.
      if (name && !sectionIndex_->contains(sectionKey(*name)))
        sectionIndex_->insert(sectionKey(*name), i);
    }
  }
  return *sectionIndex_;
}

// Code that inserts, removes or replaces lines must get the list here, or the index would keep
// pointing at old positions.
QList<IniFile::Line>& IniFile::changedLines() {
  sectionIndex_.reset();
  return lines_;
}

qsizetype IniFile::findSection(QByteArrayView section) const { return sectionIndex().value(sectionKey(section), -1); }

// The section ends before the next header, whatever its name, or at the end of the text.
qsizetype IniFile::sectionEnd(qsizetype header) const {
  qsizetype i = header + 1;
  while (i < lines_.size() && !sectionName(lines_[i].text))
    ++i;
  return i;
}

// Returns the first line with this key, or -1. The key must come in trimmed, since it is compared
// with trimmed ones.
qsizetype IniFile::findKey(qsizetype header, QByteArrayView key) const {
  const qsizetype end = sectionEnd(header);
  for (qsizetype i = header + 1; i < end; ++i) {
    if (isComment(lines_[i].text))
      continue;
    const Entry e = entry(lines_[i].text);
    if (e.value && sameKey(e.key, key))
      return i;
  }
  return -1;
}

std::optional<QByteArray> IniFile::find(QByteArrayView section, QByteArrayView key) const {
  const qsizetype header = findSection(section);
  if (header < 0)
    return std::nullopt;
  const qsizetype line = findKey(header, trimmed(key));
  if (line < 0)
    return std::nullopt;
  // findKey returns only lines that have a value, so the optional is filled here. "key=" yields an
  // empty value, while a missing key yields none.
  return entry(lines_[line].text).value->toByteArray();
}

QByteArray IniFile::value(QByteArrayView section, QByteArrayView key, QByteArrayView defaultValue) const {
  // The default stands in for a missing key only; a key with an empty value returns that empty
  // value.
  return find(section, key).value_or(defaultValue.toByteArray());
}

bool IniFile::hasSection(QByteArrayView section) const { return findSection(section) >= 0; }

QList<QByteArray> IniFile::sectionLines(QByteArrayView section) const {
  QList<QByteArray> result;
  const qsizetype header = findSection(section);
  if (header < 0)
    return result;
  for (qsizetype i = header + 1, end = sectionEnd(header); i < end; ++i) {
    // Whole lines are returned, so entries without an equals sign are included and quotes around
    // values stay.
    if (!isComment(lines_[i].text))
      result.append(trimmed(lines_[i].text).toByteArray());
  }
  return result;
}

QList<QByteArray> IniFile::keys(QByteArrayView section) const {
  QList<QByteArray> result;
  const qsizetype header = findSection(section);
  if (header < 0)
    return result;
  for (qsizetype i = header + 1, end = sectionEnd(header); i < end; ++i) {
    if (isComment(lines_[i].text))
      continue;
    const Entry e = entry(lines_[i].text);
    // Only the first line of a repeated key passes, the same one that find reads. Keys keep the
    // spelling of the file.
    if (e.value && findKey(header, e.key) == i)
      result.append(e.key.toByteArray());
  }
  return result;
}

QHash<QByteArray, QByteArray> IniFile::sectionValues(QByteArrayView section) const {
  QHash<QByteArray, QByteArray> values;
  const qsizetype header = findSection(section);
  if (header < 0)
    return values;
  for (qsizetype i = header + 1, end = sectionEnd(header); i < end; ++i) {
    if (isComment(lines_[i].text))
      continue;
    const Entry e = entry(lines_[i].text);
    if (!e.value)
      continue;
    // Keys are stored in lower case, so callers must look them up that way. The first of several
    // equal keys wins, as in find.
    const QByteArray key = e.key.toByteArray().toLower();
    if (!values.contains(key))
      values.insert(key, e.value->toByteArray());
  }
  return values;
}

QList<QByteArray> IniFile::sections() const {
  QList<QByteArray> result;
  for (qsizetype i = 0; i < lines_.size(); ++i) {
    const auto name = sectionName(lines_[i].text);
    // A repeated header is left out, because the index holds the position of the first one.
    if (name && sectionIndex().value(sectionKey(*name)) == i)
      result.append(name->toByteArray());
  }
  return result;
}

// New lines take the first line end found in the text; a text without any gets CR LF.
QByteArray IniFile::newLineEnd() const {
  for (const Line& line : lines_) {
    if (!line.end.isEmpty())
      return line.end;
  }
  return "\r\n";
}

void IniFile::insertLine(qsizetype at, QByteArray text) {
  // A last line without a line end gets one before anything follows it.
  const QByteArray end = newLineEnd();
  QList<Line>& lines = changedLines();
  // Only the last line can lack an end, so this matters just when appending.
  if (at > 0 && at == lines.size() && lines.back().end.isEmpty())
    lines.back().end = end;
  lines.insert(at, {std::move(text), end});
}

bool IniFile::setValue(QByteArrayView section, QByteArrayView key, QByteArrayView value) {
  const QByteArrayView name = trimmed(key);
  // Refuses names and values that would read back as something else. The key "a=b" with the value
  // "c" would become the key "a" with the value "b=c", and a line break would start a new line.
  if (containsLineBreak(section) || section.contains(']') || containsLineBreak(name) || name.contains('=') ||
      name.isEmpty() || name.startsWith('[') || name.startsWith(';') || containsLineBreak(value))
    return false;
  const QByteArray line = name.toByteArray() + '=' + value.toByteArray();
  qsizetype header = findSection(section);
  if (header < 0) {
    insertLine(lines_.size(), '[' + trimmed(section).toByteArray() + ']');
    // The new header was appended, so it is the last line.
    header = lines_.size() - 1;
  }
  const qsizetype existing = findKey(header, name);
  if (existing >= 0) {
    // The key keeps its spelling in the file, but blanks around the equals sign go: "Path = a"
    // becomes "Path=b". No line moves, so the section index stays valid.
    lines_[existing].text = entry(lines_[existing].text).key.toByteArray() + '=' + value.toByteArray();
    return true;
  }
  // After the section's last entry, so that blank lines before the next section stay there.
  qsizetype at = sectionEnd(header);
  // Trailing comment lines are passed over as well, and the new entry never goes above the header.
  // With the header at 0, an entry at 1, a blank line at 2 and the next header at 3, it is
  // inserted at 2.
  while (at - 1 > header && isComment(lines_[at - 1].text))
    --at;
  insertLine(at, line);
  return true;
}

bool IniFile::removeKey(QByteArrayView section, QByteArrayView key) {
  const qsizetype header = findSection(section);
  const qsizetype line = header < 0 ? -1 : findKey(header, trimmed(key));
  if (line < 0)
    return false;
  // Removes the line that find would read, and no other.
  changedLines().remove(line);
  return true;
}

bool IniFile::removeSection(QByteArrayView section) {
  const qsizetype header = findSection(section);
  if (header < 0)
    return false;
  // Comments and blank lines up to the next header go with the section. The header position stays
  // usable after the index is dropped, since sectionEnd scans the lines themselves.
  changedLines().remove(header, sectionEnd(header) - header);
  return true;
}

QByteArray IniFile::toText() const {
  QByteArray text;
  for (const Line& line : lines_)
    text += line.text + line.end;
  return text;
}

bool IniFile::save() const {
  if (path_.isEmpty())
    return false;
  return FileReplace::write(path_, toText(), nullptr);
}

bool IniFile::saveAs(const QString& path) {
  // The new path is kept even if writing fails, so a later save goes there too.
  path_ = path;
  return save();
}

bool IniFile::writeValue(const QString& path, QByteArrayView section, QByteArrayView key,
                         QByteArrayView value) {
  IniFile file(path);
  // An existing file that cannot be read must not be replaced by one holding only this value.
  if (!file.isRead() && QFile::exists(path))
    return false;
  // If setValue refuses the input, nothing is written. A file that does not exist yet is created
  // with just this section and key.
  return file.setValue(section, key, value) && file.save();
}
