#include "outside/common/TIO.h"

#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

namespace {

// Type tags of the binary form; docs/streams.md lists them.
enum Tag : uint8_t {
  kBool = 1,
  kChar = 2,
  kUChar = 3,
  kShort = 4,
  kUShort = 5,
  kInt = 6,  // int and long
  kUInt = 7,  // unsigned and unsigned long
  kDouble = 8,
  kNarrow = 9,  // zero-terminated text, string, narrow TVoraContents
  kWide = 10,  // wide TVoraContents, UTF-16LE
  kBlock = 11,  // raw bytes and memory blocks
  kColor = 12,
  kShare = 13,  // a record's share of a numbered stream
};

// After the tag of a share: the stream number (1 byte), the record's serial and the length.
constexpr int kShareHeaderSize = 9;

// A numbered stream's share in a record's tap: the stream number (1 byte) and the share's length.
constexpr qsizetype kTapHeaderSize = 1 + sizeof(quint32);

// A value of at most this many bytes, its tag included, is written in one piece.
constexpr qsizetype kShortValue = 64;

struct IntegerTag {
  int width;
  bool isSigned;
};

// Width and signedness of an integer tag; width 0 for other tags.
IntegerTag integerTag(uint8_t tag) {
  switch (tag) {
  case kBool: return {1, false};
  case kChar: return {1, true};
  case kUChar: return {1, false};
  case kShort: return {2, true};
  case kUShort: return {2, false};
  case kInt: return {4, true};
  case kUInt: return {4, false};
  default: return {0, false};
  }
}

// The low width bytes of a value, least significant first, held without an allocation.
struct TIOLittleEndian {
  char bytes[8];
  int width;
  QByteArrayView view() const { return {bytes, width}; }
};

TIOLittleEndian littleEndian(uint64_t value, int width) {
  TIOLittleEndian result{{}, width};
  for (int i = 0; i < width; ++i)
    result.bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  return result;
}

}  // namespace

int32_t TIO::checkedLong(long value) {
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
    FailIO(QStringLiteral("the value %1 does not fit a 32-bit long").arg(value));
  return static_cast<int32_t>(value);
}

uint32_t TIO::checkedUnsignedLong(unsigned long value) {
  if (value > std::numeric_limits<uint32_t>::max())
    FailIO(QStringLiteral("the value %1 does not fit a 32-bit unsigned long").arg(value));
  return static_cast<uint32_t>(value);
}

void TIO::fillBuffer(const QByteArray& text, char* buffer, int size) {
  if (buffer == nullptr || size <= 0)
    return;
  const int count = static_cast<int>(std::min<qsizetype>(qstrlen(text.constData()), size - 1));
  std::memcpy(buffer, text.constData(), static_cast<size_t>(count));
  buffer[count] = '\0';
}

TIO::TIO() = default;

TIO::TIO(ByteInput* in, ByteOutput* out) {
  in_[0].stream = in;
  inputsBound_ = in != nullptr ? 1 : 0;
  out_[0] = out;
}

// A record open on the stream: the shares it writes or reads, and the bindings they replace.
struct TIO::Record {
  quint32 serial = 0;  // its number among the records of its parent (or of the top level)
  quint32 children = 0;  // records begun inside it
  // Written into a memory block or file: the shares of the streams that have no stream of their
  // own go into the main stream, ahead of the record's main values.
  bool inlineShares = false;
  // Its values go to the tap too: its main values are gathered, and go out ahead of its shares
  // unless those are inline.
  bool tapped = false;
  // Where its places stand in its gathered shares: stream, offset, length.
  struct Place {
    int stream;
    qsizetype at, length;
  };
  std::vector<Place> places;
  // The streams whose writes it gathers, in the order it took them, and whether it took shares of
  // the inputs: a save writes a record for every object, and most records touch few streams.
  std::vector<int> collected;
  bool reading = false;
  std::array<Share, TIO::kStreamCount> shares;
  std::array<ByteOutput*, TIO::kStreamCount> savedOut{};
  std::array<Input, TIO::kStreamCount> savedIn{};

