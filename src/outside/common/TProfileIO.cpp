#include "outside/common/TProfileIO.h"

#include <QFileInfo>
#include <QtDebug>

#include <algorithm>

namespace {

// Wide texts start with this escape, which a narrow text cannot (its backslashes are doubled).
const QByteArray kWideMark = "\\W";

QByteArray escape(const QByteArray& text) {
  QByteArray out;
  out.reserve(text.size());
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '\\')
      out += "\\\\";
    else if (c == '\r')
      out += "\\r";
    else if (c == '\n')
      out += "\\n";
    else if (u < 0x20 || u == 0x7F)
      out += "\\x" + QByteArray::number(u, 16).rightJustified(2, '0').toUpper();
    else
      out += c;
  }
  return out;
}

QByteArray unescape(const QByteArray& text) {
  QByteArray out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    if (c == '\\' && (next == '\\' || next == 'r' || next == 'n')) {
      out += next == 'r' ? '\r' : next == 'n' ? '\n' : '\\';
      ++i;
      continue;
    }
    if (c == '\\' && next == 'x' && i + 3 < text.size()) {
      bool ok = false;
      const int code = text.mid(i + 2, 2).toInt(&ok, 16);
      if (ok) {
        out += static_cast<char>(code);
        i += 3;
        continue;
      }
    }
    out += c;  // no escape: kept as typed
  }
  return out;
}

// Keys cannot hold the characters that end a key or a line.
QByteArray cleanKey(QByteArray key) {
  for (char& c : key)
    if (c == '=' || c == '\r' || c == '\n')
      c = '_';
  return key;
}

// A visit of numbered stream n starts with the entry "@n=count"; no value's key starts so.
constexpr char kMarkerLead = '@';

QByteArray markerKey(int stream) { return kMarkerLead + QByteArray::number(stream); }

// The stream of a marker entry, or 0 for a value.
int markerStream(const QByteArray& key) {
  if (!key.startsWith(kMarkerLead))
    return 0;
  bool ok = false;
  const int stream = key.mid(1).toInt(&ok);
  return ok ? stream : 0;
}

// The entries a marker covers, bounded by those left in the section.
size_t markerCount(const QByteArray& value, size_t left) {
  bool ok = false;
  const qulonglong count = value.trimmed().toULongLong(&ok);
  return ok ? std::min<size_t>(count, left) : 0;
}

}  // namespace

// The parsed or collected text of one file, shared by all TProfileIO objects over it.
class ProfileDocument {
public:
  struct Entry {
    QByteArray key;
    QByteArray value;
  };
  struct Section {
    QByteArray name;
    std::vector<Entry> entries;
  };

  // Without a path the text is only held in memory.
  explicit ProfileDocument(QString path) : path_(std::move(path)) {
    if (path_.isEmpty())
      writing_ = true;
    else if (QFileInfo::exists(path_))
      parse(TextFormIO::readFile(path_));
    else
      startWriting();
  }

  // A text read from memory, with no file to write back to.
  explicit ProfileDocument(const QByteArray& text) { parse(text); }

  ~ProfileDocument() {
    try {
      save();
    } catch (const TIOError& e) {
      qWarning() << e.what();
    }
  }

  // The first section of that name (case-insensitive, as INI files are read), or null.
  const Section* find(const QByteArray& name) const {
    for (const Section& s : sections_)
      if (qstricmp(s.name.constData(), name.constData()) == 0)
        return &s;
    return nullptr;
  }
  Section* find(const QByteArray& name) { return const_cast<Section*>(std::as_const(*this).find(name)); }

  // Appends to the section; returns the entry's index in it.
  size_t append(const QByteArray& section, Entry entry) {
    if (!writing_) {
      // The first write over a file that was read starts a new text that replaces it.
      sections_.clear();
      startWriting();
    }
    Section* target = find(section);
    if (target == nullptr) {
      sections_.push_back({section, {}});
      target = &sections_.back();
    }
    target->entries.push_back(std::move(entry));
    dirty_ = true;
    return target->entries.size() - 1;
  }

