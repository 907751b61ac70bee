#pragma once
// The program-wide object of the barcode engine: the printer formats (character sets) of the
// symbologies, the code pages the engine converts values with, and the engine's properties.

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>

class TAlgo;

class TBarServerBase {
public:
  static constexpr int kFormatRecordSize = 52;

  TBarServerBase(int languageId, const QString& systemFolder, bool, TAlgo* algo, bool noVoraMode, int version);

  // The engine has no OEM variants; the call is accepted for the callers' sake.
  void SetOEM(int) {}
  // "QuietZones" with "true" or "false": whether new barcodes get quiet zones. Unknown names are ignored.
  void SetProperty(const char* name, const char* value);
  // Reads the code page of each symbology's value bytes from section "Codepages" (symbology code =
  // code page); a missing file leaves code page 1252 for all. False when the file cannot be read.
  // An entry naming a code page that cannot be converted is refused, with its reason in
  // RefusedCodepages(); its symbology keeps code page 1252.
  bool ReadCodepages(const QString& path);
  const QStringList& RefusedCodepages() const { return refusedCodepages_; }

  // The number of printer formats; with a buffer, fills that many 52-byte records: the name from
  // byte 2 (16 bytes, zero-terminated), the format ID (16 bits) at byte 18 and the character set from
  // byte 20 (32 bytes, one bit per code).
  int EnumFormats(uint8_t* buffer) const;

  bool QuietZonesByDefault() const { return quietZones_; }
  int CodePageOf(int symbology) const { return codePages_.value(symbology, 1252); }
  TAlgo* Algo() const { return algo_; }
  const QString& SystemFolder() const { return systemFolder_; }

private:
  QString systemFolder_;
  TAlgo* algo_;
  bool quietZones_ = false;
  QHash<int, int> codePages_;
  QStringList refusedCodepages_;
};
