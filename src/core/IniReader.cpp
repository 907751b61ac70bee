/*
 * Reads values from ini files by section and key. The MyGetProfile functions go through one cached
 * TVProfile, which keeps the lines of the last file named; a lookup finds the section's header
 * line, scans the entries below it and cleans up the value. Changes on disk go unseen until
 * another file is asked for or ClearIniBuffer drops the cache.
 */
#include "core/IniReader.h"

#include "core/AsciiChars.h"
#include "platform/IniFile.h"

#include <algorithm>
#include <climits>
#include <cstring>

std::unique_ptr<TVProfile> IniBuffer;

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

QByteArrayView skipBlanks(QByteArrayView text) {
  while (!text.isEmpty() && isBlank(text.front()))
    text = text.sliced(1);
  return text;
}

// Copies text into dst (len > 0), cut to len - 1 bytes, and returns the length of the C text.
int copyToBuffer(QByteArrayView text, char* dst, int len) {
  const qsizetype n = std::min<qsizetype>(text.size(), len - 1);
  std::memcpy(dst, text.data(), size_t(n));
  dst[n] = '\0';
  // Counted up to the first zero, so a zero byte inside the value shortens the reported length.
  return int(std::strlen(dst));
}

}  // namespace

TVProfile::TVProfile(const QString& fileName) : szFileName(fileName) {
  // When no text can be read the profile stays without lines, and lookups end in the caller's
  // default.
  if (const auto text = IniFile::readFileText(fileName))
    AddLines(*text);
}

std::unique_ptr<TVProfile> TVProfile::FromText(QByteArrayView text) {
  std::unique_ptr<TVProfile> profile(new TVProfile);
  profile->AddLines(text);
  return profile;
}

// Splits at any run of CR and LF, so "\r\n" ends one line and empty lines vanish. Comment lines
// are dropped here, which spares the lookups from testing for them.
void TVProfile::AddLines(QByteArrayView text) {
  qsizetype pos = 0;
  while (pos < text.size()) {
    const qsizetype start = pos;
    while (pos < text.size() && text[pos] != '\r' && text[pos] != '\n')
      ++pos;
    const QByteArrayView line = text.sliced(start, pos - start);
    const QByteArrayView content = skipBlanks(line);
    if (!line.isEmpty() && !(content.startsWith(';')))
      lines.append(line.toByteArray());
    while (pos < text.size() && (text[pos] == '\r' || text[pos] == '\n'))
      ++pos;
  }
  // The remembered section is dropped because added lines may hold a header that was not found
  // before.
  nSectionLine = -1;
  szLastSection.clear();
  bSearched = false;
}

void TVProfile::FindSection(QByteArrayView section) {
  // A failed search is remembered too, with nSectionLine at -1. The name is compared exactly here
  // but without regard to case below, so another spelling only costs a new search.
  if (bSearched && section == szLastSection)
    return;
  szLastSection = section.toByteArray();
  bSearched = true;
  const QByteArray header = '[' + szLastSection + ']';
  const auto found = std::find_if(lines.cbegin(), lines.cend(), [&](const QByteArray& line) {
    // The whole line must equal the header, so "[Main] x" or an indented "[Main]" does not match.
    // Of two equal headers the first is used.
    return line.compare(header, Qt::CaseInsensitive) == 0;
  });
  nSectionLine = found == lines.cend() ? -1 : found - lines.cbegin();
}

std::optional<QByteArrayView> TVProfile::FindEntry(QByteArrayView key) {
  // Needs a found section: GetIniString checks nSectionLine first, since -1 would start the scan
  // at the top of the file. The scan ends at the next line that begins with "[".
  for (qsizetype i = nSectionLine + 1; i < lines.size(); ++i) {
    const QByteArrayView line = skipBlanks(lines[i]);
    if (line.isEmpty())
      continue;
    if (line.front() == '[')
      break;
    if (line.size() < key.size() || line.first(key.size()).compare(key, Qt::CaseInsensitive) != 0)
      continue;
    const QByteArrayView rest = skipBlanks(line.sliced(key.size()));
    // The "=" has to follow the key, apart from blanks, so looking for "Size" passes over
    // "SizeX=3". The first matching entry wins.
    if (rest.startsWith('=')) {
      nEntryLine = i;
      return rest.sliced(1);
    }
  }
  return std::nullopt;
}

