#pragma once
// TIO: the typed stream through which every record of a label is written and read.
//
// This class is the binary form: values go to numbered streams 0-52 (0 is the main stream), each
// bound to a byte stream of a compound file, a memory block or a file. Every value carries a type
// tag so that a damaged or misaligned stream is detected (docs/streams.md gives the encoding).
// TProfileIO (text form) and TXmlIO (XML form) derive from it.
//
// Typed operations come in Read/Write pairs. A read takes no key and follows the order of the
// writes; the key of a write (or null) names the value in the text and XML forms. A read from an
// unbound or exhausted stream, or of a value of another kind, throws TIOError and leaves the
// position where it was. A write to an unbound stream is dropped (a stock file, for example,
// keeps no numbered streams).
//
// BeginRecord/EndRecord delimit one record's share of every numbered stream, so that a record
// reads only the values its own writer put there (docs/streams.md gives the rule).
// Note: raw bytes into a char buffer must be passed as void*; a char* goes to the text overload.

#include "platform/TColor.h"
#include "outside/common/TIOError.h"
#include "outside/common/TVoraContents.h"
#include "platform/ByteStream.h"
#include "platform/MemoryBlock.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QIODevice;

class TIO {
public:
  static constexpr int kStreamCount = 53;

  TIO();
  // Over one input and one output stream, either may be null; they become stream 0.
  TIO(ByteInput* in, ByteOutput* out);
  virtual ~TIO();
  TIO(const TIO&) = delete;
  TIO& operator=(const TIO&) = delete;

  virtual void Read(void* buffer, int length);
  virtual void Write(const void* buffer, int length, const char* key);
  virtual void Read(void* buffer, long length);
  virtual void Write(const void* buffer, long length, const char* key);
  // Reads a block into a new memory block (null for an empty one).
  virtual void ReadHandle(MemoryHandle& handle);
  virtual void WriteHandle(const MemoryHandle& handle, const char* key);
  virtual void Read(int& value);
  virtual void Write(int value, const char* key);
  virtual void Read(unsigned& value);
  virtual void Write(unsigned value, const char* key);
  virtual void Read(unsigned short& value);
  virtual void Write(unsigned short value, const char* key);
  virtual void Read(short& value);
  virtual void Write(short value, const char* key);
  // long and unsigned long are stored in 32 bits; a write outside that range throws.
  virtual void Read(long& value);
  virtual void Write(long value, const char* key);
  virtual void Read(double& value);
  virtual void Write(double value, const char* key);
  virtual void Read(unsigned long& value);
  virtual void Write(unsigned long value, const char* key);
  virtual void Read(char& value);
  virtual void Write(char value, const char* key);
  virtual void Read(unsigned char& value);
  virtual void Write(unsigned char value, const char* key);
  virtual void Read(bool& value);
  virtual void Write(bool value, const char* key);
  // Zero-terminated text: the read fills at most size bytes, terminator included, and drops the
  // rest of a longer text. Every form keeps the whole text whatever the flag.
  virtual void Read(char* buffer, int size);
  virtual void Write(const char* text, const char* key, int flag);
  virtual void Read(std::string& value);
  virtual void Write(const std::string& value, const char* key, int flag);
  virtual void Read(TColor& value);
  virtual void Write(const TColor& value, const char* key);
  virtual void Read(TVoraContents& value);
  virtual void Write(const TVoraContents& value, const char* key);
  // A text written without its flag would turn into a bool; refused at compile time.
  void Write(const void* pointer, const char* key) = delete;

  // Binds stream n (0-52) for input or output; null unbinds. The streams stay the caller's.
  void AttachInStream(int n, ByteInput* stream);
  void AttachOutStream(int n, ByteOutput* stream);
  bool HasInStream(int n) const;

  // Bind a memory block as the main input or output. An empty output handle gets a new block;
  // the output grows the block as needed.
  void AttachInHandle(const MemoryHandle& handle);
  void AttachOutHandle(MemoryHandle& handle);
  // Binds an open file (any open device) as the main output.
  void AttachOutFile(QIODevice& file);

  // Open starts a bound memory block or file at its beginning; Close flushes and releases them.
  void Open();
  virtual void Close();
  // Rewinds the current input and output streams (an output starts over), and a bound memory
  // block or file.
  void Restart();
  // Flushes the current output stream.
  void Empty();
  // Cuts a memory-block output to the bytes written.
  void Strip();

