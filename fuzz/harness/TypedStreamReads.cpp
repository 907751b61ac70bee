/*
 * Runs a byte-coded list of reads against a TIO, and writes a sample along with the list that
 * reads it back. RunReads passes each op to RunOne, which draws the op's parameter bytes from the
 * same cursor. WriteSample must therefore emit exactly the parameters RunOne and Step consume, or
 * the ops after a mismatch are misread. StreamProgram packs ops and stream bytes into one input.
 */
#include "harness/TypedStreamReads.h"

#include "outside/common/TProfileIO.h"
#include "outside/common/TXmlIO.h"
#include "harness/FuzzInput.h"

#include <memory>
#include <string>

namespace fuzz {
namespace {

void Op(QByteArray& ops, ReadOp op, QByteArray parameters = {}) { ops += char(op) + parameters; }

QByteArray WordBytes(uint16_t value) {
  const char bytes[] = {char(value & 0xff), char(value >> 8)};
  return QByteArray(bytes, 2);
}

// The form's own step: stream numbers, value positions and counters, or record elements. Each
// takes one parameter byte.
void Step(TIO& io, Input& ops, bool forward) {
  // Taken before the form is known, so an op list splits into the same steps for each form, even
  // where the parameter goes unused.
  const uint8_t parameter = ops.Byte();
  // Stepping back in the text form, parameter 7 is odd and starts counter 3, while 6 stops the
  // counter.
  if (auto* text = dynamic_cast<TProfileIO*>(&io)) {
    if (forward)
      text->GetNextTopic();
    else if (parameter % 2)
      text->StartCounter(parameter / 2);
    else
      text->StopCounter();
  } else if (auto* xml = dynamic_cast<TXmlIO*>(&io)) {
    if (forward)
      xml->Createtag(kRecordName);
    else
      xml->CloseCurrentTag();
  } else if (forward) {
    // The modulo keeps the stream number within the range TIO has.
    io.SetCurrentStream(parameter % TIO::kStreamCount);
  } else {
    io.Restart();
  }
}

template <typename T>
void ReadOne(TIO& io) {
  // Numbers start at 0 rather than indeterminate. The value read is discarded, as only the reading
  // matters.
  T value{};
  io.Read(value);
}

void RunOne(TIO& io, ReadOp op, Input& ops) {
  switch (op) {
    case ReadOp::Int: return ReadOne<int>(io);
    case ReadOp::Unsigned: return ReadOne<unsigned>(io);
    case ReadOp::UnsignedShort: return ReadOne<unsigned short>(io);
    case ReadOp::Short: return ReadOne<short>(io);
    case ReadOp::Long: return ReadOne<long>(io);
    case ReadOp::Double: return ReadOne<double>(io);
    case ReadOp::UnsignedLong: return ReadOne<unsigned long>(io);
    case ReadOp::Char: return ReadOne<char>(io);
    case ReadOp::UnsignedChar: return ReadOne<unsigned char>(io);
    case ReadOp::Bool: return ReadOne<bool>(io);
    case ReadOp::TextBuffer: {
      const int size = ops.Byte();
      // Exactly the size passed to Read, with no spare room to hide a write past the end.
      const auto buffer = std::make_unique<char[]>(size);
      return io.Read(buffer.get(), size);
    }
    case ReadOp::String: return ReadOne<std::string>(io);
    case ReadOp::Color: return ReadOne<TColor>(io);
    case ReadOp::Contents: return ReadOne<TVoraContents>(io);
    case ReadOp::RawBlock: {
      // Two parameter bytes, low first, give 0 to 65535; WordBytes writes the same order.
      const int length = ops.Word();
      const auto buffer = std::make_unique<char[]>(length);
      return io.Read(static_cast<void*>(buffer.get()), length);
    }
    case ReadOp::Handle: {
      MemoryHandle handle;
      return io.ReadHandle(handle);
    }
    case ReadOp::FormStep: return Step(io, ops, true);
    case ReadOp::FormStepBack: return Step(io, ops, false);
    case ReadOp::BeginRecord: return io.BeginRecord();
    case ReadOp::EndRecord: return io.EndRecord();
    // Not reached from RunReads, whose modulo stops one short of Count.
    case ReadOp::Count: return;
  }
}

}  // namespace

void RunReads(TIO& io, QByteArrayView opBytes) {
  Input ops(opBytes);
  try {
    // With 20 ops, byte 23 picks op 3, Short. Parameters missing at the end of the list read as 0.
    while (!ops.AtEnd())
      RunOne(io, static_cast<ReadOp>(ops.Byte() % kOpCount), ops);
  } catch (const TIOError&) {
    // A damaged or exhausted stream: the refusal the readers expect.
  }
}

QByteArray WriteSample(TIO& io) {
  QByteArray ops;
  // Each line pairs a write with the op that reads it, so the two must change together and stay in
  // order.
  io.Write(-7, "Int"), Op(ops, ReadOp::Int);
  io.Write(7u, "Unsigned"), Op(ops, ReadOp::Unsigned);
  io.Write(static_cast<unsigned short>(65000), "UnsignedShort"), Op(ops, ReadOp::UnsignedShort);
  io.Write(static_cast<short>(-300), "Short"), Op(ops, ReadOp::Short);
  io.Write(-70000L, "Long"), Op(ops, ReadOp::Long);
  io.Write(2.5, "Double"), Op(ops, ReadOp::Double);
  io.Write(70000UL, "UnsignedLong"), Op(ops, ReadOp::UnsignedLong);
  io.Write('c', "Char"), Op(ops, ReadOp::Char);
  io.Write(static_cast<unsigned char>(200), "UnsignedChar"), Op(ops, ReadOp::UnsignedChar);
  io.Write(true, "Bool"), Op(ops, ReadOp::Bool);
  // The parameter 16 is the buffer size for reading back, larger than the four characters written.
  io.Write("text", "Text", 0), Op(ops, ReadOp::TextBuffer, QByteArray(1, char(16)));
  io.Write(std::string("string"), "String", 0), Op(ops, ReadOp::String);
  io.Write(TColor(1, 2, 3), "Color"), Op(ops, ReadOp::Color);
  io.Write(TVoraContents(QStringLiteral("wide \u00e9")), "Contents"), Op(ops, ReadOp::Contents);
  io.Write(TVoraContents(QByteArray("narrow")), "Narrow"), Op(ops, ReadOp::Contents);
  // The 9 is the length of "raw bytes" and is given to both the write and the op.
  io.Write(static_cast<const void*>("raw bytes"), 9, "Raw"), Op(ops, ReadOp::RawBlock, WordBytes(9));
  io.WriteHandle(MemoryBlock::fromBytes("handle"), "Handle"), Op(ops, ReadOp::Handle);
  io.BeginRecord(), Op(ops, ReadOp::BeginRecord);
  io.Write(1, "InRecord"), Op(ops, ReadOp::Int);
  // Skipped for a TextFormIO. Elsewhere the value goes to stream 1, and the two FormStep ops
  // select stream 1 and then stream 0 on reading.
  if (!dynamic_cast<TextFormIO*>(&io)) {
    io.SetCurrentStream(1), Op(ops, ReadOp::FormStep, QByteArray(1, char(1)));
    io.Write(2, "Share"), Op(ops, ReadOp::Int);
    io.ResetCurrentStream(), Op(ops, ReadOp::FormStep, QByteArray(1, char(0)));
  }
  io.EndRecord(), Op(ops, ReadOp::EndRecord);
  return ops;
}

StreamProgram StreamProgram::Parse(QByteArrayView input) {
  Input in(input);
  StreamProgram program;
  // The bytes 2, 0, 18, 99 give the ops 0 and 18 and one stream byte, 99. If the count exceeds the
  // input, the ops take everything left and the stream is empty.
  program.ops = in.Take(in.Byte());
  program.bytes = in.Rest();
  return program;
}

// The count must fit one byte, so 300 op bytes are cut to 255 in both count and content, and Parse
// still finds where the stream begins.
QByteArray StreamProgram::ToInput() const { return char(std::min<qsizetype>(ops.size(), 255)) + ops.left(255) + bytes; }

}  // namespace fuzz
