#include "label/LabelPassword.h"

#include <QPasswordDigestor>

#include <gtest/gtest.h>

// The label's own PBKDF2 gives the key of Qt Network's, which hashed the passwords of the labels saved
// before, so that they still open with them.
TEST(LabelPassword, HashIsTheStandardPbkdf2HmacSha256) {
  struct Case {
    QByteArray clear;
    int iterations;
  };
  for (const Case& c : {Case{"", 1000}, Case{"secret", 1000}, Case{QByteArray(100, 'k'), 1000},
                        Case{QByteArray("p\0w\xff", 4), LabelPassword::kMinIterations + 1}}) {
    const LabelPassword password = LabelPassword::Make(c.clear, c.iterations);
    EXPECT_EQ(password.GetHash(), QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, c.clear,
                                                                      password.GetSalt(), c.iterations,
                                                                      LabelPassword::kHashSize))
        << c.clear.toHex().constData();
    EXPECT_TRUE(password.Matches(c.clear));
    EXPECT_FALSE(password.Matches(c.clear + "x"));
  }
}
