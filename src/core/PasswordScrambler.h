#pragma once
// The scrambler that protects a label's password in the label file.
//
// Each byte is shifted by (key[i mod key length] AND 0x0F) + 17. A shifted byte that would be 0
// (and cut the stored text) is stored as the shift itself instead; no other text can hold that byte
// at that place, since a clear byte is never 0, so texts scrambled before keep reading the same.

#include <string>

// The key of the label password, a setting. The default must never change: label files written with
// it are read with it.
inline constexpr const char* kDefaultLabelPasswordKey = "vora";
std::string LabelPasswordKey();
void SetLabelPasswordKey(const std::string& key);

// Scrambles the zero-terminated clear text into out (which holds its length + 1 bytes). Returns the
// number of bytes written before the terminating zero, or 0 and writes nothing when the key is shorter
// than two characters.
int EncryptStr(const char* key, const char* clear, char* out);
// The reverse of EncryptStr with the same key.
int DecryptStr(const char* key, const char* scrambled, char* out);
