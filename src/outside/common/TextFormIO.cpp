/*
 * Turns each typed Read and Write into one text with a value kind and hands it to the derived form
 * through putValue, nextValue and dropValue. Numeric reads look at the next value, check it, and
 * drop it only when it is accepted, so a refused value stays in place. Raw reads keep the
 * undelivered rest of a block in pendingRaw_, and nextScalar refuses other reads until that rest
 * is used up. The static helpers check, load and save whole files and report failures through
 * FailIO.
 */
#include "outside/common/TextFormIO.h"

#include "platform/CodePages.h"
#include "platform/CompoundFile.h"
#include "platform/FileReplace.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>

namespace {

// A value of the given width read back into a type of that width: signed and unsigned texts of
// the width both fit, as the binary form reinterprets them.
bool fitsWidth(int64_t value, int width) {
  // Every int64_t fits 8 bytes, and the shift by 64 bits below would be undefined.
  if (width >= 8)
    return true;
  // The range joins the signed minimum and the unsigned maximum: width 1 accepts -128 to 255,
  // width 2 accepts -32768 to 65535. The caller's cast then settles the sign, so 255 read into a
  // signed char becomes -1.
  const int64_t lowest = -(int64_t{1} << (8 * width - 1));
  const int64_t highest = (int64_t{1} << (8 * width)) - 1;
  return value >= lowest && value <= highest;
}

// Bytes written as hexadecimal digits; anything else is a damaged value.
QByteArray hexBytes(const QByteArray& text) {
  const QByteArray digits = text.trimmed();
  // The check must come before fromHex, which skips characters that are no digits and would return
  // shifted or shortened bytes without an error. An empty text passes and gives no bytes.
  const bool valid = digits.size() % 2 == 0 && std::all_of(digits.begin(), digits.end(), [](char c) {
                       return std::isxdigit(static_cast<unsigned char>(c)) != 0;
                     });
  if (!valid)
    FailIO(QStringLiteral("\"%1\" are no hexadecimal bytes").arg(QString::fromLatin1(text.left(40))));
  return QByteArray::fromHex(digits);
}

}  // namespace

// ---- files ----

void TextFormIO::checkWritable(const QString& path) {
  QString error;
  if (!FileReplace::canCreate(path, &error))
    FailIO(QStringLiteral("%1: cannot be created: %2").arg(path, error));
}

QByteArray TextFormIO::readFile(const QString& path) {
  // A pipe or device in the file's place would block or never end.
  if (QFileInfo::exists(path) && !QFileInfo(path).isFile())
    FailIO(QStringLiteral("%1: is no file").arg(path));
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    FailIO(QStringLiteral("%1: cannot be read: %2").arg(path, file.errorString()));
  // Held to the binary form's bound, also while the file grows under the read.
  const auto tooLarge = [&path] {
    FailIO(QStringLiteral("%1: is too large (more than %2 bytes)").arg(path).arg(CompoundFile::kMaxFileBytes));
  };
  // Refuses a large file before any of it is loaded; the check inside the loop covers growth after
  // this point.
  if (file.size() > CompoundFile::kMaxFileBytes)
    tooLarge();
  QByteArray bytes;
  char chunk[64 * 1024];
  qint64 read = 0;
  while ((read = file.read(chunk, sizeof chunk)) > 0) {
    // Tested before the append, so the buffer never grows past the bound.
    if (bytes.size() + read > CompoundFile::kMaxFileBytes)
      tooLarge();
    bytes.append(chunk, read);
  }
  // A result of 0 is the normal end of the file; only a negative one is a read error, and the part
  // read so far is then discarded.
  if (read < 0)
    FailIO(QStringLiteral("%1: cannot be read: %2").arg(path, file.errorString()));
  return bytes;
}

void TextFormIO::saveFile(const QString& path, const QByteArray& bytes) {
  QString error;
  if (!FileReplace::write(path, bytes, &error))
    FailIO(QStringLiteral("%1: cannot be written: %2").arg(path, error));
}

// ---- values ----

void TextFormIO::SetCurrentStream(int) {}
void TextFormIO::ResetCurrentStream() {}

