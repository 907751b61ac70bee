#include "platform/Registry.h"

#include "platform/CodePages.h"
#include "platform/FileReplace.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <array>
#include <functional>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// ---- one root held in memory ------------------------------------------------------------------

struct HiveKey {
  QString path;
  QList<std::pair<QString, RegistryValue>> values;

  qsizetype indexOf(const QString& name) const {
    for (qsizetype i = 0; i < values.size(); ++i) {
      if (values[i].first.compare(name, Qt::CaseInsensitive) == 0)
        return i;
    }
    return -1;
  }
};

struct Hive {
  QList<HiveKey> keys;

  qsizetype indexOf(const QString& path) const {
    for (qsizetype i = 0; i < keys.size(); ++i) {
      if (keys[i].path.compare(path, Qt::CaseInsensitive) == 0)
        return i;
    }
    return -1;
  }
  HiveKey* find(const QString& path) {
    const qsizetype i = indexOf(path);
    return i < 0 ? nullptr : &keys[i];
  }
  const HiveKey* find(const QString& path) const { return const_cast<Hive*>(this)->find(path); }
  HiveKey& findOrAdd(const QString& path) {
    if (HiveKey* key = find(path))
      return *key;
    keys.append({path, {}});
    return keys.back();
  }
};

bool isBelow(const QString& path, const QString& parent) {
  return parent.isEmpty() || (path.size() > parent.size() && path[parent.size()] == '\\' &&
                              path.startsWith(parent, Qt::CaseInsensitive));
}

bool keyExists(const Hive& hive, const QString& path) {
  if (path.isEmpty() || hive.find(path))
    return true;
  return std::any_of(hive.keys.begin(), hive.keys.end(), [&](const HiveKey& k) { return isBelow(k.path, path); });
}

// "A\\B\" and "\A\B" name the same key as "A\B".
QString normalisedPath(const QString& path) {
  return path.split('\\', Qt::SkipEmptyParts).join('\\');
}

bool isValidKeyPath(const QString& path) {
  return std::none_of(path.begin(), path.end(), [](QChar c) { return c.unicode() < 0x20 || c == ']'; });
}

// ---- the text form of a root ------------------------------------------------------------------

QString quoted(const QString& text) {
  QString result = "\"";
  for (const QChar c : text) {
    switch (c.unicode()) {
      case '\\': result += "\\\\"; break;
      case '"': result += "\\\""; break;
      case '\r': result += "\\r"; break;
      case '\n': result += "\\n"; break;
      case '\t': result += "\\t"; break;
      default:
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
          result += QString("\\x%1").arg(c.unicode(), 2, 16, QChar('0'));
        else
          result += c;
    }
  }
  return result + '"';
}

// Reads a quoted text at pos (on the opening quote) and moves pos past the closing quote.
std::optional<QString> unquotedAt(QStringView line, qsizetype& pos) {
  if (pos >= line.size() || line[pos] != '"')
    return std::nullopt;
  QString result;
  for (++pos; pos < line.size(); ++pos) {
    const QChar c = line[pos];
    if (c == '"') {
      ++pos;
      return result;
    }
    if (c != '\\' || pos + 1 >= line.size()) {
      result += c;
      continue;
    }
    const QChar next = line[++pos];
    if (next == 'r')
      result += '\r';
    else if (next == 'n')
      result += '\n';
    else if (next == 't')
      result += '\t';
    else if (next == 'x' && pos + 2 < line.size()) {
      bool ok = false;
      const ushort code = line.sliced(pos + 1, 2).toUShort(&ok, 16);
      result += ok ? QChar(code) : QChar('?');
      pos += 2;
    } else
      result += next;
  }
  return std::nullopt;  // no closing quote
}

QString valueText(const RegistryValue& value) {
  switch (value.type) {
    case RegistryType::DWord: return QString("dword:%1").arg(value.number, 8, 16, QChar('0'));
    case RegistryType::Binary: {
      QStringList bytes;
      for (const char b : value.bytes)
        bytes << QString("%1").arg(quint8(b), 2, 16, QChar('0'));
      return "hex:" + bytes.join(',');
    }
    case RegistryType::String: break;
  }
  return quoted(value.text);
}

