// A failed check prints Qt's values and the tables' rows so that a person can read them
// (tests/support/QtPrinters.h), not as the bytes of the objects.
#include <QImage>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Stands for the case tables of the other tests. It has no PrintTo of its own, and the expected
// text holds the name but not the number.
struct Row {
  const char* name;
  int other;
};

// The underlying type is a byte, which a stream would write as a character. Third has the value 2
// and must print as that digit.
enum class Kind : quint8 { First, Second, Third };

struct PrintedCase {
  const char* name;
  // A function, so that the value is made and printed while its test runs, not when the table is
  // built.
  std::function<std::string()> print;
  const char* expected;
};

void PrintTo(const PrintedCase& c, std::ostream* os) { *os << c.name; }

class FailurePrinters : public ::testing::TestWithParam<PrintedCase> {};

TEST_P(FailurePrinters, PrintWhatAPersonReads) { EXPECT_EQ(GetParam().print(), GetParam().expected); }

// The raw strings hold backslashes as they are printed: the quote inside the bytes is expected as
// \x22. A colour that is not opaque puts its alpha first, 128 being 80 in hexadecimal.
INSTANTIATE_TEST_SUITE_P(
    Values, FailurePrinters,
    ::testing::Values(
        PrintedCase{"BytesAsText", [] { return ::testing::PrintToString(QByteArray("ab\"\x01\xff", 5)); },
                    R"("ab\x22\x01\xff")"},
        PrintedCase{"ListOfBytes",
                    [] { return ::testing::PrintToString(QList<QByteArray>{"one", "two"}); }, R"({"one", "two"})"},
        PrintedCase{"ImageAsItsSize",
                    [] { return ::testing::PrintToString(QImage(20, 10, QImage::Format_Mono)); },
                    "20 x 10 image, Format_Mono"},
        PrintedCase{"NullImage", [] { return ::testing::PrintToString(QImage()); }, "null image"},
        PrintedCase{"ColourAsItsName", [] { return ::testing::PrintToString(QColor(Qt::red)); }, "#ff0000"},
        PrintedCase{"SeeThroughColour", [] { return ::testing::PrintToString(QColor(255, 0, 0, 128)); },
                    "#80ff0000"},
        PrintedCase{"ScopedEnumerationAsItsNumber", [] { return ::testing::PrintToString(Kind::Third); }, "2"},
        PrintedCase{"RowAsItsName", [] { return ::testing::PrintToString(Row{"TheRow", 7}); }, R"("TheRow")"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