  // Empties the shares the record used, keeping their buffers for the record that takes it next.
  void clear() {
    children = 0;
    places.clear();
    for (int n : collected) {
      shares[n].collecting = false;
      shares[n].out.rewind();
    }
    collected.clear();
    if (reading) {
      for (Share& share : shares)
        share.in.reset();
      reading = false;
    }
  }
};

TIO::~TIO() = default;

// ---- binding ----

void TIO::checkNumber(int n) const {
  if (n < 0 || n >= kStreamCount)
    FailIO(QStringLiteral("stream number %1 is outside 0 to %2").arg(n).arg(kStreamCount - 1));
}

void TIO::AttachInStream(int n, ByteInput* stream) {
  checkNumber(n);
  inputsBound_ += (stream != nullptr ? 1 : 0) - (in_[n].stream != nullptr ? 1 : 0);
  in_[n] = {stream};
}

void TIO::AttachOutStream(int n, ByteOutput* stream) {
  checkNumber(n);
  out_[n] = stream;
}

bool TIO::HasInStream(int n) const { return n >= 0 && n < kStreamCount && in_[n].stream != nullptr; }

void TIO::AttachInHandle(const MemoryHandle& handle) {
  inBlock_ = handle;
  readInBlock();
}

void TIO::readInBlock() {
  ownedIn_ = std::make_unique<MemoryByteInput>(inBlock_ ? inBlock_->bytes() : QByteArray());
  AttachInStream(0, ownedIn_.get());
}

void TIO::AttachOutHandle(MemoryHandle& handle) {
  if (!handle)
    handle = MemoryBlock::allocate(0);
  ownedOut_ = std::make_unique<MemoryBlockOutput>(handle);
  AttachOutStream(0, ownedOut_.get());
}

void TIO::AttachOutFile(QIODevice& file) {
  ownedOut_ = std::make_unique<DeviceByteOutput>(file);
  AttachOutStream(0, ownedOut_.get());
}

void TIO::Open() {
  closeRecords();
  topRecords_ = 0;
  if (ownedIn_)
    readInBlock();  // what the block holds now
  if (ownedOut_)
    ownedOut_->rewind();
}

void TIO::Close() {
  closeRecords();
  if (ownedOut_) {
    const bool flushed = ownedOut_->flush();
    if (out_[0] == ownedOut_.get())
      out_[0] = nullptr;
    ownedOut_.reset();
    if (!flushed)
      FailIO(QStringLiteral("the output could not be written"));
  }
  if (ownedIn_) {
    if (in_[0].stream == ownedIn_.get())
      AttachInStream(0, nullptr);
    ownedIn_.reset();
    inBlock_.reset();
  }
}

void TIO::Restart() {
  rewind(current_);
  // A bound memory block or file starts over whichever stream is current.
  if ((ownedIn_ || ownedOut_) && current_ != 0)
    rewind(0);
}

void TIO::rewind(int n) {
  if (Input& in = in_[n]; in.stream != nullptr) {
    in.stream->rewind();
    in = {in.stream};
  }
  if (ByteOutput* out = out_[n])
    out->rewind();
  if (n == 0 && records_.empty())
    topRecords_ = 0;
}

void TIO::Empty() {
  if (ByteOutput* out = out_[current_]; out != nullptr && !out->flush())
    FailIO(QStringLiteral("stream %1 could not be flushed").arg(current_));
}

void TIO::Strip() {
  if (auto* block = dynamic_cast<MemoryBlockOutput*>(ownedOut_.get()))
    block->strip();
}

void TIO::SetCurrentStream(int n) {
  checkNumber(n);
  current_ = n;
  collectCurrent();
}

void TIO::ResetCurrentStream() {
  current_ = 0;
  collectCurrent();
}

// ---- records ----