// Leftover raw bytes mean that the reads no longer follow the order of the writes. The value is
// only looked at here; the caller has to call dropValue.
TextFormIO::TextValue TextFormIO::nextScalar() {
  if (!pendingRaw_.isEmpty())
    FailIO(QStringLiteral("a value is read inside a raw block (damaged or misread)"));
  return nextValue();
}

void TextFormIO::putInteger(int64_t value, const char* key) {
  putValue(key, {ValueKind::Integer, QByteArray::number(static_cast<qlonglong>(value))});
}

// The stored kind is not checked, only that the text is a whole number within the width. This lets
// a colour, written as a decimal number, be read back through here too.
int64_t TextFormIO::takeInteger(int width) {
  const TextValue value = nextScalar();
  bool ok = false;
  const qlonglong number = value.text.trimmed().toLongLong(&ok);
  if (!ok || !fitsWidth(number, width))
    FailIO(QStringLiteral("\"%1\" is no integer of %2 bytes").arg(QString::fromLatin1(value.text)).arg(width));
  dropValue();
  return number;
}

// Each byte becomes two digits, so the limit of 1073741823 bytes keeps the text at 2147483646
// characters, within a 32-bit length. The bytes 0A and FF are stored as "0AFF".
void TextFormIO::putBytes(const char* data, qint64 length, const char* key) {
  if (length < 0 || length > std::numeric_limits<int32_t>::max() / 2)
    FailIO(QStringLiteral("a block of %1 bytes cannot be written").arg(length));
  if (data == nullptr && length > 0)
    FailIO(QStringLiteral("no bytes to write"));
  putValue(key, {ValueKind::Bytes, QByteArray(data, length).toHex().toUpper()});
}

// Blocks of 4 and 2 bytes can be read as 3 and 3: the first call leaves 1 byte pending, the second
// takes it, fetches the next block and takes its 2 bytes. A length of 0 consumes nothing.
void TextFormIO::takeRaw(char* dst, qint64 length) {
  if (length < 0)
    FailIO(QStringLiteral("a negative length of %1 bytes cannot be read").arg(length));
  // As in the binary form, a raw read may take part of a written block or run into the next.
  while (length > 0) {
    if (pendingRaw_.isEmpty()) {
      // Decoding comes before dropValue, so a damaged block is still in place after the throw. An
      // empty block leaves pendingRaw_ empty, and the loop goes on to the following value.
      pendingRaw_ = hexBytes(nextValue().text);
      dropValue();
      continue;
    }
    const qint64 part = std::min<qint64>(length, pendingRaw_.size());
    std::memcpy(dst, pendingRaw_.constData(), static_cast<size_t>(part));
    // What this call did not need stays for the next raw read.
    pendingRaw_.remove(0, part);
    dst += part;
    length -= part;
  }
}

// Wide text is converted from UTF-8 to the narrow code page; the text of any other kind is
// returned as stored, so an integer read this way gives its digits.
QByteArray TextFormIO::takeText() {
  const TextValue value = nextScalar();
  dropValue();
  if (value.kind == ValueKind::WideText)
    return CodePages::toNarrow(QString::fromUtf8(value.text));
  return value.text;
}

void TextFormIO::Read(void* buffer, int length) { takeRaw(static_cast<char*>(buffer), length); }
void TextFormIO::Write(const void* buffer, int length, const char* key) {
  putBytes(static_cast<const char*>(buffer), length, key);
}
void TextFormIO::Read(void* buffer, long length) { takeRaw(static_cast<char*>(buffer), length); }
void TextFormIO::Write(const void* buffer, long length, const char* key) {
  putBytes(static_cast<const char*>(buffer), length, key);
}

void TextFormIO::ReadHandle(MemoryHandle& handle) {
  const QByteArray bytes = hexBytes(nextScalar().text);
  dropValue();
  // A null handle and an empty one are both written as an empty block, so both come back as null.
  handle = bytes.isEmpty() ? nullptr : MemoryBlock::fromBytes(bytes);
}
void TextFormIO::WriteHandle(const MemoryHandle& handle, const char* key) {
  putBytes(handle ? handle->data() : nullptr, handle ? handle->size() : 0, key);
}

