// The binary form's own behaviour: numbered streams in a real compound file, memory blocks,
// rewinding, and damaged streams.

#include "outside/common/TIO.h"
#include "platform/CompoundFile.h"

#include <QTemporaryDir>

#include <map>

#include <gtest/gtest.h>

namespace {

// Stream numbers and names as a label file has them (a few of them).
const std::map<int, QString> kStreamNames = {
    {0, "Contents"}, {5, "V2R5 Data"}, {27, "V402 Data"}, {52, "V54 Data"}};

// Writes values to four streams in mixed order, commits the file, then opens it again and reads
// the streams in another order. Each stream keeps its own position, so the values come back in the
// order they were written to that stream, whatever went to the others in between.
TEST(TIONumberedStreams, EachStreamReadsBackInItsOwnOrderFromACompoundFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath("label.lbl");
  {
    auto file = CompoundFile::create(path);
    // TIO is given raw pointers, so this vector has to keep the streams alive while io uses them.
    std::vector<std::unique_ptr<ByteOutput>> outputs;
    TIO io;
    for (const auto& [n, name] : kStreamNames) {
      outputs.push_back(file->root().createStream(name));
      io.AttachOutStream(n, outputs.back().get());
    }
    // No stream has been chosen yet, so this goes to stream 0, as does whatever follows
    // ResetCurrentStream.
    io.Write(29, nullptr);
    io.SetCurrentStream(5);
    io.Write(19, nullptr);
    io.ResetCurrentStream();
    io.Write("main text", nullptr, 1);
    io.SetCurrentStream(27);
    io.Write(std::string("group"), nullptr, 1);
    io.SetCurrentStream(12);  // no stream has this number: the value is dropped
    io.Write(12, nullptr);
    io.SetCurrentStream(52);
    io.Write(static_cast<short>(-3), nullptr);
    io.Write(static_cast<unsigned short>(7), nullptr);
    io.SetCurrentStream(5);
    // Lands behind the 19 written to stream 5 earlier.
    io.Write(true, nullptr);
    io.ResetCurrentStream();
    io.Write(1.5, nullptr);
    file->commit();
  }

  auto file = CompoundFile::open(path);
  std::vector<std::unique_ptr<ByteInput>> inputs;
  TIO io;
  for (const auto& [n, name] : kStreamNames) {
    inputs.push_back(file->root().openStream(name));
    io.AttachInStream(n, inputs.back().get());
  }
  EXPECT_TRUE(io.HasInStream(27));
  EXPECT_FALSE(io.HasInStream(12));
  // Asking about 53 just gives false, whereas selecting it below throws.
  EXPECT_FALSE(io.HasInStream(53));

  int i = 0;
  double d = 0;
  std::string text;
  // Stream 0 holds 29, "main text" and 1.5, in that order.
  io.Read(i);
  EXPECT_EQ(i, 29);
  io.Read(text);
  EXPECT_EQ(text, "main text");
  io.Read(d);
  EXPECT_EQ(d, 1.5);
  io.SetCurrentStream(52);
  short s = 0;
  unsigned short us = 0;
  io.Read(s);
  io.Read(us);
  EXPECT_EQ(s, -3);
  EXPECT_EQ(us, 7);
  EXPECT_THROW(io.Read(i), TIOError);  // exhausted
  io.SetCurrentStream(5);
  bool flag = false;
  io.Read(i);
  io.Read(flag);
  EXPECT_EQ(i, 19);
  EXPECT_TRUE(flag);
  io.SetCurrentStream(27);
  io.Read(text);
  EXPECT_EQ(text, "group");
  // Number 12 can be selected with nothing attached. A write to it is dropped, but a read has no
  // value to give and throws.
  io.SetCurrentStream(12);
  EXPECT_THROW(io.Read(i), TIOError);  // unbound
  EXPECT_THROW(io.SetCurrentStream(53), TIOError);
  EXPECT_THROW(io.AttachInStream(-1, nullptr), TIOError);
}

TEST(TIONumberedStreams, RestartRewindsTheCurrentStream) {
  MemoryByteOutput out;
  TIO writer(nullptr, &out);
  writer.Write(1, nullptr);
  writer.Restart();  // an output starts over
  writer.Write(2, nullptr);
  writer.Write(3, nullptr);

  MemoryByteInput in(out.data());
  TIO reader(&in, nullptr);
  int first = 0;
  int again = 0;
  // The 1 written before the writer's Restart is gone, so the stream begins with 2.
  reader.Read(first);
  reader.Restart();
  reader.Read(again);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(again, 2);
}

TEST(TIOMemoryBlock, GrowsAsNeededAndStripCutsToTheBytesWritten) {
  MemoryHandle block = MemoryBlock::allocate(1024);
  // Kept to see whether TIO writes into this block or puts another one in the handle.
  const MemoryBlock* original = block.get();
  TIO io;
  io.AttachOutHandle(block);
  io.Open();
  io.Restart();
  io.Write(5, nullptr);
  io.Close();
  EXPECT_EQ(block.get(), original);  // written in place
  EXPECT_EQ(block->size(), 1024);

  // The zero bytes after the record are no value.
  TIO reader;
  reader.AttachInHandle(block);
  reader.Open();
  int value = 0;
  reader.Read(value);
  EXPECT_EQ(value, 5);
  EXPECT_THROW(reader.Read(value), TIOError);
  reader.SetCurrentStream(3);
  reader.Restart();  // the block starts over, whichever stream is current
  reader.ResetCurrentStream();
  value = 0;
  reader.Read(value);
  EXPECT_EQ(value, 5);
  reader.Close();
  // Close lets go of the attached block.
  EXPECT_FALSE(reader.HasInStream(0));

  const QByteArray big(2000, 'x');
  // The 2000 bytes do not fit in the 1024 of the block, so it has to grow while being written.
  io.AttachOutHandle(block);
  io.Open();
  io.Write(big.constData(), static_cast<int>(big.size()), nullptr);
  EXPECT_GT(block->size(), 2000);
  io.Write(1, nullptr);
  // Growing may leave spare room at the end; Strip removes it while the block is still attached.
  io.Strip();
  io.Close();
  // A tag byte, a 4-byte length and the 2000 bytes, then a tag byte and a 4-byte int: 2010 in all.
  EXPECT_EQ(block->size(), 1 + 4 + 2000 + 1 + 4);

  MemoryHandle none;
  io.AttachOutHandle(none);  // an empty handle gets a block
  io.Write(true, nullptr);
  io.Close();
  ASSERT_NE(none, nullptr);
  // A tag byte and one byte for the bool.
  EXPECT_EQ(none->size(), 2);
}

// Bytes of a stream holding one text value "abcdef" (tag, 32-bit length, bytes).
QByteArray textValue() {
  MemoryByteOutput out;
  TIO io(nullptr, &out);
  io.Write("abcdef", nullptr, 1);
  return out.data();
}

// A name for the test and the bytes to read, none of which hold a complete text value.
struct DamagedStream {
  const char* name;
  QByteArray bytes;
};

void PrintTo(const DamagedStream& damage, std::ostream* os) { *os << damage.name; }

class TIODamagedStream : public ::testing::TestWithParam<DamagedStream> {};

// A text is asked for in every case, so a value of another type counts as damage too. The reader
// has to throw TIOError rather than return a shortened or empty text.
TEST_P(TIODamagedStream, ThrowsInsteadOfMisreading) {
  MemoryByteInput in(GetParam().bytes);
  TIO io(&in, nullptr);
  std::string text;
  EXPECT_THROW(io.Read(text), TIOError);
}

// The whole text value is 1 + 4 + 6 = 11 bytes. Its first 3 end inside the length, and its first 8
// leave three of the six characters.
INSTANTIATE_TEST_SUITE_P(
    Damages, TIODamagedStream,
    ::testing::Values(DamagedStream{"empty", QByteArray()}, DamagedStream{"zeros", QByteArray(64, '\0')},
                      DamagedStream{"unknown_tag", QByteArray("\x7f\x01\x00\x00\x00x", 6)},
                      DamagedStream{"cut_in_the_length", textValue().left(3)},
                      DamagedStream{"cut_in_the_text", textValue().left(8)},
                      DamagedStream{"length_beyond_the_end", QByteArray("\x09\xff\xff\xff\x7f" "abcdef", 11)},
                      DamagedStream{"another_type", QByteArray("\x06\x01\x00\x00\x00", 5)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