void TIO::BeginRecord() {
  quint32& siblings = records_.empty() ? topRecords_ : records_.back()->children;
  std::unique_ptr<Record> record;
  if (spareRecords_.empty()) {
    record = std::make_unique<Record>();
  } else {
    record = std::move(spareRecords_.back());
    spareRecords_.pop_back();
  }
  record->serial = siblings++;
  record->inlineShares = records_.empty() && ownedOut_ && out_[0] == ownedOut_.get();
  record->tapped = records_.empty() && tap_ != nullptr;
  beginWriting(*record);
  beginReading(*record);
  records_.push_back(std::move(record));
}

// A record keeps only the bindings it replaces: it begins for every object a label saves. It takes
// a stream as its share when the stream is first made current (SetCurrentStream), since most
// records write to a few of the streams; the main stream and the current one it takes at once.
void TIO::beginWriting(Record& record) {
  collect(record, 0);
  collect(record, current_);
}

// Every open record takes the stream, the outermost first, so that what an inner record writes
// there ends up in the share of the record around it: when the innermost one has it, all have.
void TIO::collectCurrent() {
  if (records_.empty() || records_.back()->shares[current_].collecting)
    return;
  for (const std::unique_ptr<Record>& record : records_)
    collect(*record, current_);
}

void TIO::collect(Record& record, int n) {
  Share& share = record.shares[n];
  if (share.collecting)
    return;
  // Main values go straight through, unless the shares must go ahead of them.
  const bool wanted = n == 0 ? record.inlineShares || record.tapped : out_[n] != nullptr || record.inlineShares;
  if (!wanted)
    return;
  share.collecting = true;
  record.collected.push_back(n);
  record.savedOut[n] = out_[n];
  out_[n] = &share.out;
}

void TIO::beginReading(Record& record) {
  // A stream only written (a save) has no shares to take.
  if (inputsBound_ == 0)
    return;
  record.reading = true;
  takeInlineShares(record);
  for (int n = 1; n < kStreamCount; ++n) {
    Share& share = record.shares[n];
    if (!share.in && in_[n].stream != nullptr) {
      // A damaged stream gives the record nothing there: its reads take their defaults.
      QByteArray bytes;
      try {
        bytes = takeShare(in_[n], record.serial);
      } catch (const TIOError&) {
      }
      share.in = std::make_unique<MemoryByteInput>(bytes);
    }
  }
  for (int n = 1; n < kStreamCount; ++n) {
    if (const Share& share = record.shares[n]; share.in) {
      record.savedIn[n] = in_[n];
      in_[n] = {share.in.get()};
    }
  }
}

// Shares carried in the main stream (a memory block or file) stand right where the record starts.
void TIO::takeInlineShares(Record& record) {
  Input& main = in_[0];
  if (main.stream == nullptr)
    return;
  try {
    while (nextFrame(main)) {
      const int n = main.frameStream;
      QByteArray body = takeFrameBody(main);
      if (n > 0 && n < kStreamCount && in_[n].stream == nullptr && !record.shares[n].in)
        record.shares[n].in = std::make_unique<MemoryByteInput>(body);
    }
  } catch (const TIOError&) {
    // A damaged share: the streams it would have given read as missing.
  }
}

QByteArray TIO::takeShare(Input& in, quint32 serial) {
  while (nextFrame(in)) {
    if (in.frameSerial > serial)
      break;  // the next record's: this one wrote nothing here
    QByteArray body = takeFrameBody(in);
    if (in.frameSerial == serial)
      return body;
    // An earlier record's share that no record read.
  }
  return {};
}

void TIO::EndRecord() {
  if (records_.empty())
    FailIO(QStringLiteral("no record is open"));
  std::unique_ptr<Record> record = std::move(records_.back());
  records_.pop_back();
  for (int n = 1; record->reading && n < kStreamCount; ++n) {
    if (record->shares[n].in)
      in_[n] = record->savedIn[n];  // what the record did not read is dropped with its share
  }
  endWriting(*record);
  record->clear();
  spareRecords_.push_back(std::move(record));
}

