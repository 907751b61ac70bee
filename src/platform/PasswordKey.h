#pragma once
// A key derived from a password by PBKDF2 with HMAC-SHA256 (RFC 8018), through nettle, which is on
// every system that has GnuTLS and is opened on the first use (NettleCalls.h). A missing nettle stops
// the program with the library's name, as every call into a library opened on demand does.

#include <QByteArray>
#include <QByteArrayView>

namespace PasswordKey {
// `length` bytes of the key of `password` with `salt` after `iterations` rounds.
QByteArray Pbkdf2HmacSha256(QByteArrayView password, QByteArrayView salt, int iterations, int length);
}  // namespace PasswordKey
