// Every typed operation written and read back in every form, and the cross-reads that label
// records rely on.

#include "outside/common/TIO.h"
#include "outside/common/TypedStreamForms.h"

#include <QTemporaryDir>

#include <cstring>
#include <limits>

#include <gtest/gtest.h>

namespace {

using typedstreams::Form;
using typedstreams::Record;

const QString kWideText = QString::fromUtf8("Größe \xF0\x9F\x8F\xB7 \u05E9\r\nnext");  // a pair, Hebrew, CR LF
// The sequences \W and \x41 are literal characters here, in the very shape of the text form's own
// escapes. They survive only if the backslash itself is escaped on writing.
const char kNarrowText[] = "caf\xE9 = \\W \\x41 [x]\r\n\ttab";  // 1252 bytes and text-form specials
const unsigned char kRawBytes[] = {0, 1, 0x7F, 0x80, 0xFF, '\r', '\n', '=', 0};

// The order is the contract: readEveryType passes no names and must take the values in exactly
// this order and with matching types. A new type needs a line at the same place in both functions.
void writeEveryType(TIO& io) {
  io.Write(kRawBytes, static_cast<int>(sizeof kRawBytes), "RawInt");
  io.Write(kRawBytes, static_cast<long>(sizeof kRawBytes), "RawLong");
  io.WriteHandle(MemoryBlock::fromBytes("block\0bytes"), "Handle");
  io.WriteHandle(nullptr, "NoHandle");
  io.Write(std::numeric_limits<int>::min(), "Int");
  io.Write(std::numeric_limits<unsigned>::max(), "Unsigned");
  io.Write(static_cast<unsigned short>(65535), "UShort");
  io.Write(static_cast<short>(-32768), "Short");
  // The lowest value a long may have in a stream; with the largest unsigned long below it marks
  // the 32-bit ends that LongsOutside32BitsAreRefused goes beyond.
  io.Write(-2147483648L, "Long");
  // One third has no finite binary or decimal form, and the reader compares exactly, so the text
  // forms must write enough digits (17 significant ones suffice for a double).
  io.Write(-1.0 / 3.0, "Double");
  io.Write(4294967295UL, "ULong");
  io.Write(static_cast<char>(-7), "Char");
  io.Write(static_cast<unsigned char>(255), "UChar");
  io.Write(true, "True");
  io.Write(false, nullptr);
  io.Write(kNarrowText, nullptr, 1);
  // The blanks at both ends must not be trimmed by the forms that store text.
  io.Write(std::string(" lead and trail "), "String", 1);
  // An empty string still takes a place in the stream; if it were left out, each later read would
  // be one value off.
  io.Write(std::string(), "Empty", 1);
  io.Write(TColor(0x00123456u), "Colour");
  io.Write(TVoraContents(QByteArray("narrow \xE9")), "Narrow");
  io.Write(TVoraContents(kWideText), "Wide");
  io.Write(1e300, "Big");
}

void readEveryType(TIO& io) {
  unsigned char raw[sizeof kRawBytes] = {};
  io.Read(static_cast<void*>(raw), static_cast<int>(sizeof raw));
  EXPECT_EQ(std::memcmp(raw, kRawBytes, sizeof raw), 0);
  // Overwrites the bytes of the first read, so the second comparison cannot pass on leftovers.
  std::memset(raw, 0xAA, sizeof raw);
  io.Read(static_cast<void*>(raw), static_cast<long>(sizeof raw));
  EXPECT_EQ(std::memcmp(raw, kRawBytes, sizeof raw), 0);
  MemoryHandle handle;
  io.ReadHandle(handle);
  // Asserted, not just expected, because the next line dereferences it.
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(handle->bytes(), QByteArray("block\0bytes"));
  // The handle still holds the block from before, so this shows that a stored null clears it.
  io.ReadHandle(handle);
  EXPECT_EQ(handle, nullptr);

  int i = 0;
  unsigned u = 0;
  unsigned short us = 0;
  short s = 0;
  long l = 0;
  double d = 0;
  unsigned long ul = 0;
  char c = 0;
  unsigned char uc = 0;
  // Both flags start as the opposite of the stored value, so a read that changed nothing would be
  // noticed.
  bool t = false;
  bool f = true;
  io.Read(i);
  io.Read(u);
  io.Read(us);
  io.Read(s);
  io.Read(l);
  io.Read(d);
  io.Read(ul);
  io.Read(c);
  io.Read(uc);
  io.Read(t);
  io.Read(f);
  EXPECT_EQ(i, std::numeric_limits<int>::min());
  EXPECT_EQ(u, std::numeric_limits<unsigned>::max());
  EXPECT_EQ(us, 65535);
  EXPECT_EQ(s, -32768);
  EXPECT_EQ(l, -2147483648L);
  EXPECT_EQ(d, -1.0 / 3.0);
  EXPECT_EQ(ul, 4294967295UL);
  EXPECT_EQ(c, -7);
  EXPECT_EQ(uc, 255);
  EXPECT_TRUE(t);
  EXPECT_FALSE(f);

  char buffer[64] = {};
  io.Read(buffer, static_cast<int>(sizeof buffer));
  EXPECT_STREQ(buffer, kNarrowText);
  std::string text;
  io.Read(text);
  EXPECT_EQ(text, " lead and trail ");
  // Filled first, so that the empty result has to come from the read.
  text = "x";
  io.Read(text);
  EXPECT_EQ(text, "");
  TColor colour;
  io.Read(colour);
  EXPECT_EQ(colour, TColor(0x00123456u));
  TVoraContents narrow;
  TVoraContents wide;
  io.Read(narrow);
  io.Read(wide);
  EXPECT_FALSE(narrow.IsWide());
  EXPECT_EQ(narrow.GetNarrow(), QByteArray("narrow \xE9"));
  EXPECT_TRUE(wide.IsWide());
  EXPECT_EQ(wide.GetWide(), kWideText);
  io.Read(d);
  EXPECT_EQ(d, 1e300);
  // Nothing more was written.
  EXPECT_THROW(io.Read(i), TIOError);
}

class TypedStreamForm : public ::testing::TestWithParam<Form> {
protected:
  // The test framework builds a new fixture for each test and form, so files of one form never
  // meet those of another.
  QTemporaryDir dir_;
};

TEST_P(TypedStreamForm, EveryTypeReadsBack) { GetParam().run(dir_.path(), writeEveryType, readEveryType); }

TEST_P(TypedStreamForm, NarrowerIntegersAndTextsCrossRead) {
  GetParam().run(
      dir_.path(),
      [](TIO& io) {
        io.Write(static_cast<short>(-5), "Short");
        io.Write(0xFFFFFFFFu, "Unsigned");
        io.Write(static_cast<unsigned short>(65535), "UShort");
        io.Write(static_cast<char>(-1), "Char");
        io.Write(true, "Bool");
        io.Write(7, "Int");
        io.Write("c text", "CText", 1);
        io.Write(std::string("a string"), "String", 1);
        io.Write(TVoraContents(QByteArray("narrow")), "Narrow");
        io.Write(std::string("to contents"), "String", 1);
      },
      [](TIO& io) {
        // All five are stored as other types than int. The unsigned 0xFFFFFFFF keeps its 32 bits
        // and so turns into -1, while 65535 fits and keeps its value; true becomes 1.
        int values[5] = {};
        for (int& v : values)
          io.Read(v);
        EXPECT_EQ(values[0], -5);
        EXPECT_EQ(values[1], -1);
        EXPECT_EQ(values[2], 65535);
        EXPECT_EQ(values[3], -1);
        EXPECT_EQ(values[4], 1);
        bool flag = false;
        // The stored value is the int 7: a number other than 1 also reads as true.
        io.Read(flag);
        EXPECT_TRUE(flag);
        std::string text;
        io.Read(text);
        EXPECT_EQ(text, "c text");
        char buffer[5] = {};  // a shorter buffer takes what fits
        io.Read(buffer, static_cast<int>(sizeof buffer));
        EXPECT_STREQ(buffer, "a st");
        // Only four characters and the terminator fitted the buffer above. The rest of "a string"
        // is dropped with it, so this read gets the next value and not "ing".
        io.Read(text);
        EXPECT_EQ(text, "narrow");
        TVoraContents contents;
        io.Read(contents);
        EXPECT_EQ(contents.GetNarrow(), QByteArray("to contents"));
      });
}

TEST_P(TypedStreamForm, RawBlocksReadInOtherSlices) {
  // A stored block may be read in parts (a DEVMODE's public part, then the rest) or two blocks
  // at once.
  GetParam().run(
      dir_.path(),
      [](TIO& io) {
        io.Write("0123456789", 10, nullptr);
        io.Write("ab", 2, nullptr);
        io.Write("cd", 2, nullptr);
        io.Write(42, "After");
      },
      [](TIO& io) {
        // One byte more than the ten that are read, and zeroed, so the parts form a terminated
        // string.
        char part[11] = {};
        io.Read(static_cast<void*>(part), 4);
        // The long overload goes on where the int overload stopped: 4 and 6 bytes make up the
        // block of 10.
        io.Read(static_cast<void*>(part + 4), 6L);
        EXPECT_STREQ(part, "0123456789");
        char both[5] = {};
        // Four bytes from two stored blocks of two: a raw read runs across the border between
        // them.
        io.Read(static_cast<void*>(both), 4);
        EXPECT_STREQ(both, "abcd");
        int after = 0;
        io.Read(after);
        EXPECT_EQ(after, 42);
      });
}

TEST_P(TypedStreamForm, ValuesOfAnotherKindThrow) {
  struct Case {
    const char* what;
    Record write;
    Record read;
  };
  // 70000 is above 32767, the largest short. In the third case the first read succeeds and the
  // second finds nothing. In the last, two of four raw bytes are still unread, so no typed value
  // can start there.
  const std::vector<Case> cases = {
      {"int read as short", [](TIO& io) { io.Write(70000, "Int"); }, [](TIO& io) { short s; io.Read(s); }},
      {"text read as int", [](TIO& io) { io.Write("abc", "Text", 1); }, [](TIO& io) { int i; io.Read(i); }},
      {"past the end", [](TIO& io) { io.Write(1, "One"); },
       [](TIO& io) { int i; io.Read(i); io.Read(i); }},
      {"value inside a raw block", [](TIO& io) { io.Write("0123", 4, nullptr); },
       [](TIO& io) { char b[2]; io.Read(static_cast<void*>(b), 2); int i; io.Read(i); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The whole read function is inside the check, so a case may begin with reads that succeed; a
    // throw from any of them would count.
    GetParam().run(dir_.path(), c.write, [&](TIO& io) { EXPECT_THROW(c.read(io), TIOError); });
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, TypedStreamForm, ::testing::ValuesIn(typedstreams::allForms()),
                         [](const auto& info) { return info.param.name; });

TEST(TypedStreamLimits, LongsOutside32BitsAreRefused) {
  MemoryByteOutput out;
  TIO io(nullptr, &out);
  // 1 shifted by 40 is 1099511627776, far above 32 bits; the shift itself needs a platform where
  // long has 64 bits.
  EXPECT_THROW(io.Write(static_cast<long>(1) << 40, "Long"), TIOError);
  EXPECT_THROW(io.Write(static_cast<unsigned long>(1) << 40, "ULong"), TIOError);
  // The range is checked before anything goes out, so a refused value leaves no partial bytes in
  // the stream.
  EXPECT_TRUE(out.data().isEmpty());
}

}  // namespace