// Width 4 also lets unsigned texts through: 4294967295 is read into an int as -1.
void TextFormIO::Read(int& value) { value = static_cast<int>(takeInteger(4)); }
void TextFormIO::Write(int value, const char* key) { putInteger(value, key); }
void TextFormIO::Read(unsigned& value) { value = static_cast<unsigned>(takeInteger(4)); }
void TextFormIO::Write(unsigned value, const char* key) { putInteger(value, key); }
void TextFormIO::Read(unsigned short& value) { value = static_cast<unsigned short>(takeInteger(2)); }
void TextFormIO::Write(unsigned short value, const char* key) { putInteger(value, key); }
void TextFormIO::Read(short& value) { value = static_cast<short>(takeInteger(2)); }
void TextFormIO::Write(short value, const char* key) { putInteger(value, key); }
// A long takes 4 bytes in this form even where the platform's long has 8. Going through int32_t
// keeps the sign there, so 4294967295 still becomes -1.
void TextFormIO::Read(long& value) { value = static_cast<int32_t>(takeInteger(4)); }
void TextFormIO::Write(long value, const char* key) { putInteger(checkedLong(value), key); }
// The cast through uint32_t turns -1 into 4294967295 instead of filling the upper half of a 64-bit
// unsigned long.
void TextFormIO::Read(unsigned long& value) { value = static_cast<uint32_t>(takeInteger(4)); }
void TextFormIO::Write(unsigned long value, const char* key) { putInteger(checkedUnsignedLong(value), key); }
void TextFormIO::Read(char& value) { value = static_cast<char>(takeInteger(1)); }
// Whether char is signed depends on the platform; the cast makes the byte FF be written as -1
// everywhere.
void TextFormIO::Write(char value, const char* key) { putInteger(static_cast<signed char>(value), key); }
void TextFormIO::Read(unsigned char& value) { value = static_cast<unsigned char>(takeInteger(1)); }
void TextFormIO::Write(unsigned char value, const char* key) { putInteger(value, key); }
// Width 8 accepts any 64-bit integer, and whatever is not 0 counts as true.
void TextFormIO::Read(bool& value) { value = takeInteger(8) != 0; }
void TextFormIO::Write(bool value, const char* key) { putInteger(value ? 1 : 0, key); }

void TextFormIO::Read(double& value) {
  const TextValue text = nextScalar();
  bool ok = false;
  const double number = text.text.trimmed().toDouble(&ok);
  if (!ok)
    FailIO(QStringLiteral("\"%1\" is no number").arg(QString::fromLatin1(text.text)));
  dropValue();
  // Assigned only after the checks, so the caller's variable is unchanged when the read throws.
  value = number;
}
void TextFormIO::Write(double value, const char* key) {
  // The shortest form that still reads back as the same double: 0.1 is stored as "0.1", without a
  // tail of rounding digits.
  putValue(key, {ValueKind::Double, QByteArray::number(value, 'g', QLocale::FloatingPointShortest)});
}

void TextFormIO::Read(char* buffer, int size) { fillBuffer(takeText(), buffer, size); }
void TextFormIO::Write(const char* text, const char* key, int) {
  // A null text is stored as an empty one; a reader cannot tell them apart.
  putValue(key, {ValueKind::Text, QByteArray(text == nullptr ? "" : text)});
}

void TextFormIO::Read(std::string& value) { value = takeText().toStdString(); }
void TextFormIO::Write(const std::string& value, const char* key, int) {
  // The length comes from the string, so zero bytes inside it do not cut the value short.
  putValue(key, {ValueKind::Text, QByteArray(value.data(), static_cast<qsizetype>(value.size()))});
}

void TextFormIO::Read(TColor& value) {
  int64_t ref = takeInteger(4);
  value = TColor(static_cast<uint32_t>(ref));
}
void TextFormIO::Write(const TColor& value, const char* key) {
  putValue(key, {ValueKind::Color, QByteArray::number(value.GetValue())});
}

// Unlike takeText, this keeps wide text wide, so contents return in the form they were written in.
void TextFormIO::Read(TVoraContents& value) {
  const TextValue text = nextScalar();
  dropValue();
  if (text.kind == ValueKind::WideText)
    value.SetWide(QString::fromUtf8(text.text));
  else
    value.SetNarrow(text.text);
}
void TextFormIO::Write(const TVoraContents& value, const char* key) {
  if (value.IsWide())
    putValue(key, {ValueKind::WideText, value.GetWide().toUtf8()});
  else
    putValue(key, {ValueKind::Text, value.GetNarrow()});
}
