#include "label/LabelPassword.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QtEndian>

#include <algorithm>
#include <array>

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

// PBKDF2 with HMAC-SHA256 (RFC 8018): each block of the key is U1 ^ U2 ^ ... ^ Uc, where U1 is the
// HMAC of the salt and the block's number and each further U the HMAC of the one before. Made here
// rather than with Qt Network's digestor, which would load Qt Network into every start. The HMACs
// (RFC 2104) reuse two hashes whose results are read in place, so that the iterations allocate
// nothing: a message authentication code object allocated a hash and three arrays for each, which
// took most of a check's time (seconds in the sanitized tests).
QByteArray LabelPassword::derive(const QByteArray& clear, const QByteArray& salt, int iterations) {
  constexpr qsizetype kBlockSize = 64;  // of SHA-256
  const QByteArray macKey = clear.size() > kBlockSize ? QCryptographicHash::hash(clear, QCryptographicHash::Sha256) : clear;
  QByteArray innerPad(kBlockSize, char(0x36));
  QByteArray outerPad(kBlockSize, char(0x5c));
  for (qsizetype i = 0; i < macKey.size(); ++i) {
    innerPad[i] = char(innerPad[i] ^ macKey[i]);
    outerPad[i] = char(outerPad[i] ^ macKey[i]);
  }
  QCryptographicHash inner(QCryptographicHash::Sha256);
  QCryptographicHash outer(QCryptographicHash::Sha256);
  std::array<char, kHashSize> u;
  const auto mac = [&](QByteArrayView first, QByteArrayView second) {
    inner.reset();
    inner.addData(innerPad);
    inner.addData(first);
    inner.addData(second);
    outer.reset();
    outer.addData(outerPad);
    outer.addData(inner.resultView());
    const QByteArrayView result = outer.resultView();
    std::copy(result.begin(), result.end(), u.begin());
  };
  QByteArray key;
  for (quint32 block = 1; key.size() < kHashSize; ++block) {
    const quint32 number = qToBigEndian(block);
    mac(salt, QByteArrayView(reinterpret_cast<const char*>(&number), sizeof number));
    std::array<char, kHashSize> sum = u;
    for (int i = 1; i < iterations; ++i) {
      mac(QByteArrayView(u.data(), u.size()), {});
      for (size_t k = 0; k < sum.size(); ++k)
        sum[k] = char(sum[k] ^ u[k]);
    }
    key.append(sum.data(), sum.size());
  }
  return key.left(kHashSize);
}
