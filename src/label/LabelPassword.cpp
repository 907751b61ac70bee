#include "label/LabelPassword.h"

#include "platform/PasswordKey.h"

#include <QRandomGenerator>

LabelPassword LabelPassword::Make(const QByteArray& clear, int iterations) {
  LabelPassword password;
  password.Iterations = iterations;
  password.Salt.resize(kSaltSize);
  QRandomGenerator::system()->generate(password.Salt.begin(), password.Salt.end());
  password.Hash = derive(clear, password.Salt, iterations);
  return password;
}

bool LabelPassword::Assign(int iterations, const QByteArray& salt, const QByteArray& hash) {
  if (iterations < kMinIterations || iterations > kMaxIterations || salt.size() != kSaltSize ||
      hash.size() != kHashSize)
    return false;
  Iterations = iterations;
  Salt = salt;
  Hash = hash;
  return true;
}

bool LabelPassword::Matches(const QByteArray& clear) const {
  if (IsEmpty())
    return false;
  const QByteArray candidate = derive(clear, Salt, Iterations);
  // Compared in full, so that the time taken tells nothing about where they differ.
  unsigned char difference = 0;
  for (int i = 0; i < Hash.size(); ++i)
    difference |= static_cast<unsigned char>(candidate[i] ^ Hash[i]);
  return difference == 0;
}

// Through nettle: the user waits for each open and save of a protected label, and a guess should
// cost an attacker what it costs the library, not a slower hash of our own.
QByteArray LabelPassword::derive(const QByteArray& clear, const QByteArray& salt, int iterations) {
  return PasswordKey::Pbkdf2HmacSha256(clear, salt, iterations, kHashSize);
}