  void setValue(const QByteArray& section, size_t index, const QByteArray& value) {
    if (Section* target = find(section); target != nullptr && index < target->entries.size())
      target->entries[index].value = value;
  }

  void save() {
    if (!dirty_ || path_.isEmpty())
      return;
    TextFormIO::saveFile(path_, text());
    dirty_ = false;
  }

  void discard() { dirty_ = false; }

  QByteArray text() const {
    QByteArray out;
    for (const Section& s : sections_) {
      if (!s.name.isEmpty() || !s.entries.empty()) {
        if (!out.isEmpty())
          out += kLineEnd;
        if (!s.name.isEmpty())
          out += "[" + s.name + "]" + kLineEnd;
      }
      for (const Entry& e : s.entries)
        out += e.key + "=" + e.value + kLineEnd;
    }
    return out;
  }

private:
  static constexpr const char* kLineEnd = "\r\n";

  void startWriting() {
    TextFormIO::checkWritable(path_);
    writing_ = true;
  }

  void parse(const QByteArray& bytes) {
    sections_.push_back({QByteArray(), {}});  // values before the first section header
    for (QByteArray line : bytes.split('\n')) {
      if (line.endsWith('\r'))
        line.chop(1);
      if (line.trimmed().isEmpty() || line.startsWith(';'))
        continue;
      if (line.startsWith('[') && line.trimmed().endsWith(']')) {
        const QByteArray header = line.trimmed();
        sections_.push_back({header.mid(1, header.size() - 2), {}});
        continue;
      }
      const qsizetype eq = line.indexOf('=');
      sections_.back().entries.push_back(
          eq < 0 ? Entry{line, QByteArray()} : Entry{line.left(eq), line.mid(eq + 1)});
    }
  }

  QString path_;
  std::vector<Section> sections_;
  bool writing_ = false;
  bool dirty_ = false;
};

TProfileIO::TProfileIO(const QString& fileName) : document_(std::make_shared<ProfileDocument>(fileName)) {}

TProfileIO::TProfileIO() : document_(std::make_shared<ProfileDocument>(QString())) {}

std::unique_ptr<TProfileIO> TProfileIO::Reading(const QByteArray& text) {
  auto io = std::make_unique<TProfileIO>();
  io->document_ = std::make_shared<ProfileDocument>(text);
  return io;
}

TProfileIO::TProfileIO(const TProfileIO& other)
    : TextFormIO(),
      document_(other.document_),
      section_(other.section_),
      tag_(other.tag_),
      position_(other.position_),
      cursor_(other.cursor_),
      version_(other.version_) {}

TProfileIO::~TProfileIO() = default;

void TProfileIO::Close() { document_->save(); }

void TProfileIO::Discard() { document_->discard(); }

QByteArray TProfileIO::Text() const { return document_->text(); }

void TProfileIO::SetSection(const char* section, const char* tag) {
  section_ = cleanKey(QByteArray(section == nullptr ? "" : section));
  tag_ = cleanKey(QByteArray(tag == nullptr ? "" : tag));
  position_ = 0;
  cursor_ = 0;
  counters_.clear();
  visit_ = {visit_.stream};
  taken_.clear();
}

void TProfileIO::SetCurrentStream(int n) {
  TIO::SetCurrentStream(n);  // checks the number
  visit_ = {n};
}

void TProfileIO::ResetCurrentStream() { visit_ = {}; }

void TProfileIO::GetNextTopic() {
  if (counters_.empty())
    ++position_;
  else
    ++counters_.back().index;
}

void TProfileIO::StartCounter(int valuesPerItem) {
  counters_.push_back({position_, std::max(valuesPerItem, 1), 0});
}

void TProfileIO::StopCounter() {
  if (counters_.empty())
    return;
  position_ = counters_.back().start + counters_.back().perItem;
  counters_.pop_back();
}