void TIO::endWriting(Record& record) {
  // The shares go out by their streams' numbers, whatever the order the record took them in.
  std::sort(record.collected.begin(), record.collected.end());
  // The shares that have no stream of their own go into the main stream ahead of its values.
  Share& main = record.shares[0];
  if (main.collecting)
    out_[0] = record.savedOut[0];
  if (record.tapped)
    tapRecord(record);
  const bool mainFirst = main.collecting && !record.inlineShares;
  if (mainFirst)
    writeAll(0, out_[0], main.out.data());
  for (int n : record.collected) {
    if (n == 0)
      continue;
    const Share& share = record.shares[n];
    out_[n] = record.savedOut[n];
    if (share.out.data().isEmpty())
      continue;
    if (out_[n] != nullptr)
      writeShare(n, out_[n], record.serial, share.out.data());
    else
      writeShare(n, out_[0], record.serial, share.out.data());
  }
  if (main.collecting && !mainFirst)
    writeAll(0, out_[0], main.out.data());
}

void TIO::tapRecord(const Record& record) {
  // The record's bytes are measured first, so that the tap grows once a record.
  qsizetype length = 0;
  for (int n : record.collected) {
    const Share& share = record.shares[n];
    if (n == 0 || !share.out.data().isEmpty())
      length += (n > 0 ? kTapHeaderSize : 0) + share.out.data().size();
  }
  for (const Record::Place& place : record.places)
    length -= place.length;
  const qsizetype start = tap_->size();
  tap_->resize(start + length);
  char* to = tap_->data() + start;
  const auto append = [&to](QByteArrayView bytes) {
    if (bytes.isEmpty())
      return;
    std::memcpy(to, bytes.data(), static_cast<size_t>(bytes.size()));
    to += bytes.size();
  };
  for (int n : record.collected) {
    const Share& share = record.shares[n];
    if (n > 0 && share.out.data().isEmpty())
      continue;
    const QByteArrayView bytes = share.out.data();
    if (n > 0) {
      char header[kTapHeaderSize];
      header[0] = static_cast<char>(n);
      qToLittleEndian(static_cast<quint32>(bytes.size()), header + 1);
      append({header, kTapHeaderSize});
    }
    qsizetype from = 0;
    for (const Record::Place& place : record.places) {
      if (place.stream != n)
        continue;
      append(bytes.sliced(from, place.at - from));
      from = place.at + place.length;
    }
    append(bytes.sliced(from));
  }
}

void TIO::WritePlace(int place, const char* key) {
  // Only a place the tapped record writes itself is known to its tap; any other stays in its bytes.
  Record* tapped = records_.size() == 1 && records_.back()->tapped ? records_.back().get() : nullptr;
  const Share* share = tapped ? &tapped->shares[current_] : nullptr;
  if (!share || !share->collecting || out_[current_] != &share->out) {
    Write(place, key);
    return;
  }
  const int stream = current_;
  const qsizetype at = share->out.data().size();
  Write(place, key);
  tapped->places.push_back({stream, at, share->out.data().size() - at});
}

qint64 TIO::Written(int n) const {
  checkNumber(n);
  return out_[n] ? out_[n]->written() : 0;
}

void TIO::closeRecords() {
  while (!records_.empty()) {
    const Record& record = *records_.back();
    for (int n = 0; n < kStreamCount; ++n) {
      if (record.shares[n].in)
        in_[n] = record.savedIn[n];
      if (record.shares[n].collecting)
        out_[n] = record.savedOut[n];
    }
    records_.pop_back();
  }
}

bool TIO::readAhead(Input& in) {
  if (in.tag >= 0)
    return true;
  uint8_t tag = 0;
  if (in.stream->read(reinterpret_cast<char*>(&tag), 1) != 1)
    return false;
  in.tag = tag;
  return true;
}

