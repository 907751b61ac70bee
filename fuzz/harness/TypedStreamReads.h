#pragma once
// A read program for the typed streams: each op byte picks one read of TIO (or a step of the form,
// such as a stream number, a section counter or an element), so that the fuzzer chooses both the
// bytes and the reads made of them. The seed maker writes a sample with the matching writes.

#include <QByteArray>
#include <QByteArrayView>

class TIO;

namespace fuzz {

// The op of each read; an op byte is taken modulo kOpCount.
enum class ReadOp : uint8_t {
  Int, Unsigned, UnsignedShort, Short, Long, Double, UnsignedLong, Char, UnsignedChar, Bool,
  TextBuffer, String, Color, Contents, RawBlock, Handle,
  FormStep,     // binary: next stream number; text: next position; XML: enter the record element
  FormStepBack, // binary: rewind; text: start or stop a counter; XML: leave the element
  BeginRecord, EndRecord,
  Count
};
constexpr int kOpCount = static_cast<int>(ReadOp::Count);

// The element name of the XML form's steps and the section of the text form.
constexpr const char* kRecordName = "Record";

// Runs the reads until the ops end or a read throws TIOError (which ends the program: the stream
// is damaged). Any other exception escapes, for the fuzzer to report.
void RunReads(TIO& io, QByteArrayView ops);

// Writes one value for each op of the program (the form steps as the form allows), the last ones
// in a record with a share in stream 1, and gives the ops that read them back.
QByteArray WriteSample(TIO& io);

// A fuzz input of the typed-stream targets: a count byte, that many op bytes, then the stream bytes.
struct StreamProgram {
  QByteArray ops;
  QByteArray bytes;
  static StreamProgram Parse(QByteArrayView input);
  QByteArray ToInput() const;
};

}  // namespace fuzz
