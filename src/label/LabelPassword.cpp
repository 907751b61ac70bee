#include "label/LabelPassword.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QtEndian>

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
// rather than with Qt Network's digestor, which would load Qt Network into every start.
QByteArray LabelPassword::derive(const QByteArray& clear, const QByteArray& salt, int iterations) {
  QMessageAuthenticationCode mac(QCryptographicHash::Sha256, clear);
  QByteArray key;
  for (quint32 block = 1; key.size() < kHashSize; ++block) {
    const quint32 number = qToBigEndian(block);
    mac.reset();
    mac.addData(salt);
    mac.addData(reinterpret_cast<const char*>(&number), sizeof number);
    QByteArray u = mac.result();
    QByteArray sum = u;
    for (int i = 1; i < iterations; ++i) {
      mac.reset();
      mac.addData(u);
      u = mac.result();
      for (qsizetype k = 0; k < sum.size(); ++k)
        sum[k] = char(sum[k] ^ u[k]);
    }
    key += sum;
  }
  return key.left(kHashSize);
}