bool TIO::nextFrame(Input& in) {
  if (in.framed)
    return true;
  if (in.blockLeft > 0 || !readAhead(in) || in.tag != kShare)
    return false;
  in.tag = -1;
  uint8_t header[kShareHeaderSize] = {};
  if (in.stream->read(reinterpret_cast<char*>(header), kShareHeaderSize) != kShareHeaderSize)
    FailIO(QStringLiteral("a record's share is cut short (damaged)"));
  in.frameStream = header[0];
  in.frameSerial = qFromLittleEndian<quint32>(header + 1);
  in.frameLength = qFromLittleEndian<quint32>(header + 5);
  if (in.frameLength > in.stream->bytesLeft())
    FailIO(QStringLiteral("a record's share of %1 bytes passes the end (damaged)").arg(in.frameLength));
  in.framed = true;
  return true;
}

QByteArray TIO::takeFrameBody(Input& in) {
  QByteArray body(in.frameLength, '\0');
  if (in.stream->read(body.data(), body.size()) != body.size())
    FailIO(QStringLiteral("a record's share is cut short (damaged)"));
  in.framed = false;
  return body;
}

void TIO::writeAll(int n, ByteOutput* out, QByteArrayView bytes) {
  if (!out->write(bytes.constData(), bytes.size()))
    FailIO(QStringLiteral("stream %1 could not be written").arg(n));
}

// A share's frame: its tag, the stream number, the record's serial, the length and the bytes.
void TIO::writeShare(int n, ByteOutput* out, quint32 serial, QByteArrayView bytes) {
  char header[1 + kShareHeaderSize];
  header[0] = static_cast<char>(kShare);
  header[1] = static_cast<char>(n);
  qToLittleEndian(serial, header + 2);
  qToLittleEndian(static_cast<quint32>(bytes.size()), header + 6);
  if (!out->write(header, sizeof header) || !out->write(bytes.constData(), bytes.size()))
    FailIO(QStringLiteral("stream %1 could not be written").arg(n));
}

// ---- encoding ----

void TIO::put(uint8_t tag, QByteArrayView payload, QByteArrayView more) {
  ByteOutput* out = out_[current_];
  if (out == nullptr)
    return;
  const qsizetype length = 1 + payload.size() + more.size();
  if (length <= kShortValue) {
    // Most values are a few bytes: the tag and its bytes go out in one write.
    char value[kShortValue];
    value[0] = static_cast<char>(tag);
    if (!payload.isEmpty())
      std::memcpy(value + 1, payload.data(), static_cast<size_t>(payload.size()));
    if (!more.isEmpty())
      std::memcpy(value + 1 + payload.size(), more.data(), static_cast<size_t>(more.size()));
    putBytes(out, value, length);
    return;
  }
  const char tagByte = static_cast<char>(tag);
  putBytes(out, &tagByte, 1);
  putBytes(out, payload.data(), payload.size());
  if (!more.isEmpty())
    putBytes(out, more.data(), more.size());
}

// Integers are most of what a record writes: their bytes are made in place, without a view.
void TIO::putInteger(uint8_t tag, int64_t value) {
  ByteOutput* out = out_[current_];
  if (out == nullptr)
    return;
  char bytes[1 + sizeof(uint64_t)];
  bytes[0] = static_cast<char>(tag);
  qToLittleEndian(static_cast<uint64_t>(value), bytes + 1);
  putBytes(out, bytes, 1 + integerTag(tag).width);
}

void TIO::failWriting() const { FailIO(QStringLiteral("stream %1 could not be written").arg(current_)); }

void TIO::putSized(uint8_t tag, const char* data, qint64 length) {
  if (length < 0 || length > std::numeric_limits<int32_t>::max())
    FailIO(QStringLiteral("a block of %1 bytes cannot be written").arg(length));
  if (data == nullptr && length > 0)
    FailIO(QStringLiteral("no bytes to write"));
  put(tag, littleEndian(static_cast<uint64_t>(length), 4).view(), QByteArrayView(data, length));
}

// ---- decoding ----

TIO::Input& TIO::input() {
  Input& in = in_[current_];
  if (in.stream == nullptr)
    FailIO(QStringLiteral("stream %1 is not bound").arg(current_));
  return in;
}

void TIO::take(void* dst, qint64 n) {
  if (input().stream->read(static_cast<char*>(dst), n) != n)
    FailIO(QStringLiteral("stream %1 is exhausted").arg(current_));
}

