// Reads that fail leave the stream in step, and records keep their shares of the numbered
// streams apart: a record reads only what its own writer put there.

#include "outside/common/TypedStreamForms.h"
#include "support/RecordForms.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using typedstreams::Form;
using typedstreams::Record;

class TypedStreamFailedRead : public ::testing::TestWithParam<Form> {
protected:
  QTemporaryDir dir_;
};

TEST_P(TypedStreamFailedRead, LeavesTheValueForTheNextRead) {
  GetParam().run(
      dir_.path(),
      [](TIO& io) {
        io.Write("abc", "Text", 1);
        io.Write(7, "Seven");
      },
      [](TIO& io) {
        int number = 0;
        EXPECT_THROW(io.Read(number), TIOError);
        std::string text;
        io.Read(text);
        EXPECT_EQ(text, "abc");
        io.Read(number);
        EXPECT_EQ(number, 7);
      });
}

INSTANTIATE_TEST_SUITE_P(Forms, TypedStreamFailedRead, ::testing::ValuesIn(typedstreams::allForms()),
                         [](const auto& info) { return info.param.name; });

// The binary form tells every type apart: a double is no int.
TEST(TypedStreamFailedRead, ADoubleReadOfAnIntLeavesTheInt) {
  MemoryByteOutput out;
  {
    TIO writer(nullptr, &out);
    writer.Write(5, nullptr);
    writer.Write(7, nullptr);
  }
  MemoryByteInput in(out.data());
  TIO reader(&in, nullptr);
  double d = 0;
  EXPECT_THROW(reader.Read(d), TIOError);
  int first = 0;
  int second = 0;
  reader.Read(first);
  reader.Read(second);
  EXPECT_EQ(first, 5);
  EXPECT_EQ(second, 7);
}

// The forms that keep numbered streams: each of them, a memory block (a default-settings block)
// and a file carrying them inside, and the text form.
std::vector<Form> numberedStreamForms() {
  std::vector<Form> forms = {
      {"NumberedStreams",
       [](const QString&, const Record& w, const Record& r) {
         recordforms::RoundTrip(recordforms::Form::Binary, w, r);
       }},
      {"TextForm", [](const QString&, const Record& w, const Record& r) {
         recordforms::RoundTrip(recordforms::Form::Text, w, r);
       }}};
  for (const Form& form : typedstreams::allForms()) {
    if (form.name == "MemoryBlock" || form.name == "File")
      forms.push_back(form);
  }
  return forms;
}

class TypedStreamRecords : public ::testing::TestWithParam<Form> {
protected:
  QTemporaryDir dir_;
};

// What a reader of the newer kind finds in each numbered stream, with its defaults.
struct Found {
  int main = 0;
  std::string s19 = "default";
  std::string s29 = "default";
  int s43 = -1;
  bool s49 = false;
  int s50 = -1;
  int trailer = 0;
};

template <typename Read>
void readOrDefault(TIO& io, int stream, Read read) {
  io.SetCurrentStream(stream);
  try {
    read();
  } catch (const TIOError&) {
  }
}

// Reads one record: fewer values of stream 43 than either writer put there, and streams that one
// writer or both left out.
Found readRecord(TIO& io) {
  Found found;
  io.BeginRecord();
  io.Read(found.main);
  readOrDefault(io, 19, [&] { io.Read(found.s19); });
  readOrDefault(io, 29, [&] { io.Read(found.s29); });
  readOrDefault(io, 43, [&] { io.Read(found.s43); });
  readOrDefault(io, 49, [&] { io.Read(found.s49); });
  readOrDefault(io, 50, [&] { io.Read(found.s50); });
  io.ResetCurrentStream();
  io.Read(found.trailer);
  io.EndRecord();
  return found;
}

TEST_P(TypedStreamRecords, EachRecordReadsOnlyWhatItsWriterWrote) {
  // Writer A: an older kind, without streams 19 and 49, two values in stream 43.
  const Record writeA = [](TIO& io) {
    io.BeginRecord();
    io.Write(1, "Main");
    io.SetCurrentStream(29);
    io.Write("a29", "S29", 1);
    io.SetCurrentStream(43);
    io.Write(10, "S43");
    io.Write(11, "S43b");
    io.ResetCurrentStream();
    io.Write(101, "Trailer");
    io.EndRecord();
  };
  // Writer B: a newer kind, with streams 19 and 49 and without 29.
  const Record writeB = [](TIO& io) {
    io.BeginRecord();
    io.Write(2, "Main");
    io.SetCurrentStream(19);
    io.Write("b19", "S19", 1);
    io.SetCurrentStream(43);
    io.Write(20, "S43");
    io.SetCurrentStream(49);
    io.Write(true, "S49");
    io.ResetCurrentStream();
    io.Write(102, "Trailer");
    io.EndRecord();
  };
  GetParam().run(
      dir_.path(),
      [&](TIO& io) {
        writeA(io);
        writeB(io);
        writeA(io);
      },
      [](TIO& io) {
        for (const char* which : {"A", "B", "A again"}) {
          SCOPED_TRACE(which);
          const Found found = readRecord(io);
          if (which[0] == 'A') {
            EXPECT_EQ(found.main, 1);
            EXPECT_EQ(found.s19, "default");  // not B's text
            EXPECT_EQ(found.s29, "a29");
            EXPECT_EQ(found.s43, 10);
            EXPECT_FALSE(found.s49);
            EXPECT_EQ(found.trailer, 101);
          } else {
            EXPECT_EQ(found.main, 2);
            EXPECT_EQ(found.s19, "b19");
            EXPECT_EQ(found.s29, "default");  // not A's
            EXPECT_EQ(found.s43, 20);  // not A's second value
            EXPECT_TRUE(found.s49);
            EXPECT_EQ(found.trailer, 102);
          }
          EXPECT_EQ(found.s50, -1);
        }
      });
}

