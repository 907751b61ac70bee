/*
 * Answers key lookups in one section, from parsed text when pText is set and otherwise through the
 * file-based profile functions.
 */
#include "core/TVoraProfile.h"

#include <climits>

TVoraProfile::TVoraProfile(const char* section, const char* fileName)
    : section(section ? section : ""), fileName(fileName ? fileName : "") {}

TVoraProfile::TVoraProfile(const char* text) : section("Buffer") {
  // The added header puts the leading keys under the name the section member holds: "A=1" becomes
  // "[Buffer]", then "A=1".
  if (text && *text)
    pText = TVProfile::FromText("[Buffer]\r\n" + QByteArray(text));
}

int TVoraProfile::GetInt(const char* key, int def) {
  if (pText)
    return pText->GetProfileInt(section.constData(), key, def);
  return MyGetProfileInt(section.constData(), key, def, fileName.constData());
}

bool TVoraProfile::GetString(const char* key, char* dst, unsigned size, const char* def) {
  // Capped because the readers take a signed length, which a larger size would turn negative.
  const int len = int(std::min<unsigned>(size, INT_MAX));
  if (pText && dst && len > 0)
    pText->GetProfileString(section.constData(), key, def, dst, len);
  else
    MyGetProfileString(section.constData(), key, def, dst, len, fileName.constData());
  return true;
}

QByteArray TVoraProfile::GetString(const char* key, const char* def) {
  char value[4096] = "";
  GetString(key, value, sizeof value, def);
  return value;
}
