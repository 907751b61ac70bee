#include "platform/CompoundFile.h"

#include "platform/CompoundFileReader.h"
#include "platform/FileReplace.h"
#include "platform/GsfCalls.h"
#include "platform/ReadAtMost.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>

namespace {

// Compound file names hold at most 31 UTF-16 units and none of these characters.
constexpr int kMaxNameLength = 31;
const QString kForbiddenNameChars = QStringLiteral("/\\:!");
// The bytes the file's writes are gathered in before they go to the system.
constexpr size_t kWriteBufferSize = 256 * 1024;

// Names that differ only in case are one name.
QString foldedName(const QString& name) { return name.toCaseFolded(); }

[[noreturn]] void fail(const QString& text) { throw CompoundFileError(text.toStdString()); }

[[noreturn]] void failForSize(const QString& name, qint64 bytes) {
  fail(QStringLiteral("%1: not read: it holds %2 bytes, more than the %3 MiB a compound file may hold")
           .arg(name)
           .arg(bytes)
           .arg(CompoundFile::kMaxFileBytes / (1024 * 1024)));
}

// Memory the system refuses fails the reading of one file, not the program.
[[noreturn]] void failForMemory(const QString& name) {
  fail(QStringLiteral("%1: not read: there is not enough memory for it").arg(name));
}

// Owns one GObject reference.
template <typename T>
class GRef {
public:
  explicit GRef(T* p = nullptr) : p_(p) {}
  ~GRef() {
    if (p_ != nullptr)
      g_object_unref(p_);
  }
  GRef(const GRef&) = delete;
  GRef& operator=(const GRef&) = delete;
  T* get() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

private:
  T* p_;
};

QString outputError(GsfOutput* output) {
  const GError* error = gsf_output_error(output);
  return error == nullptr ? QStringLiteral("unknown error") : QString::fromUtf8(error->message);
}

// libgsf, which writes the files, is opened on the first one.
void initGsf(const QString& path) {
  const QString missing = GsfLibrary().Require();
  if (!missing.isEmpty())
    fail(QStringLiteral("%1: cannot write: %2").arg(path, missing));
  static std::once_flag once;
  std::call_once(once, [] { gsf_init(); });
}

// libgsf keeps a storage's children in a list sorted by name (the shorter first, then by the
// upper-case UTF-16 units) and walks it from its head for each new child: children handed over in
// ascending order, as a file read gives them, cost the square of their number. A storage of more
// than a label writes itself hands them over in descending order, each then going to the head; one
// of a few keeps its own order, and its file the bytes it always had.
constexpr std::size_t kChildrenInTheirOwnOrder = 256;

bool NameAfter(const CompoundStorage::Entry& a, const CompoundStorage::Entry& b) {
  if (a.name.size() != b.name.size())
    return a.name.size() > b.name.size();
  return a.name.toUpper() > b.name.toUpper();
}

std::vector<CompoundStorage::Entry> ChildrenToWrite(const CompoundStorage& storage) {
  std::vector<CompoundStorage::Entry> children = storage.children();
  if (children.size() > kChildrenInTheirOwnOrder)
    std::sort(children.begin(), children.end(), NameAfter);
  return children;
}

void writeStorage(GsfOutfile* dir, const CompoundStorage& storage) {
  // Every storage of the tree is an OLE2 one, made by gsf_outfile_msole_new or as its child.
  if (storage.classId().count('\0') != CompoundStorage::kClassIdSize)
    gsf_outfile_msole_set_class_id(reinterpret_cast<GsfOutfileMSOle*>(dir),
                                   reinterpret_cast<const guint8*>(storage.classId().constData()));
  for (const CompoundStorage::Entry& entry : ChildrenToWrite(storage)) {
    const QByteArray name = entry.name.toUtf8();
    GRef<GsfOutput> child(gsf_outfile_new_child(dir, name.constData(), entry.isStorage));
    if (!child)
      fail(QStringLiteral("cannot create the entry \"%1\"").arg(entry.name));
    if (entry.isStorage) {
      writeStorage(reinterpret_cast<GsfOutfile*>(child.get()), *storage.storage(entry.name));
    } else {
      const QByteArray data = storage.streamData(entry.name);
      if (!gsf_output_write(child.get(), static_cast<size_t>(data.size()),
                            reinterpret_cast<const guint8*>(data.constData())))
        fail(QStringLiteral("cannot write the stream \"%1\"").arg(entry.name));
    }
    if (!gsf_output_close(child.get()))
      fail(QStringLiteral("cannot close the entry \"%1\"").arg(entry.name));
  }
}

}  // namespace

