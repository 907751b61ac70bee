/*
 * Checks, one table row per type tag, the text that ConvertValueToString gives for a property
 * value. Empty, null and void values give an empty text, while currency, date, blob and vector
 * values, like texts too long for the limit, give "...".
 */
#include "storage/voraDocument.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  // Becomes the suffix of the test's name, so it must be unique in the table and hold only
  // letters, digits or underscores.
  const char* name;
  PropVariant value;
  QString text;
};

// The payload is signed 64-bit for unsigned tags too: -1 under VT_UI8 is expected as
// 18446744073709551615.
PropVariant Integer(uint16_t vt, int64_t value) { return PropVariant{vt, value, 0.0, {}, {}}; }
PropVariant Real(uint16_t vt, double value) { return PropVariant{vt, 0, value, {}, {}}; }
PropVariant Text(uint16_t vt, const QString& text) { return PropVariant{vt, 0, 0.0, text, {}}; }

class ValueText : public ::testing::TestWithParam<Case> {};

// The limit of 261 leaves room for 260 characters: 260 come back whole, 261 become "...". 1e300
// with six decimals would need 308, so it becomes "..." too.
TEST_P(ValueText, IsTheTextOfTheValue) { EXPECT_EQ(ConvertValueToString(GetParam().value, 261), GetParam().text); }

const QUuid kClsid{0xF29F85E0, 0x4FF9, 0x1068, 0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9};

// For VT_BOOL, -1 is true and 1 is expected as "False". A file time shows its high and low 32 bits
// in hex, so (1 << 32) | 255 gives 00000001:000000ff.
INSTANTIATE_TEST_SUITE_P(
    Table, ValueText,
    ::testing::Values(
        Case{"Empty", Integer(VT_EMPTY, 0), ""}, Case{"Null", Integer(VT_NULL, 0), ""},
        Case{"Void", Integer(VT_VOID, 0), ""}, Case{"I2", Integer(VT_I2, -7), "-7"},
        Case{"I4", Integer(VT_I4, 42), "42"}, Case{"Int", Integer(VT_INT, -2147483647 - 1), "-2147483648"},
        Case{"R4", Real(VT_R4, 1.5), "1.500000"}, Case{"R8", Real(VT_R8, -0.25), "-0.250000"},
        Case{"Bstr", Text(VT_BSTR, "b"), "b"}, Case{"Error", Integer(VT_ERROR, 0x80030002), "0x80030002"},
        Case{"BoolTrue", Integer(VT_BOOL, -1), "True"}, Case{"BoolOne", Integer(VT_BOOL, 1), "False"},
        Case{"UI1", Integer(VT_UI1, 255), "255"}, Case{"UI2", Integer(VT_UI2, 65535), "65535"},
        Case{"UI4", Integer(VT_UI4, 4294967295), "4294967295"}, Case{"UInt", Integer(VT_UINT, 3), "3"},
        Case{"I8", Integer(VT_I8, -9000000000LL), "-9000000000"},
        Case{"UI8", Integer(VT_UI8, -1), "18446744073709551615"},
        Case{"LpStr", Text(VT_LPSTR, QStringLiteral("caf\u00e9")), QStringLiteral("caf\u00e9")},
        Case{"LpWStr", Text(VT_LPWSTR, "wide"), "wide"},
        Case{"LpWStrOver260", Text(VT_LPWSTR, QString(261, 'x')), "..."},
        Case{"LpWStrOf260", Text(VT_LPWSTR, QString(260, 'x')), QString(260, 'x')},
        Case{"FileTime", Integer(VT_FILETIME, (int64_t(1) << 32) | 255), "00000001:000000ff"},
        Case{"Clsid", PropVariant{VT_CLSID, 0, 0.0, {}, kClsid}, "{F29F85E0-4FF9-1068-AB91-08002B27B3D9}"},
        Case{"Currency", Integer(VT_CY, 5), "..."}, Case{"Date", Real(VT_DATE, 1.0), "..."},
        Case{"Blob", Integer(VT_BLOB, 0), "..."}, Case{"VectorOfI4", Integer(VT_VECTOR | VT_I4, 1), "..."},
        Case{"HugeReal", Real(VT_R8, 1e300), "..."}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
