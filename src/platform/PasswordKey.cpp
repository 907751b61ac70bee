/*
 * Fills a buffer of the wanted length with a key that nettle derives from a password and a salt.
 */
#include "platform/PasswordKey.h"

#include "platform/NettleCalls.h"

namespace PasswordKey {

QByteArray Pbkdf2HmacSha256(QByteArrayView password, QByteArrayView salt, int iterations, int length) {
  // Sized before the call, since nettle writes key.size() bytes straight into it.
  QByteArray key(length, '\0');
  pbkdf2_hmac_sha256(static_cast<size_t>(password.size()), reinterpret_cast<const uint8_t*>(password.data()),
                     static_cast<unsigned>(iterations), static_cast<size_t>(salt.size()),
                     reinterpret_cast<const uint8_t*>(salt.data()), static_cast<size_t>(key.size()),
                     reinterpret_cast<uint8_t*>(key.data()));
  return key;
}

}  // namespace PasswordKey