std::vector<CompoundStorage::Entry> CompoundStorage::children() const {
  std::vector<Entry> entries;
  for (const Stream& s : streams_)
    entries.push_back({s.name, false, s.data->size()});
  for (const auto& st : storages_)
    entries.push_back({st->name(), true, 0});
  return entries;
}

const CompoundStorage::Place* CompoundStorage::find(const QString& name) const {
  const auto it = places_.constFind(foldedName(name));
  return it == places_.cend() ? nullptr : &*it;
}

const CompoundStorage::Stream* CompoundStorage::findStream(const QString& name) const {
  const Place* place = find(name);
  return place == nullptr || place->isStorage ? nullptr : &streams_[place->at];
}

QByteArray CompoundStorage::streamData(const QString& name) const {
  const Stream* s = findStream(name);
  if (s == nullptr)
    fail(QStringLiteral("no stream \"%1\" in \"%2\"").arg(name, name_));
  return *s->data;
}

std::unique_ptr<ByteInput> CompoundStorage::openStream(const QString& name) const {
  const Stream* s = findStream(name);
  if (s == nullptr)
    return nullptr;
  return std::make_unique<MemoryByteInput>(*s->data);
}

std::unique_ptr<ByteOutput> CompoundStorage::createStream(const QString& name) {
  setStreamData(name, QByteArray());
  return std::make_unique<MemoryByteOutput>(findStream(name)->data);
}

void CompoundStorage::setStreamData(const QString& name, const QByteArray& data) {
  if (const Stream* s = findStream(name)) {
    *s->data = data;
    return;
  }
  checkNewName(name);
  places_.insert(foldedName(name), Place{false, streams_.size()});
  streams_.push_back({name, std::make_shared<QByteArray>(data)});
}

CompoundStorage* CompoundStorage::storage(const QString& name) {
  return const_cast<CompoundStorage*>(std::as_const(*this).storage(name));
}

const CompoundStorage* CompoundStorage::storage(const QString& name) const {
  const Place* place = find(name);
  return place == nullptr || !place->isStorage ? nullptr : storages_[place->at].get();
}

CompoundStorage& CompoundStorage::createStorage(const QString& name) {
  if (CompoundStorage* existing = storage(name))
    return *existing;
  checkNewName(name);
  places_.insert(foldedName(name), Place{true, storages_.size()});
  storages_.push_back(std::make_unique<CompoundStorage>(name));
  return *storages_.back();
}

bool CompoundStorage::remove(const QString& name) {
  const Place* place = find(name);
  if (place == nullptr)
    return false;
  if (place->isStorage)
    storages_.erase(storages_.begin() + static_cast<std::ptrdiff_t>(place->at));
  else
    streams_.erase(streams_.begin() + static_cast<std::ptrdiff_t>(place->at));
  reindex();
  return true;
}

void CompoundStorage::reindex() {
  places_.clear();
  for (std::size_t i = 0; i < streams_.size(); ++i)
    places_.insert(foldedName(streams_[i].name), Place{false, i});
  for (std::size_t i = 0; i < storages_.size(); ++i)
    places_.insert(foldedName(storages_[i]->name()), Place{true, i});
}

void CompoundStorage::checkNewName(const QString& name) const {
  if (name.isEmpty() || name.size() > kMaxNameLength ||
      std::any_of(name.begin(), name.end(), [](QChar c) { return kForbiddenNameChars.contains(c); }))
    fail(QStringLiteral("\"%1\" is no valid stream or storage name").arg(name));
  if (find(name) != nullptr)
    fail(QStringLiteral("\"%1\" already exists in \"%2\"").arg(name, name_));
}

std::unique_ptr<CompoundFile> CompoundFile::create(const QString& path) {
  return std::unique_ptr<CompoundFile>(new CompoundFile(path));
}

