#include "core/PasswordScrambler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The scrambling as label files have always stored it (which cut the text at a byte that became 0).
std::string ScrambleTheOldWay(const std::string& key, const std::string& clear) {
  std::string out;
  for (size_t i = 0; i < clear.size(); ++i)
    out.push_back(static_cast<char>(static_cast<unsigned char>(clear[i]) + (key[i % key.size()] & 0x0F) + 17));
  return out;
}

std::string Encrypt(const std::string& key, const std::string& clear) {
  std::vector<char> out(clear.size() + 1, 'X');
  const int n = EncryptStr(key.c_str(), clear.c_str(), out.data());
  EXPECT_EQ(n, static_cast<int>(clear.size()));
  return std::string(out.data());  // as stored: up to the first zero
}

std::string Decrypt(const std::string& key, const std::string& scrambled) {
  std::vector<char> out(scrambled.size() + 1, 'X');
  DecryptStr(key.c_str(), scrambled.c_str(), out.data());
  return std::string(out.data());
}

}  // namespace

TEST(PasswordScrambler, TheKeyIsASettingWithAFixedDefault) {
  EXPECT_EQ(LabelPasswordKey(), "vora");
  // Known answer: label files written with the default key must keep reading.
  EXPECT_EQ(Encrypt(LabelPasswordKey(), "abc"), "x\x82v");
  SetLabelPasswordKey("wxyz");
  EXPECT_EQ(LabelPasswordKey(), "wxyz");
  SetLabelPasswordKey(kDefaultLabelPasswordKey);
}

TEST(PasswordScrambler, EveryByteValueSurvivesAtEveryKeyPosition) {
  for (const std::string key : {"vora", "ab", "ZZZZZZZ", "\x7F\x70"}) {
    std::string clear;
    for (int round = 0; round < 8; ++round)  // each byte at every position of the key
      for (int c = 1; c <= 255; ++c)
        clear.push_back(static_cast<char>(c));
    const std::string stored = Encrypt(key, clear);
    ASSERT_EQ(stored.size(), clear.size()) << "a zero byte cut the text, key " << key;
    EXPECT_EQ(Decrypt(key, stored), clear) << key;
  }
}

TEST(PasswordScrambler, TextsStoredTheOldWayReadTheSame) {
  const std::string key = LabelPasswordKey();
  for (const std::string clear : {"secret", "Pässwörd 12", "~!@#$%^&*()", "\x01\x7F\xFF"}) {
    const std::string old = ScrambleTheOldWay(key, clear);
    ASSERT_EQ(old.find('\0'), std::string::npos);
    EXPECT_EQ(Encrypt(key, clear), old);
    EXPECT_EQ(Decrypt(key, old), clear);
  }
}

TEST(PasswordScrambler, AShortKeyWritesNothing) {
  char out[8] = "untouch";
  EXPECT_EQ(EncryptStr("k", "abc", out), 0);
  EXPECT_EQ(DecryptStr("", "abc", out), 0);
  EXPECT_STREQ(out, "untouch");
  EXPECT_EQ(EncryptStr("key", "", out), 0);
  EXPECT_STREQ(out, "");
}