std::optional<RegistryValue> parseValue(QStringView text) {
  if (text.startsWith('"')) {
    qsizetype pos = 0;
    const auto value = unquotedAt(text, pos);
    return value ? std::optional(RegistryValue::fromString(*value)) : std::nullopt;
  }
  bool ok = false;
  if (text.startsWith(u"dword:")) {
    const quint32 number = text.sliced(6).trimmed().toUInt(&ok, 16);
    return ok ? std::optional(RegistryValue::fromDWord(number)) : std::nullopt;
  }
  if (!text.startsWith(u"hex:"))
    return std::nullopt;
  QByteArray bytes;
  for (const QStringView part : text.sliced(4).split(u',', Qt::SkipEmptyParts)) {
    const uint byte = part.trimmed().toUInt(&ok, 16);
    if (!ok || byte > 0xff)
      return std::nullopt;
    bytes += char(byte);
  }
  return RegistryValue::fromBinary(bytes);
}

// Damaged lines are passed over; the first of two keys or values of the same name wins.
Hive parseHive(const QString& text) {
  Hive hive;
  HiveKey* current = nullptr;
  for (const QStringView rawLine : QStringView(text).split(u'\n')) {
    const QStringView line = rawLine.trimmed();
    if (line.startsWith('[') && line.endsWith(']')) {
      const QString path = normalisedPath(line.sliced(1, line.size() - 2).toString());
      current = isValidKeyPath(path) && !path.isEmpty() ? &hive.findOrAdd(path) : nullptr;
      continue;
    }
    if (!current || !line.startsWith('"'))
      continue;
    qsizetype pos = 0;
    const auto name = unquotedAt(line, pos);
    if (!name || pos >= line.size() || line[pos] != '=')
      continue;
    const auto value = parseValue(line.sliced(pos + 1).trimmed());
    if (value && current->indexOf(*name) < 0)
      current->values.append({*name, *value});
  }
  return hive;
}

QByteArray hiveText(const Hive& hive) {
  QString text;
  for (const HiveKey& key : hive.keys) {
    text += '[' + key.path + "]\n";
    for (const auto& [name, value] : key.values)
      text += quoted(name) + '=' + valueText(value) + '\n';
    text += '\n';
  }
  return text.toUtf8();
}

// ---- the roots on disk ------------------------------------------------------------------------

// What a change did to a root's content: refused (nothing to change), nothing new, or a change.
// A change alters the content only when it reports Made.
enum class Change { Refused, Same, Made };
using RootChange = std::function<Change(Hive&)>;

struct CachedRoot {
  QString file;
  bool exists = false;
  QDateTime modified;
  qint64 size = -1;
  Hive hive;
  QByteArray written;  // the file's bytes that hive was parsed from or written as
  // Changes made within a batch and not yet written; hive shows them already.
  std::vector<RootChange> pending;

  bool isCurrent(const QString& path, const QFileInfo& info) const {
    return file == path && exists == info.exists() && modified == info.lastModified() && size == info.size();
  }
  void stamp(const QString& path) {
    const QFileInfo info(path);
    file = path;
    exists = info.exists();
    modified = info.lastModified();
    size = info.size();
  }
};

CachedRoot& cacheOf(RegistryRoot root) {
  static std::array<CachedRoot, 2> roots;
  return roots[root == RegistryRoot::CurrentUser ? 0 : 1];
}

// How many batches are open; their changes are written when the last one closes.
int& openBatches() {
  static int batches = 0;
  return batches;
}

const Hive& hiveOf(RegistryRoot root) {
  CachedRoot& cache = cacheOf(root);
  const QString path = Registry::rootFile(root);
  if (!cache.isCurrent(path, QFileInfo(path))) {
    cache.written = IniFile::readFileText(path).value_or(QByteArray());
    cache.hive = parseHive(QString::fromUtf8(cache.written));
    // Another program changed the file: the batch's changes still show, over its content.
    for (const RootChange& change : cache.pending)
      change(cache.hive);
    cache.stamp(path);
  }
  return cache.hive;
}

// Holds the lock file beside a root's file while one program changes it, so that two programs
// changing the same root do not lose each other's changes. Without a lock file the change goes on.
class RootLock {
public:
  explicit RootLock(const QString& rootFile)
      : fd_(::open(QFile::encodeName(rootFile + ".lock").constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC,
                   0644)) {
    if (fd_ >= 0)
      ::flock(fd_, LOCK_EX);
  }
  ~RootLock() {
    if (fd_ >= 0)
      ::close(fd_);
  }
  RootLock(const RootLock&) = delete;
  RootLock& operator=(const RootLock&) = delete;

private:
  int fd_;
};

