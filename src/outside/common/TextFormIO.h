#pragma once
// The part that the text form (TProfileIO) and the XML form (TXmlIO) share: every typed value
// becomes a text with a value kind, stored under its key, and reads back in the order of writing.
// The two forms differ only in where they keep these texts (see docs/streams.md).
//
// A form over a file name reads the file when it exists; otherwise it writes a new file, which
// is saved under a temporary name and renamed into place by Close() (or, failing that, when the
// last object over the file goes away).

#include "outside/common/TIO.h"

#include <QByteArray>
#include <QString>

class TextFormIO : public TIO {
public:
  // The kind of a stored text. Narrow texts are bytes in the ANSI code page, wide texts UTF-8,
  // the others plain ASCII (numbers, hexadecimal bytes).
  enum class ValueKind { Integer, Double, Text, WideText, Bytes, Color };
  struct TextValue {
    ValueKind kind = ValueKind::Text;
    QByteArray text;
  };

  using TIO::Read;
  using TIO::Write;

  void Read(void* buffer, int length) override;
  void Write(const void* buffer, int length, const char* key) override;
  void Read(void* buffer, long length) override;
  void Write(const void* buffer, long length, const char* key) override;
  void ReadHandle(MemoryHandle& handle) override;
  void WriteHandle(const MemoryHandle& handle, const char* key) override;
  void Read(int& value) override;
  void Write(int value, const char* key) override;
  void Read(unsigned& value) override;
  void Write(unsigned value, const char* key) override;
  void Read(unsigned short& value) override;
  void Write(unsigned short value, const char* key) override;
  void Read(short& value) override;
  void Write(short value, const char* key) override;
  void Read(long& value) override;
  void Write(long value, const char* key) override;
  void Read(double& value) override;
  void Write(double value, const char* key) override;
  void Read(unsigned long& value) override;
  void Write(unsigned long value, const char* key) override;
  void Read(char& value) override;
  void Write(char value, const char* key) override;
  void Read(unsigned char& value) override;
  void Write(unsigned char value, const char* key) override;
  void Read(bool& value) override;
  void Write(bool value, const char* key) override;
  void Read(char* buffer, int size) override;
  void Write(const char* text, const char* key, int flag) override;
  void Read(std::string& value) override;
  void Write(const std::string& value, const char* key, int flag) override;
  void Read(TColor& value) override;
  void Write(const TColor& value, const char* key) override;
  void Read(TVoraContents& value) override;
  void Write(const TVoraContents& value, const char* key) override;

  // Fails with TIOError unless a file can be created at path (checked before anything is written).
  static void checkWritable(const QString& path);
  static QByteArray readFile(const QString& path);
  // Writes the file under a temporary name and renames it into place; throws TIOError.
  static void saveFile(const QString& path, const QByteArray& bytes);

  // The text forms keep one sequence of values; the numbered streams of the binary form have no
  // place of their own in them (TProfileIO marks where each one's values stand).
  void SetCurrentStream(int n) override;
  void ResetCurrentStream() override;
  // Records need no frame here: a text form keeps no values apart that a record could misread.
  void BeginRecord() override {}
  void EndRecord() override {}

protected:
  // Stores the next value under key (null: the form names it).
  virtual void putValue(const char* key, const TextValue& value) = 0;
  // The next value, left in place; throws TIOError when there is none.
  virtual TextValue nextValue() = 0;
  // Takes the value that nextValue gave: a read that refuses a value leaves it for the next read.
  virtual void dropValue() = 0;


private:
  void putInteger(int64_t value, const char* key);
  int64_t takeInteger(int width);
  void putBytes(const char* data, qint64 length, const char* key);
  void takeRaw(char* dst, qint64 length);
  QByteArray takeText();
  TextValue nextScalar();

  QByteArray pendingRaw_;  // bytes of a raw block not yet read
};
