#pragma once
// The INI reader of the settings: a cache that holds one file split into lines, and the profile
// functions over it. The lookup rules are the program's own and differ in details from the Windows
// profile functions of platform/IniFile.h: a section header must be the whole line, a value that
// starts with a quote loses it even without a closing one, and a value is cut to the caller's
// buffer. The cache reads its file once; changes on disk are seen after ClearIniBuffer.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

// One INI text split into lines, with the section of the last lookup remembered.
class TVProfile {
public:
  // Reads the file; a file that cannot be read leaves the cache empty (every lookup misses).
  explicit TVProfile(const QString& fileName);
  // Holds INI text from memory; its file name is empty.
  static std::unique_ptr<TVProfile> FromText(QByteArrayView text);

  const QString& FileName() const { return szFileName; }

  // The value of key in section, cut to len - 1 bytes, or nothing when the section or key is missing.
  std::optional<QByteArray> GetIniString(QByteArrayView section, QByteArrayView key, int len);

  // The value, or the default when it is missing, copied into dst (len > 0) and terminated; the
  // default is cut to the buffer too. Returns the length of the text in dst.
  int GetProfileString(const char* section, const char* key, const char* def, char* dst, int len);
  // The value read as by GetProfileString (99 characters at most) and converted by MyAtoL; an empty
  // text gives the default.
  int GetProfileInt(const char* section, const char* key, int def);

private:
  TVProfile() = default;
  void AddLines(QByteArrayView text);
  void FindSection(QByteArrayView section);
  std::optional<QByteArrayView> FindEntry(QByteArrayView key);
  static QByteArray GetValue(QByteArrayView value, int len);

  QString szFileName;
  QByteArray szLastSection;
  bool bSearched = false;  // whether szLastSection has been searched for yet
  QList<QByteArray> lines;
  qsizetype nSectionLine = -1;  // -1: the last section searched was not found
  qsizetype nEntryLine = -1;
};

// The program-wide cache of one file.
extern std::unique_ptr<TVProfile> IniBuffer;

// The value of key in section of fileName into dst (at most len - 1 bytes and a terminating zero),
// or the default when the section or key is missing. Returns the length of the text in dst.
// len <= 0: nothing happens. No file name: dst becomes empty. No key: only the file is loaded.
int MyGetProfileString(const char* section, const char* key, const char* def, char* dst, int len,
                       const char* fileName);
int MyGetProfileInt(const char* section, const char* key, int def, const char* fileName);
// Leading blanks skipped, an optional "-", then decimal digits up to the first other character;
// no digit gives 0. Values beyond the range of a 32-bit long are held at its limits.
long MyAtoL(const char* text);
// Discards the cache.
void ClearIniBuffer();