uint8_t TIO::peekTag() {
  Input& in = input();
  if (in.blockLeft > 0)
    FailIO(QStringLiteral("stream %1: a value is read inside a raw block (damaged or misread)").arg(current_));
  while (nextFrame(in))
    takeFrameBody(in);  // a record's share that no record took (written by a record, read without)
  if (!readAhead(in))
    FailIO(QStringLiteral("stream %1 is exhausted").arg(current_));
  return static_cast<uint8_t>(in.tag);
}

void TIO::dropTag() { input().tag = -1; }

quint32 TIO::takeLength(int unitSize) {
  quint32 length = 0;
  take(&length, 4);
  length = qFromLittleEndian(length);
  if (static_cast<qint64>(length) * unitSize > input().stream->bytesLeft())
    FailIO(QStringLiteral("stream %1: a length of %2 passes the end (damaged)").arg(current_).arg(length));
  return length;
}

int64_t TIO::takeInteger(int width) {
  const uint8_t tag = peekTag();
  const IntegerTag found = integerTag(tag);
  if (found.width == 0 || found.width > width)
    FailIO(QStringLiteral("stream %1: type tag %2 where an integer of %3 bytes was expected")
             .arg(current_)
             .arg(tag)
             .arg(width));
  dropTag();
  uint8_t bytes[4] = {};
  take(bytes, found.width);
  uint64_t raw = 0;
  for (int i = found.width - 1; i >= 0; --i)
    raw = (raw << 8) | bytes[i];
  if (found.isSigned && (raw >> (8 * found.width - 1)) != 0)
    raw |= ~uint64_t{0} << (8 * found.width);  // sign extension
  return static_cast<int64_t>(raw);
}

void TIO::takeRaw(char* dst, qint64 length) {
  if (length < 0)
    FailIO(QStringLiteral("a negative length of %1 bytes cannot be read").arg(length));
  // A raw read may take part of a written block or run on into the next one.
  while (length > 0) {
    Input& in = input();
    if (in.blockLeft == 0) {
      expectTag(kBlock, "raw bytes");
      in.blockLeft = takeLength(1);
      continue;
    }
    const qint64 part = std::min<qint64>(length, in.blockLeft);
    take(dst, part);
    in.blockLeft -= static_cast<quint32>(part);
    dst += part;
    length -= part;
  }
}

void TIO::expectTag(uint8_t wanted, const char* what) {
  const uint8_t tag = peekTag();
  if (tag != wanted)
    FailIO(QStringLiteral("stream %1: type tag %2 where %3 was expected").arg(current_).arg(tag).arg(what));
  dropTag();
}

QByteArray TIO::takeNarrow() {
  TVoraContents text;
  TIO::Read(text);
  return text.GetNarrow();
}

QByteArray TIO::takeNarrowBody() {
  QByteArray text(takeLength(1), '\0');
  take(text.data(), text.size());
  return text;
}

// ---- typed operations ----

void TIO::Read(void* buffer, int length) { takeRaw(static_cast<char*>(buffer), length); }
void TIO::Write(const void* buffer, int length, const char*) {
  putSized(kBlock, static_cast<const char*>(buffer), length);
}
void TIO::Read(void* buffer, long length) { takeRaw(static_cast<char*>(buffer), length); }
void TIO::Write(const void* buffer, long length, const char*) {
  putSized(kBlock, static_cast<const char*>(buffer), length);
}

void TIO::ReadHandle(MemoryHandle& handle) {
  expectTag(kBlock, "a memory block");
  const quint32 length = takeLength(1);
  if (length == 0) {
    handle.reset();
    return;
  }
  handle = MemoryBlock::allocate(length);
  take(handle->data(), length);
}

void TIO::WriteHandle(const MemoryHandle& handle, const char*) {
  if (handle)
    putSized(kBlock, handle->data(), handle->size());
  else
    putSized(kBlock, nullptr, 0);
}