// The root's content as its file holds it now, read under the caller's lock. Parsing is the costly
// part: the parsed content in memory serves while the file holds the very bytes last read or
// written (another program may change it without changing its size or time) and no batch's
// changes are mixed into it.
Hive fileContent(const CachedRoot& cache, const QString& path) {
  const QByteArray onDisk = IniFile::readFileText(path).value_or(QByteArray());
  return onDisk == cache.written && cache.pending.empty() ? cache.hive : parseHive(QString::fromUtf8(onDisk));
}

// Keeps the content as what the file holds now.
bool remember(RegistryRoot root, const QString& path, Hive hive, const QByteArray& text) {
  CachedRoot& cache = cacheOf(root);
  cache.hive = std::move(hive);
  cache.written = text;
  cache.stamp(path);
  return true;
}

bool writeContent(RegistryRoot root, const QString& path, Hive hive) {
  const QByteArray text = hiveText(hive);
  return FileReplace::write(path, text, nullptr) && remember(root, path, std::move(hive), text);
}

// The folder of the root's file, made when missing; empty when it cannot be.
QString fileToChange(RegistryRoot root) {
  const QString path = Registry::rootFile(root);
  return QDir().mkpath(QFileInfo(path).absolutePath()) ? path : QString();
}

// Applies a change to the root. Outside a batch it is applied to what the file holds and written
// at once when it changed anything; within one it shows at once and is written when the batch
// ends. Nothing changes on failure.
bool changeHive(RegistryRoot root, const RootChange& change) {
  if (!Registry::isWritable(root))
    return false;
  CachedRoot& cache = cacheOf(root);
  if (openBatches() > 0) {
    hiveOf(root);
    const Change result = change(cache.hive);
    if (result == Change::Made)
      cache.pending.push_back(change);
    return result != Change::Refused;
  }
  const QString path = fileToChange(root);
  if (path.isEmpty())
    return false;
  const RootLock lock(path);
  Hive hive = fileContent(cache, path);
  const Change result = change(hive);
  if (result != Change::Made)
    return result == Change::Same;
  return writeContent(root, path, std::move(hive));
}

// Writes a batch's changes of the root in one rewrite, applied to what its file holds now; a change
// another program made needless is passed over.
void writeBatch(RegistryRoot root) {
  CachedRoot& cache = cacheOf(root);
  const std::vector<RootChange> changes = std::exchange(cache.pending, {});
  const QString path = fileToChange(root);
  bool written = false;
  if (!path.isEmpty()) {
    const RootLock lock(path);
    const QByteArray onDisk = IniFile::readFileText(path).value_or(QByteArray());
    // While the file holds the bytes the content in memory was read from, that content with the
    // batch's changes shown is what they make of the file: it is not parsed again.
    const bool known = cache.file == path && onDisk == cache.written;
    Hive hive = known ? std::move(cache.hive) : parseHive(QString::fromUtf8(onDisk));
    bool made = known;
    if (!known)
      for (const RootChange& change : changes)
        made |= change(hive) == Change::Made;
    // Changes that undo each other (a value removed and set again) leave the file as it is.
    const bool unchanged = !made || hiveText(hive) == onDisk;
    written = unchanged ? remember(root, path, std::move(hive), onDisk) : writeContent(root, path, std::move(hive));
  }
  if (!written)
    cache = CachedRoot();  // what the file holds is read again
}

bool isWritableFolder(const QString& path) {
  return QFileInfo(path).isDir() && ::access(QFile::encodeName(path).constData(), W_OK | X_OK) == 0;
}

}  // namespace

QByteArray RegistryValue::narrowData() const {
  switch (type) {
    case RegistryType::String: return CodePages::toNarrow(text);
    case RegistryType::Binary: return bytes;
    case RegistryType::DWord: break;
  }
  QByteArray data(4, '\0');
  for (int i = 0; i < 4; ++i)
    data[i] = char((number >> (8 * i)) & 0xff);
  return data;
}

// ---- RegistryKey --------------------------------------------------------------------------------

std::optional<RegistryKey> RegistryKey::open(RegistryRoot root, const QString& path, Access access, bool create) {
  const QString keyPath = normalisedPath(path);
  const bool writable = Registry::isWritable(root);
  if (access == Access::ReadWrite && !writable)
    return std::nullopt;
  if (!keyExists(hiveOf(root), keyPath)) {
    const auto addKey = [keyPath](Hive& hive) {
      if (hive.find(keyPath))
        return Change::Same;
      hive.findOrAdd(keyPath);
      return Change::Made;
    };
    if (!create || !isValidKeyPath(keyPath) || !changeHive(root, addKey))
      return std::nullopt;
  }
  return RegistryKey(root, keyPath, access);
}