TEST_P(TypedStreamRecords, NestedRecordsKeepTheirSharesInsideTheOuterOne) {
  GetParam().run(
      dir_.path(),
      [](TIO& io) {
        io.BeginRecord();
        io.Write(1, "Outer");
        io.SetCurrentStream(19);
        io.Write("outer", "S19", 1);
        io.ResetCurrentStream();
        io.BeginRecord();
        io.Write(2, "Inner");
        io.SetCurrentStream(19);
        io.Write("inner", "S19", 1);
        io.Write("inner more", "S19b", 1);
        io.ResetCurrentStream();
        io.EndRecord();
        io.SetCurrentStream(19);
        io.Write("outer again", "S19", 1);
        io.ResetCurrentStream();
        io.EndRecord();
      },
      [](TIO& io) {
        int number = 0;
        std::string text;
        io.BeginRecord();
        io.Read(number);
        EXPECT_EQ(number, 1);
        io.SetCurrentStream(19);
        io.Read(text);
        EXPECT_EQ(text, "outer");
        io.ResetCurrentStream();
        io.BeginRecord();
        io.Read(number);
        EXPECT_EQ(number, 2);
        io.SetCurrentStream(19);
        io.Read(text);
        EXPECT_EQ(text, "inner");  // the rest of the inner share is skipped
        io.ResetCurrentStream();
        io.EndRecord();
        io.SetCurrentStream(19);
        io.Read(text);
        EXPECT_EQ(text, "outer again");
        EXPECT_THROW(io.Read(text), TIOError);
        io.ResetCurrentStream();
        io.EndRecord();
      });
}

// Streams the outer record had not written when the inner one did: the inner share still stands
// inside the outer record's, and a record begun with a numbered stream current keeps it too.
TEST_P(TypedStreamRecords, AnInnerShareStaysInsideAStreamTheOuterRecordWritesLater) {
  GetParam().run(
      dir_.path(),
      [](TIO& io) {
        io.BeginRecord();
        io.Write(1, "Outer");
        io.SetCurrentStream(43);
        io.BeginRecord();
        io.Write(7, "Inner43");
        io.SetCurrentStream(29);
        io.Write("inner", "S29", 1);
        io.ResetCurrentStream();
        io.Write(2, "Inner");
        io.EndRecord();
        io.SetCurrentStream(29);
        io.Write("outer", "S29", 1);
        io.ResetCurrentStream();
        io.EndRecord();
        // The next record of the stream reads only its own share.
        io.BeginRecord();
        io.Write(3, "Next");
        io.SetCurrentStream(29);
        io.Write("next", "S29", 1);
        io.ResetCurrentStream();
        io.EndRecord();
      },
      [](TIO& io) {
        int number = 0;
        std::string text;
        io.BeginRecord();
        io.Read(number);
        EXPECT_EQ(number, 1);
        io.SetCurrentStream(43);
        io.BeginRecord();
        io.Read(number);
        EXPECT_EQ(number, 7);
        io.SetCurrentStream(29);
        io.Read(text);
        EXPECT_EQ(text, "inner");
        io.ResetCurrentStream();
        io.Read(number);
        EXPECT_EQ(number, 2);
        io.EndRecord();
        io.SetCurrentStream(29);
        io.Read(text);
        EXPECT_EQ(text, "outer");
        EXPECT_THROW(io.Read(text), TIOError);
        io.ResetCurrentStream();
        io.EndRecord();
        io.BeginRecord();
        io.Read(number);
        EXPECT_EQ(number, 3);
        io.SetCurrentStream(29);
        io.Read(text);
        EXPECT_EQ(text, "next");
        io.ResetCurrentStream();
        io.EndRecord();
      });
}

INSTANTIATE_TEST_SUITE_P(Forms, TypedStreamRecords, ::testing::ValuesIn(numberedStreamForms()),
                         [](const auto& info) { return info.param.name; });

// A reader that knows no records still reads the main values of records written with them.
TEST(TypedStreamRecords, AReaderWithoutRecordsSkipsTheShares) {
  MemoryHandle block;
  {
    TIO writer;
    writer.AttachOutHandle(block);
    writer.Open();
    writer.BeginRecord();
    writer.Write(1, nullptr);
    writer.SetCurrentStream(19);
    writer.Write(19, nullptr);
    writer.ResetCurrentStream();
    writer.EndRecord();
    writer.Write(2, nullptr);
    writer.Strip();
    writer.Close();
  }
  TIO reader;
  reader.AttachInHandle(block);
  reader.Open();
  int first = 0;
  int second = 0;
  reader.Read(first);
  reader.Read(second);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
}

}  // namespace
