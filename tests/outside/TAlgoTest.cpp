/*
 * Checks the check-digit calculations of TAlgo against published values and against input they
 * must refuse. Algorithms are looked up by name with GetID, and the number goes to Calc, mostly
 * through Calculate, which supplies the buffers and asserts that the data comes back unchanged.
 * The known answers run as one parameterised test per table row. Calc answers twice, by its return
 * code and by the text in the result buffer, and the failure tests look at both.
 */
#include "outside/checkdigit/TAlgo.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <ostream>
#include <string>

namespace {

// The check is the expected result alone, without the data. For Modulo 11, 030640615 with weights
// 10 down to 2 sums to 130, 130 mod 11 is 9 and 11 - 9 gives 2; 080442957 sums to 199, leaves 1,
// and the resulting 10 is written X.
struct KnownAnswer {
  const char* algorithm;
  const char* data;
  const char* check;
};

// Published examples: GTIN and SSCC from the GS1 specifications, Luhn and ISBN-10 from their
// standards' examples, Norwegian account numbers for the 2-7 weights, Code 39/93 and Codabar from
// the symbology specifications, GRid (ISO 7064 MOD 37,36) and IBANs (MOD 97-10).
const KnownAnswer kKnownAnswers[] = {
    {"Modulo 10", "400638133393", "1"},         {"Modulo 10", "03600029145", "2"},
    {"Modulo 10", "9638507", "4"},              {"SSCC", "10614141123456789", "7"},
    {"Luhn", "7992739871", "3"},                {"Modulo 11", "030640615", "2"},
    {"Modulo 11", "080442957", "X"},            {"Modulo 11 (2-7)", "1234567890", "3"},
    {"Modulo 43", "CODE39", "W"},               {"Modulo 43", "CODE 39", "R"},
    {"Modulo 47", "TEST93", "+6"},              {"Modulo 16", "A37859B", "+"},
    {"Modulo 7", "123456", "4"},                {"Modulo 9", "12345678", "0"},
    {"Modulo 37-36", "A12425GABC1234002", "M"}, {"Modulo 97", "WEST12345698765432GB", "82"},
    {"Modulo 97", "370400440532013000DE", "89"},
};

void PrintTo(const KnownAnswer& a, std::ostream* os) { *os << a.algorithm << " of " << a.data; }

// Calc takes a writable pointer, so it gets a copy with ten zero bytes behind the data. The
// comparison reads up to the first zero byte, so a check character left behind the data fails it
// just like a changed digit.
std::string Calculate(const TAlgo& algo, int id, const std::string& data, int* result = nullptr) {
  std::string work = data + std::string(10, '\0');
  unsigned char out[10] = {0};
  const int r = algo.Calc(id, work.data(), out, sizeof out);
  if (result)
    *result = r;
  EXPECT_EQ(std::string(work.c_str()), data) << "the data must be left as it is";
  return reinterpret_cast<const char*>(out);
}

class CheckDigitKnownAnswer : public testing::TestWithParam<KnownAnswer> {};

TEST_P(CheckDigitKnownAnswer, GivesThePublishedCheckCharacters) {
  TAlgo algo;
  ASSERT_EQ(algo.Setup("/tmp"), 0);
  const KnownAnswer& answer = GetParam();
  const int id = algo.GetID(answer.algorithm);
  ASSERT_GE(id, 0) << answer.algorithm;
  // Two for Modulo 47 and Modulo 97, one for the other rows.
  EXPECT_EQ(algo.GetCDLen(id), int(std::strlen(answer.check)));
  int result = -1;
  EXPECT_EQ(Calculate(algo, id, answer.data, &result), answer.check);
  EXPECT_EQ(result, 0);
}

INSTANTIATE_TEST_SUITE_P(All, CheckDigitKnownAnswer, testing::ValuesIn(kKnownAnswers),
                         [](const testing::TestParamInfo<KnownAnswer>& info) {
                           // The index keeps names unique, and GoogleTest takes only letters,
                           // digits and underscores: CODE39 becomes 8_CODE39 and CODE 39 becomes
                           // 9_CODE_39.
                           std::string name = std::to_string(info.index) + "_" + info.param.data;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c)))
                               c = '_';
                           return name;
                         });

TEST(TAlgo, NamesAreFoundWithoutCaseAndUnknownNamesAreMinusOne) {
  TAlgo algo;
  // The numbers are the places in the algorithm table, which label files store.
  EXPECT_EQ(algo.GetID("Modulo 10"), 0);
  EXPECT_EQ(algo.GetID("modulo 10"), 0);
  EXPECT_EQ(algo.GetID(" LUHN "), 2);
  EXPECT_EQ(algo.GetID("Modulo 97"), 11);
  EXPECT_EQ(algo.GetID("Modulo 12"), -1);
  EXPECT_EQ(algo.GetID(""), -1);
  EXPECT_EQ(algo.GetCDLen(-1), 0);
  EXPECT_EQ(algo.GetCDLen(1000), 0);
}

TEST(TAlgo, InvalidDataLeavesTheResultEmpty) {
  TAlgo algo;
  const struct {
    const char* algorithm;
    const char* data;
  } invalid[] = {{"Modulo 10", "12A4"}, {"Modulo 10", ""},        {"Luhn", "79 92"},
                 {"Modulo 43", "code39"}, {"Modulo 47", "a"},     {"Modulo 16", "A1*B"},
                 {"Modulo 37-36", "ab"},  {"Modulo 97", "GB-82"}, {"Modulo 11", "12345X"}};
  for (const auto& c : invalid) {
    int result = 0;
    EXPECT_EQ(Calculate(algo, algo.GetID(c.algorithm), c.data, &result), "") << c.algorithm << " " << c.data;
    EXPECT_EQ(result, TAlgo::kInvalidData);
  }
}

TEST(TAlgo, UnknownAlgorithmAndShortBufferAreRefused) {
  TAlgo algo;
  char data[] = "123";
  // The filler shows which bytes Calc writes: a refusal must put a terminator in the first byte
  // and leave the second alone.
  unsigned char out[2] = {'x', 'x'};
  EXPECT_EQ(algo.Calc(-1, data, out, sizeof out), TAlgo::kInvalidAlgorithm);
  EXPECT_EQ(out[0], 0);
  // Two check digits and the terminator do not fit in two bytes.
  out[0] = 'x';
  EXPECT_EQ(algo.Calc(algo.GetID("Modulo 97"), data, out, sizeof out), TAlgo::kInvalidData);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], 'x');
}

TEST(TAlgo, LongNumbersDoNotOverflow) {
  TAlgo algo;
  const std::string digits(200, '9');
  // 10^200 - 1 is divisible by 9; modulo 7 follows the period of 10 modulo 7.
  EXPECT_EQ(Calculate(algo, algo.GetID("Modulo 9"), digits), "0");
  // 10^6 leaves 1 modulo 7 and 200 = 6 * 33 + 2, so 10^200 leaves the same as 100, which is 2;
  // less one gives 1.
  EXPECT_EQ(Calculate(algo, algo.GetID("Modulo 7"), digits), "1");
}

}  // namespace
