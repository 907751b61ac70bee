#include "outside/common/TProfileIO.h"

#include <QFileInfo>
#include <QtDebug>

namespace {

[[noreturn]] void fail(const QString& text) { throw TIOError(text.toStdString()); }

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

  explicit ProfileDocument(QString path) : path_(std::move(path)) {
    if (QFileInfo::exists(path_))
      parse(TextFormIO::readFile(path_));
    else
      startWriting();
  }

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

  void append(const QByteArray& section, Entry entry) {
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
  }

  void save() {
    if (!dirty_)
      return;
    TextFormIO::saveFile(path_, text());
    dirty_ = false;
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

  QString path_;
  std::vector<Section> sections_;
  bool writing_ = false;
  bool dirty_ = false;
};

TProfileIO::TProfileIO(const QString& fileName) : document_(std::make_shared<ProfileDocument>(fileName)) {}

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

void TProfileIO::SetSection(const char* section, const char* tag) {
  section_ = cleanKey(QByteArray(section == nullptr ? "" : section));
  tag_ = cleanKey(QByteArray(tag == nullptr ? "" : tag));
  position_ = 0;
  cursor_ = 0;
  counters_.clear();
}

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
  const QByteArray text = value.kind == ValueKind::WideText ? kWideMark + escape(value.text) : escape(value.text);
  document_->append(section_, {nameFor(key), text});
}

TextFormIO::TextValue TProfileIO::takeValue() {
  const ProfileDocument::Section* section = document_->find(section_);
  if (section == nullptr)
    fail(QStringLiteral("the text form has no section [%1]").arg(QString::fromLatin1(section_)));
  if (cursor_ >= section->entries.size())
    fail(QStringLiteral("section [%1] holds no more values").arg(QString::fromLatin1(section_)));
  nameFor(nullptr);  // keeps the positions in step with the writer
  const QByteArray& raw = section->entries[cursor_++].value;
  if (raw.startsWith(kWideMark))
    return {ValueKind::WideText, unescape(raw.mid(kWideMark.size()))};
  return {ValueKind::Text, unescape(raw)};
}