std::optional<RegistryValue> RegistryKey::value(const QString& name) const {
  const HiveKey* key = hiveOf(root_).find(path_);
  const qsizetype i = key ? key->indexOf(name) : -1;
  if (i < 0)
    return std::nullopt;
  return key->values[i].second;
}

QStringList RegistryKey::valueNames() const {
  QStringList names;
  if (const HiveKey* key = hiveOf(root_).find(path_)) {
    for (const auto& value : key->values)
      names << value.first;
  }
  return names;
}

QStringList RegistryKey::subKeyNames() const {
  QStringList names;
  const qsizetype skip = path_.isEmpty() ? 0 : path_.size() + 1;
  for (const HiveKey& key : hiveOf(root_).keys) {
    if (!isBelow(key.path, path_))
      continue;
    const QString name = key.path.mid(skip).section('\\', 0, 0);
    if (!names.contains(name, Qt::CaseInsensitive))
      names << name;
  }
  return names;
}

bool RegistryKey::setValue(const QString& name, const RegistryValue& value) {
  if (!isWritable() || path_.isEmpty())
    return false;
  return changeHive(root_, [path = path_, name, value](Hive& hive) {
    HiveKey& key = hive.findOrAdd(path);
    const qsizetype i = key.indexOf(name);
    if (i < 0)
      key.values.append({name, value});
    else if (key.values[i].second == value)
      return Change::Same;
    else
      key.values[i].second = value;
    return Change::Made;
  });
}

bool RegistryKey::deleteValue(const QString& name) {
  if (!isWritable())
    return false;
  return changeHive(root_, [path = path_, name](Hive& hive) {
    HiveKey* key = hive.find(path);
    const qsizetype i = key ? key->indexOf(name) : -1;
    if (i < 0)
      return Change::Refused;
    key->values.remove(i);
    return Change::Made;
  });
}

// ---- Registry -----------------------------------------------------------------------------------

QString Registry::rootFile(RegistryRoot root) {
  const QString folder =
      root == RegistryRoot::CurrentUser ? Folders::userConfigFolder() : Folders::machineConfigFolder();
  return folder + "/registry.ini";
}

bool Registry::isWritable(RegistryRoot root) {
  const QFileInfo file(rootFile(root));
  if (file.exists())
    return file.isFile() && ::access(QFile::encodeName(file.filePath()).constData(), W_OK) == 0 &&
           isWritableFolder(file.absolutePath());
  // The file would be made in the nearest folder that exists (a file there in the way fails).
  QString folder = file.absolutePath();
  while (!QFileInfo::exists(folder) && folder != "/")
    folder = QFileInfo(folder).absolutePath();
  return isWritableFolder(folder);
}

Registry::Batch::Batch() { ++openBatches(); }

Registry::Batch::~Batch() {
  if (--openBatches() > 0)
    return;
  for (const RegistryRoot root : {RegistryRoot::CurrentUser, RegistryRoot::LocalMachine}) {
    if (!cacheOf(root).pending.empty())
      writeBatch(root);
  }
}

bool Registry::deleteKey(RegistryRoot root, const QString& path) {
  const QString keyPath = normalisedPath(path);
  if (keyPath.isEmpty())
    return false;
  return changeHive(root, [keyPath](Hive& hive) {
    const bool removed = hive.keys.removeIf([&](const HiveKey& k) {
      return k.path.compare(keyPath, Qt::CaseInsensitive) == 0 || isBelow(k.path, keyPath);
    }) > 0;
    // The parent stays, also when it had no values and was held only by this key.
    const QString parent = keyPath.section('\\', 0, -2);
    if (removed && !keyExists(hive, parent))
      hive.findOrAdd(parent);
    return removed ? Change::Made : Change::Refused;
  });
}

bool IsRegKeyWritable(const char* keyName) {
  const QString root = QString::fromLatin1(keyName ? keyName : "").section('\\', 0, 0);
  if (root.compare("MACHINE", Qt::CaseInsensitive) == 0)
    return Registry::isWritable(RegistryRoot::LocalMachine);
  if (root.compare("CURRENT_USER", Qt::CaseInsensitive) == 0)
    return Registry::isWritable(RegistryRoot::CurrentUser);
  return false;
}