std::unique_ptr<CompoundFile> CompoundFile::open(const QString& path) {
  // A pipe or device in the file's place would block or never end.
  if (QFileInfo::exists(path) && !QFileInfo(path).isFile())
    fail(QStringLiteral("%1: is no file").arg(path));
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    fail(QStringLiteral("%1: cannot open: %2").arg(path, file.errorString()));
  // What the file is and how large it is are known before its bytes are read.
  if (!CompoundFileReader::HasSignature(file.read(CompoundFileReader::kSignatureSize)))
    fail(QStringLiteral("%1: no compound file").arg(path));
  if (file.size() > kMaxFileBytes)
    failForSize(path, file.size());
  QByteArray bytes;
  try {
    bytes = file.seek(0) ? ReadAtMost(file, kMaxFileBytes + 1) : QByteArray();
  } catch (const std::bad_alloc&) {
    failForMemory(path);
  }
  if (file.error() != QFileDevice::NoError)
    fail(QStringLiteral("%1: cannot read: %2").arg(path, file.errorString()));
  // The file grew while it was read.
  if (bytes.size() > kMaxFileBytes)
    failForSize(path, bytes.size());
  auto result = fromBytes(bytes, path);
  result->path_ = path;
  return result;
}

std::unique_ptr<CompoundFile> CompoundFile::fromBytes(const QByteArray& bytes, const QString& name) {
  try {
    auto result = std::unique_ptr<CompoundFile>(new CompoundFile(name));
    CompoundFileReader::Read(bytes, result->root_, name);
    return result;
  } catch (const std::bad_alloc&) {
    failForMemory(name);
  }
}

void CompoundFile::writeInto(GsfOutput* sink) const {
  GRef<GsfOutfile> outfile(gsf_outfile_msole_new(sink));
  if (!outfile)
    fail(QStringLiteral("%1: cannot start a compound file").arg(path_));
  writeStorage(outfile.get(), root_);
  // Closing the compound file writes its tables and closes the sink, whose error says why it failed.
  if (!gsf_output_close(reinterpret_cast<GsfOutput*>(outfile.get())))
    fail(QStringLiteral("%1: cannot finish the compound file: %2").arg(path_, outputError(sink)));
}

QByteArray CompoundFile::toBytes() const {
  initGsf(path_);
  GRef<GsfOutput> memory(gsf_output_memory_new());
  writeInto(memory.get());
  const gsf_off_t size = gsf_output_size(memory.get());
  const guint8* data = gsf_output_memory_get_bytes(reinterpret_cast<GsfOutputMemory*>(memory.get()));
  return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

void CompoundFile::commit() { writeTo(path_); }

void CompoundFile::commitAs(const QString& path) {
  writeTo(path);
  path_ = path;
}

// libgsf writes the file straight into the temporary file that then replaces the old one: no copy
// of the whole file is built in memory first (its memory output grows in steps of 64 KiB, each a
// copy of all before it), and the seeks it makes to finish its tables stay in that file.
void CompoundFile::writeTo(const QString& path) const {
  initGsf(path);
  FileReplace::Writer writer;
  QString error;
  if (!writer.open(path, &error))
    fail(QStringLiteral("%1: cannot write: %2").arg(path, error));
  const auto* temporary = qobject_cast<const QFileDevice*>(writer.device());
  const auto buffer = std::make_unique_for_overwrite<char[]>(kWriteBufferSize);
  errno = EBADF;
  const int descriptor = temporary == nullptr ? -1 : ::fcntl(temporary->handle(), F_DUPFD_CLOEXEC, 0);
  FILE* file = descriptor < 0 ? nullptr : ::fdopen(descriptor, "wb");
  if (file == nullptr) {
    const int reason = errno;
    if (descriptor >= 0)
      ::close(descriptor);
    fail(QStringLiteral("%1: cannot write: %2").arg(path, QString::fromLocal8Bit(std::strerror(reason))));
  }
  // libgsf writes a sector of 512 bytes at a time: with stdio's few kilobytes of buffer that is a
  // system call every few sectors. The buffer outlives the stream, which the output closes.
  std::setvbuf(file, buffer.get(), _IOFBF, kWriteBufferSize);
  // The output owns the stream and closes it with itself.
  GRef<GsfOutput> output(gsf_output_stdio_new_FILE(QFile::encodeName(path).constData(), file, FALSE));
  if (!output) {
    std::fclose(file);
    fail(QStringLiteral("%1: cannot write: no output").arg(path));
  }
  writeInto(output.get());
  if (!writer.commit(&error))
    fail(QStringLiteral("%1: cannot write: %2").arg(path, error));
}