QByteArray TProfileIO::nameFor(const char* key) {
  if (counters_.empty()) {
    ++position_;
    return key != nullptr ? cleanKey(key) : tag_ + QByteArray::number(position_);
  }
  Counter& c = counters_.back();
  const int field = c.index % c.perItem;
  const int item = c.index / c.perItem + 1;
  ++c.index;
  const QByteArray base = key != nullptr ? cleanKey(key) : tag_ + QByteArray::number(c.start + field + 1);
  return base + "_" + QByteArray::number(item);
}

void TProfileIO::Write(const void* buffer, int length) { TextFormIO::Write(buffer, length, nullptr); }

void TProfileIO::putValue(const char* key, const TextValue& value) {
  QByteArray name = nameFor(key);
  if (name.startsWith(kMarkerLead))
    name[0] = '_';
  const QByteArray text = value.kind == ValueKind::WideText ? kWideMark + escape(value.text) : escape(value.text);
  if (visit_.stream != 0 && visit_.marker < 0)
    visit_.marker = static_cast<int>(document_->append(section_, {markerKey(visit_.stream), "0"}));
  const size_t index = document_->append(section_, {name, text});
  if (visit_.stream != 0)
    document_->setValue(section_, visit_.marker, QByteArray::number(index - visit_.marker));
}

// Finds the visit's values: the first marker of its stream, not yet read, among the markers that
// stand at the cursor. Without one, the writer put nothing there.
void TProfileIO::locateVisit() {
  visit_.located = true;
  visit_.left = 0;
  const ProfileDocument::Section* section = document_->find(section_);
  if (section == nullptr)
    return;
  const auto& entries = section->entries;
  for (size_t i = cursor_; i < entries.size();) {
    const int stream = markerStream(entries[i].key);
    if (stream == 0)
      return;
    const size_t count = markerCount(entries[i].value, entries.size() - i - 1);
    if (stream == visit_.stream && std::find(taken_.begin(), taken_.end(), i) == taken_.end()) {
      taken_.push_back(i);
      visit_.next = i + 1;
      visit_.left = count;
      return;
    }
    i += 1 + count;
  }
}

// Main values step over the visits that stand before them, read or not.
void TProfileIO::skipMarkers() {
  const ProfileDocument::Section* section = document_->find(section_);
  if (section == nullptr)
    return;
  const auto& entries = section->entries;
  while (cursor_ < entries.size() && markerStream(entries[cursor_].key) != 0)
    cursor_ += 1 + markerCount(entries[cursor_].value, entries.size() - cursor_ - 1);
  taken_.clear();
}

QByteArray TProfileIO::NextKey() const {
  const ProfileDocument::Section* section = document_->find(section_);
  if (section == nullptr)
    return {};
  const auto& entries = section->entries;
  size_t index = cursor_;
  while (index < entries.size() && markerStream(entries[index].key) != 0)
    index += 1 + markerCount(entries[index].value, entries.size() - index - 1);
  return index < entries.size() ? entries[index].key : QByteArray();
}

TextFormIO::TextValue TProfileIO::nextValue() {
  const ProfileDocument::Section* section = document_->find(section_);
  if (section == nullptr)
    FailIO(QStringLiteral("the text form has no section [%1]").arg(QString::fromLatin1(section_)));
  size_t index = cursor_;
  if (visit_.stream != 0) {
    if (!visit_.located)
      locateVisit();
    if (visit_.left == 0)
      FailIO(QStringLiteral("section [%1] holds no more values of stream %2 here")
               .arg(QString::fromLatin1(section_))
               .arg(visit_.stream));
    index = visit_.next;
  } else {
    skipMarkers();
    index = cursor_;
  }
  if (index >= section->entries.size())
    FailIO(QStringLiteral("section [%1] holds no more values").arg(QString::fromLatin1(section_)));
  const QByteArray& raw = section->entries[index].value;
  if (raw.startsWith(kWideMark))
    return {ValueKind::WideText, unescape(raw.mid(kWideMark.size()))};
  return {ValueKind::Text, unescape(raw)};
}

void TProfileIO::dropValue() {
  nameFor(nullptr);  // keeps the positions in step with the writer
  if (visit_.stream != 0) {
    ++visit_.next;
    --visit_.left;
  } else {
    ++cursor_;
  }
}
