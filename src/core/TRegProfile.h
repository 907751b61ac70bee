#pragma once
// A reader and writer of one settings section below the program's registry key
// "SOFTWARE\Quendal\Corvane\5.0": per user, with the same section of the machine-wide key as the
// fallback for values the user does not have, or machine-wide. Names and texts are narrow (the ANSI
// code page).

#include "platform/Registry.h"

#include <QByteArray>

#include <optional>

// Whether the machine-wide key may be written; set by the shell at start from IsRegKeyWritable.
extern bool bWriteToHKLM;
// 0 when missing machine-wide keys may be created (bWriteToHKLM), else 1.
extern int crOk;

class TRegProfile {
public:
  static constexpr const char* kRootKey = "SOFTWARE\\Quendal\\Corvane\\5.0";

  // No section: the root key itself, the user's with bUser, else the machine-wide one. A user
  // section is created when missing, unless bReadOnly: then it is only read, as it is when the
  // user's settings cannot be written (the machine-wide fallback stays, and the run log says so). A
  // machine section is writable only with bWritable, bWriteToHKLM and not bReadOnly.
  TRegProfile(const char* section, bool bUser = false, bool bMachineFallback = false, bool bWritable = false,
              bool bReadOnly = false);

  // A DWORD value, or the decimal value of a text value; the default when neither has one.
  int GetInt(const char* name, int def);
  // The value (at most len - 1 bytes and a terminating zero) or the default; always true.
  bool GetString(const char* name, char* dst, unsigned len, const char* def);
  // The value or the default, as GetString with a 512-byte buffer.
  QByteArray GetString(const char* name, const char* def);
  // A text value as the registry holds it (no code page: paths and names other programs write), or
  // the default when there is none.
  QString GetText(const char* name, const QString& def);
  // Whether the value is there (a text of any length, a number or binary data of up to four bytes).
  bool HasValue(const char* name) const;

  // Writes do nothing when the section is not open for writing.
  void WriteInt(const char* name, int value);
  // A text value of the text.
  void WriteString(const char* name, const char* text);
  // A text value of the text as it stands (no code page).
  void WriteText(const char* name, const QString& text);
  // The text with its terminating zero as a binary value.
  void WriteData(const char* name, const char* text);
  void DeleteValue(const char* name);

  bool HasVersion() const { return bHasVersion; }
  bool IsOpen() const { return pKey.has_value(); }
  bool IsWritable() const { return pKey && pKey->isWritable(); }

private:
  // The value of pKey, or of the machine section when the user has none and the fallback is on.
  // Values that fail fits count as missing.
  std::optional<RegistryValue> Query(const QString& name, bool (*fits)(const RegistryValue&)) const;
  void Write(const char* name, const RegistryValue& value);

  bool bUser;
  bool bMachineFallback;
  bool bHasVersion = false;
  std::optional<RegistryKey> pMachineRoot;
  std::optional<RegistryKey> pUserRoot;
  std::optional<RegistryKey> pKey;
  std::optional<RegistryKey> pMachineSectionKey;
};