QByteArray TVProfile::GetValue(QByteArrayView value, int len) {
  value = skipBlanks(value);
  const bool quoted = value.startsWith('"');
  if (quoted)
    value = value.sliced(1);
  const qsizetype room = std::max(len - 1, 0);
  // A value longer than the buffer is cut before the clean-up: with len 4, "abcd" in quotes loses
  // its opening quote and becomes abc. Trailing blanks within the cut part stay.
  if (value.size() > room)
    return value.first(room).toByteArray();
  // Blanks after the closing quote go first so that the quote becomes the last character and can
  // be removed. Blanks inside the quotes are kept.
  while (value.size() > 1 && isBlank(value.back()))
    value.chop(1);
  if (quoted && value.endsWith('"'))
    value.chop(1);
  return value.toByteArray();
}

std::optional<QByteArray> TVProfile::GetIniString(QByteArrayView section, QByteArrayView key, int len) {
  FindSection(section);
  if (nSectionLine < 0)
    return std::nullopt;
  const auto value = FindEntry(key);
  if (!value)
    return std::nullopt;
  return GetValue(*value, len);
}

int TVProfile::GetProfileString(const char* section, const char* key, const char* def, char* dst, int len) {
  if (!key)
    return 0;
  const auto value = section ? GetIniString(section, key, len) : std::nullopt;
  return copyToBuffer(value ? QByteArrayView(*value) : QByteArrayView(def ? def : ""), dst, len);
}

int TVProfile::GetProfileInt(const char* section, const char* key, int def) {
  char text[100] = "";
  // An entry that is present but empty gives def as well, while text that does not start with a
  // number gives 0 through MyAtoL.
  if (GetProfileString(section, key, "", text, sizeof text) == 0)
    return def;
  return int(MyAtoL(text));
}

namespace {

// The cache of the named file, loaded when another file (or none) is cached; none without a name.
TVProfile* cachedProfile(const char* fileName) {
  if (!fileName || !*fileName)
    return nullptr;
  const QString name = QString::fromLocal8Bit(fileName);
  // Replacing the cache destroys the former profile, so a pointer from here must not be kept
  // across a call for another file.
  if (!IniBuffer || IniBuffer->FileName() != name)
    IniBuffer = std::make_unique<TVProfile>(name);
  return IniBuffer.get();
}

}  // namespace

int MyGetProfileString(const char* section, const char* key, const char* def, char* dst, int len,
                       const char* fileName) {
  // copyToBuffer needs room for at least the ending zero, which this check guarantees.
  if (!dst || len <= 0)
    return 0;
  TVProfile* profile = cachedProfile(fileName);
  if (!profile) {
    dst[0] = '\0';
    return 0;
  }
  return profile->GetProfileString(section, key, def, dst, len);
}

int MyGetProfileInt(const char* section, const char* key, int def, const char* fileName) {
  TVProfile* profile = cachedProfile(fileName);
  // Without a file name the default is returned, unlike the string version, which gives an empty
  // text.
  return profile ? profile->GetProfileInt(section, key, def) : def;
}

long MyAtoL(const char* text) {
  if (!text)
    return 0;
  while (isBlank(*text))
    ++text;
  const bool negative = *text == '-';
  if (negative)
    ++text;
  long long value = 0;
  for (; IsAsciiDigit(*text); ++text)
    value = std::min(value * 10 + (*text - '0'), 1LL + INT32_MAX);
  return long(std::clamp<long long>(negative ? -value : value, INT32_MIN, INT32_MAX));
}

void ClearIniBuffer() { IniBuffer.reset(); }
