// Keys derived from passwords: the PBKDF2-HMAC-SHA256 test vectors of RFC 7914, section 11.
#include "platform/PasswordKey.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct KeyCase {
  const char* name;
  const char* password;
  const char* salt;
  int iterations;
  const char* key;  // hexadecimal, 64 bytes
};

// GoogleTest finds this overload through the parameter's namespace and shows the case by name
// instead of dumping the bytes of the struct.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class PasswordKeys : public ::testing::TestWithParam<KeyCase> {};

// 64 bytes are two SHA-256 blocks of 32, so the test also covers the second block, which PBKDF2
// derives with its own block number. toHex() writes lower-case digits, so the expected keys must
// be in lower case too. One iteration checks the first round alone, 80000 the chaining of the
// rounds.
TEST_P(PasswordKeys, AreThoseOfTheStandard) {
  const KeyCase& c = GetParam();
  EXPECT_EQ(PasswordKey::Pbkdf2HmacSha256(c.password, c.salt, c.iterations, 64).toHex(), QByteArray(c.key));
}

INSTANTIATE_TEST_SUITE_P(
    Rfc7914, PasswordKeys,
    ::testing::Values(KeyCase{"OneIteration", "passwd", "salt", 1,
                              "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
                              "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"},
                      KeyCase{"EightyThousandIterations", "Password", "NaCl", 80000,
                              "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
                              "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