void TIO::Read(int& value) { value = static_cast<int>(takeInteger(4)); }
void TIO::Write(int value, const char*) { putInteger(kInt, value); }
void TIO::Read(unsigned& value) { value = static_cast<unsigned>(takeInteger(4)); }
void TIO::Write(unsigned value, const char*) { putInteger(kUInt, value); }
void TIO::Read(unsigned short& value) { value = static_cast<unsigned short>(takeInteger(2)); }
void TIO::Write(unsigned short value, const char*) { putInteger(kUShort, value); }
void TIO::Read(short& value) { value = static_cast<short>(takeInteger(2)); }
void TIO::Write(short value, const char*) { putInteger(kShort, value); }
void TIO::Read(long& value) { value = static_cast<int32_t>(takeInteger(4)); }
void TIO::Write(long value, const char*) { putInteger(kInt, checkedLong(value)); }
void TIO::Read(unsigned long& value) { value = static_cast<uint32_t>(takeInteger(4)); }
void TIO::Write(unsigned long value, const char*) { putInteger(kUInt, checkedUnsignedLong(value)); }
void TIO::Read(char& value) { value = static_cast<char>(takeInteger(1)); }
void TIO::Write(char value, const char*) { putInteger(kChar, static_cast<signed char>(value)); }
void TIO::Read(unsigned char& value) { value = static_cast<unsigned char>(takeInteger(1)); }
void TIO::Write(unsigned char value, const char*) { putInteger(kUChar, value); }

void TIO::Read(bool& value) {
  // Any integer reads as a bool, whatever its width.
  value = takeInteger(8) != 0;
}
void TIO::Write(bool value, const char*) { putInteger(kBool, value ? 1 : 0); }

void TIO::Read(double& value) {
  expectTag(kDouble, "a double");
  uint64_t bits = 0;
  take(&bits, 8);
  value = std::bit_cast<double>(qFromLittleEndian(bits));
}
void TIO::Write(double value, const char*) { put(kDouble, littleEndian(std::bit_cast<uint64_t>(value), 8).view()); }

void TIO::Read(char* buffer, int size) { fillBuffer(takeNarrow(), buffer, size); }
void TIO::Write(const char* text, const char*, int) {
  const qint64 length = text == nullptr ? 0 : static_cast<qint64>(std::strlen(text));
  putSized(kNarrow, text, length);
}

void TIO::Read(std::string& value) { value = takeNarrow().toStdString(); }
void TIO::Write(const std::string& value, const char*, int) {
  putSized(kNarrow, value.data(), static_cast<qint64>(value.size()));
}

void TIO::Read(TColor& value) {
  expectTag(kColor, "a colour");
  uint32_t ref = 0;
  take(&ref, 4);
  value = TColor(qFromLittleEndian(ref));
}
void TIO::Write(const TColor& value, const char*) { put(kColor, littleEndian(value.GetValue(), 4).view()); }

void TIO::Read(TVoraContents& value) {
  const uint8_t tag = peekTag();
  if (tag != kNarrow && tag != kWide)
    FailIO(QStringLiteral("stream %1: type tag %2 where a text was expected").arg(current_).arg(tag));
  dropTag();
  if (tag == kNarrow) {
    value.SetNarrow(takeNarrowBody());
    return;
  }
  QString text(static_cast<qsizetype>(takeLength(2)), QChar());
  take(text.data(), text.size() * 2);
  for (QChar& c : text)
    c = QChar(qFromLittleEndian(c.unicode()));
  value.SetWide(text);
}

void TIO::Write(const TVoraContents& value, const char*) {
  if (!value.IsWide()) {
    const QByteArray text = value.GetNarrow();
    putSized(kNarrow, text.constData(), text.size());
    return;
  }
  const QString text = value.GetWide();
  QByteArray units;
  units.reserve(text.size() * 2);
  for (QChar c : text)
    units.append(littleEndian(c.unicode(), 2).view());
  put(kWide, littleEndian(static_cast<uint64_t>(text.size()), 4).view(), units);
}
