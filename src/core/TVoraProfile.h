#pragma once
// A reader of one INI section: of a file (through the program-wide INI cache) or of INI text held
// in memory (the section "Buffer"). The text is parsed where it lies: it often is a database
// connection text and is never written to a temporary file.

#include "core/IniReader.h"

#include <QByteArray>

#include <memory>

class TVoraProfile {
public:
  TVoraProfile(const char* section, const char* fileName);
  // Empty text gives a reader without a file: GetString gives empty texts, GetInt its defaults.
  explicit TVoraProfile(const char* text);

  int GetInt(const char* key, int def);
  // Fills dst (size bytes) with the value or the default; always true.
  bool GetString(const char* key, char* dst, unsigned size, const char* def);
  // The value or the default, up to 4,095 characters.
  QByteArray GetString(const char* key, const char* def);

private:
  QByteArray section;
  QByteArray fileName;
  std::unique_ptr<TVProfile> pText;  // the parsed text of the text reader
};
