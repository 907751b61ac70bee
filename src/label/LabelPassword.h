#pragma once
// The password of a label, kept only as a salted slow hash (PBKDF2-HMAC-SHA256): the clear text is
// never held, logged or stored. The iteration count travels with the hash, so that a later count
// still checks the labels saved before it.

#include <QByteArray>

class LabelPassword {
public:
  static constexpr int kIterations = 100000;
  static constexpr int kSaltSize = 16;
  static constexpr int kHashSize = 32;
  // Counts a stored hash may carry; outside them the stored password is refused as damaged
  // (a huge count would make every check take minutes).
  static constexpr int kMinIterations = 1000;
  static constexpr int kMaxIterations = 2000000;

  LabelPassword() = default;
  // A new hash of the clear text with a fresh random salt.
  static LabelPassword Make(const QByteArray& clear, int iterations = kIterations);
  // A stored hash; false (and nothing taken) when its parts cannot be one.
  bool Assign(int iterations, const QByteArray& salt, const QByteArray& hash);

  bool IsEmpty() const { return Hash.isEmpty(); }
  bool Matches(const QByteArray& clear) const;

  int GetIterations() const { return Iterations; }
  const QByteArray& GetSalt() const { return Salt; }
  const QByteArray& GetHash() const { return Hash; }

private:
  static QByteArray derive(const QByteArray& clear, const QByteArray& salt, int iterations);

  int Iterations = 0;
  QByteArray Salt;
  QByteArray Hash;
};
