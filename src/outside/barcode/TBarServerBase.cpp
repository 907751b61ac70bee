/*
 * Keeps engine-wide settings and describes the character sets as printer format records.
 * ReadCodepages replaces the whole code page map on each call, and symbologies without an entry
 * fall back to 1252 when asked. EnumFormats builds its records from the Symbologies functions
 * alone and reads no state of the object.
 */
#include "outside/barcode/TBarServerBase.h"

#include "outside/barcode/Symbologies.h"
#include "platform/CodePages.h"

#include <QFile>
#include <QTextStream>

#include <cstring>

TBarServerBase::TBarServerBase(int, const QString& systemFolder, bool, TAlgo* algo, bool, int)
    : systemFolder_(systemFolder), algo_(algo) {}

void TBarServerBase::SetProperty(const char* name, const char* value) {
  // Names and values are compared without regard to case. Any value other than "true" turns quiet
  // zones off.
  if (name && value && qstricmp(name, "QuietZones") == 0)
    quietZones_ = qstricmp(value, "true") == 0;
}

bool TBarServerBase::ReadCodepages(const QString& path) {
  codePages_.clear();
  refusedCodepages_.clear();
  QFile file(path);
  if (!file.exists())
    return true;
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
    return false;
  QTextStream in(&file);
  bool inSection = false;
  while (!in.atEnd()) {
    const QString line = in.readLine().trimmed();
    if (line.startsWith('[')) {
      inSection = line.compare("[Codepages]", Qt::CaseInsensitive) == 0;
      continue;
    }
    const qsizetype eq = line.indexOf('=');
    // An eq of -1 means no equals sign and 0 an empty key; both are skipped, as are comments.
    if (!inSection || eq <= 0 || line.startsWith(';'))
      continue;
    bool okKey = false, okValue = false;
    const int symbology = line.left(eq).trimmed().toInt(&okKey);
    const int codePage = line.mid(eq + 1).trimmed().toInt(&okValue);
    if (!okKey || !okValue || codePages_.contains(symbology))  // the first entry wins, as in INI files
      continue;
    if (CodePages::isSupported(codePage))
      codePages_.insert(symbology, codePage);
    else
      refusedCodepages_ << QString("%1: symbology %2: code page %3 cannot be converted; the entry is refused")
                               .arg(path).arg(symbology).arg(codePage);
  }
  return true;
}

// Callers can pass null first to learn the count; the buffer must then hold 9 records of 52 bytes,
// 468 in all.
int TBarServerBase::EnumFormats(uint8_t* buffer) const {
  if (buffer) {
    for (int i = 0; i < Symbologies::kCharacterSetCount; ++i) {
      const auto set = SymbolCharacters(i);
      uint8_t* record = buffer + i * kFormatRecordSize;
      std::memset(record, 0, kFormatRecordSize);
      record[0] = kFormatRecordSize;
      // At most 15 bytes are copied into the zeroed 16-byte field, so the name stays terminated.
      std::strncpy(reinterpret_cast<char*>(record + 2), Symbologies::FormatName(set), 15);
      const int id = Symbologies::FormatID(set);
      // Low byte first: 2006 is stored as 0xD6, 0x07.
      record[18] = uint8_t(id & 0xFF);
      record[19] = uint8_t(id >> 8);
      const Symbologies::CharacterBits bits = Symbologies::Bits(set);
      std::memcpy(record + 20, bits.data(), bits.size());
    }
  }
  return Symbologies::kCharacterSetCount;
}