  virtual void SetCurrentStream(int n);
  virtual void ResetCurrentStream();

  // Around the writes and the reads of one record (records may nest). Writing, each numbered
  // stream's values of the record are kept apart from those of the next record; reading, the
  // record sees only its own share of each numbered stream (more reads throw TIOError, the
  // values it does not read are skipped at EndRecord). Main-stream values are not delimited.
  virtual void BeginRecord();
  virtual void EndRecord();

  // While a tap is set, each record begun outside any record also appends to it what the record
  // writes: its main values, then each numbered stream's share (the stream's number, the share's
  // length, its bytes), without the serial and the places (WritePlace) that only say where the
  // record stands: a record of the same values gives the same bytes wherever it stands. Null: none.
  void SetRecordTap(QByteArray* tap) { tap_ = tap; }
  // Writes a record's place in its list as Write(int) does; a tap leaves it out.
  void WritePlace(int place, const char* key);
  // The bytes bound stream n took so far, between records: -1 when its output does not tell.
  qint64 Written(int n) const;

protected:
  // Values that the 32-bit forms of long cannot hold throw TIOError.
  static int32_t checkedLong(long value);
  static uint32_t checkedUnsignedLong(unsigned long value);
  // Copies a text into a buffer of size bytes, terminator included, cut at the first zero byte.
  static void fillBuffer(const QByteArray& text, char* buffer, int size);

private:
  struct Input {
    ByteInput* stream = nullptr;
    quint32 blockLeft = 0;  // bytes of a raw block not yet read
    int tag = -1;  // a type tag read ahead and not yet taken, -1 for none
    bool framed = false;  // the header of a record's share is read, its bytes are next
    int frameStream = 0;
    quint32 frameSerial = 0;
    quint32 frameLength = 0;
  };
  // One record's share of a numbered stream: what the record writes there, or reads from there.
  struct Share {
    bool collecting = false;  // the record's writes to the stream are gathered in out
    BufferByteOutput out;
    std::unique_ptr<ByteInput> in;
  };
  struct Record;

  void checkNumber(int n) const;
  void rewind(int n);
  void closeRecords();
  // Records: shares framed into their stream (or, in a block or file, into the main stream).
  void beginWriting(Record& record);
  void collect(Record& record, int n);
  void collectCurrent();
  void beginReading(Record& record);
  void endWriting(Record& record);
  void takeInlineShares(Record& record);
  QByteArray takeShare(Input& in, quint32 serial);
  bool readAhead(Input& in);
  bool nextFrame(Input& in);
  QByteArray takeFrameBody(Input& in);
  void writeAll(int n, ByteOutput* out, QByteArrayView bytes);
  void writeShare(int n, ByteOutput* out, quint32 serial, QByteArrayView bytes);
  void tapRecord(const Record& record);
  void readInBlock();
  // Encoding.
  void put(uint8_t tag, QByteArrayView payload, QByteArrayView more = {});
  void putInteger(uint8_t tag, int64_t value);
  void putBytes(ByteOutput* out, const char* bytes, qsizetype length) {
    if (!out->write(bytes, length))
      failWriting();
  }
  [[noreturn]] void failWriting() const;
  void putSized(uint8_t tag, const char* data, qint64 length);
  // Decoding.
  Input& input();
  void take(void* dst, qint64 n);
  // The next type tag, left in place until dropTag: a read that refuses it consumes nothing.
  uint8_t peekTag();
  void dropTag();
  void expectTag(uint8_t wanted, const char* what);
  quint32 takeLength(int unitSize);
  int64_t takeInteger(int width);
  void takeRaw(char* dst, qint64 length);
  QByteArray takeNarrow();
  QByteArray takeNarrowBody();

  std::array<Input, kStreamCount> in_{};
  std::array<ByteOutput*, kStreamCount> out_{};
  int current_ = 0;
  MemoryHandle inBlock_;
  std::unique_ptr<ByteInput> ownedIn_;
  std::unique_ptr<ByteOutput> ownedOut_;
  std::vector<std::unique_ptr<Record>> records_;  // open records, innermost last
  // Ended records, emptied: a save writes a record for every object, and the next ones take these
  // instead of making and clearing the state of every stream anew.
  std::vector<std::unique_ptr<Record>> spareRecords_;
  quint32 topRecords_ = 0;  // records begun outside any record
  int inputsBound_ = 0;  // input streams bound by the caller
  QByteArray* tap_ = nullptr;
};
