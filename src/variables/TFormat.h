#pragma once
// A named character-set format: the characters a variable's value may hold, and the stepping of
// characters for counters. Formats 500 to 999 are custom sequences that step through their own
// characters instead of the character set.

#include "outside/common/TVoraContents.h"
#include "variables/CharacterSet.h"
#include "variables/TPicture.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TBarServerBase;
class TValueEdit;

class TFormat {
public:
  // Size of one format record of the barcode engine's and the driver's format enumeration.
  static constexpr int kEnumRecordSize = 52;
  // Longest name and code list read from FORMATS.DEF.
  static constexpr int kMaxFileText = 199;
  static constexpr int kDateFormat = 6;
  static constexpr int kTimeFormat = 7;

  // The empty format: ID -1, every code allowed, blank padding.
  TFormat() = default;
  TFormat(int id, const TVoraContents& name) : ID(id), Name(name) {}
  // A format from an enumeration record: name at byte 2 (16 bytes), ID at byte 18 (signed 16-bit,
  // little-endian), character set at byte 20 (32 bytes). A short record reads as zeros where it ends.
  explicit TFormat(QByteArrayView enumRecord);

  // Reads section "FORMAT"index of the file; false when that section gives no ID of 0 or more.
  bool Load(const QString& file, int index);

  bool IsCustom() const { return ID >= 500 && ID <= 999; }
  // Formats 1000 to 1999 come from the label printer's driver.
  static constexpr int kFirstDriverID = 1000;
  static constexpr int kLastDriverID = 1999;
  bool IsDriverFormat() const { return ID >= kFirstDriverID && ID <= kLastDriverID; }

  // The allowed characters in stepping order, appended to out.
  void GetFormatPreview(QByteArray& out) const;
  bool IsSubsetOf(const TFormat& other) const { return CharSet.IsSubsetOf(other.CharSet); }
  bool StringOK(const TVoraContents& value, TPicture& picture) const;
  // The character steps places on (back for negative steps); carry receives the number of wraps,
  // negative for negative steps. A format without characters gives 0.
  char NextChar(char c, int steps, int& carry) const;
  char FirstChar(bool second) const;
  bool IsNumeric() const;
  // A character-set format that holds all ten digits: a counter's digits carry in decimal in it,
  // whatever other characters it allows.
  bool CarriesDigitsInDecimal() const;
  int CompareValues(const TVoraContents& a, const TVoraContents& b, TPicture& picture) const;
  bool SupportPictureType(int pictureType) const;
  // The codes 1 to 255 that a value of the format may hold (a custom sequence's characters);
  // carriage return and line feed only with lineBreaks.
  CharacterSet EditCharacters(bool lineBreaks) const;
  // A character filter of the format on the edit: line breaks when second is set, and as the
  // format takes them when first or third is; none when no flag is set.
  void SetupEditControl(TValueEdit& edit, bool first, bool second, bool third) const;
  // The filter for a value of lines lines: line breaks as the format takes them, none for a single
  // line unless allowBreaks.
  void SetupEditControl(TValueEdit& edit, int lines, bool allowBreaks) const;
  bool IsSupportedBy(int inputType) const;
  // A design-time sample of width characters on lines lines (joined by CR LF): the sample word
  // spread over the width when the format takes it and no test print runs, else the format's own
  // printable characters in stepping order. False, with out empty, for a width below 1 or a format
  // without a printable character.
  bool GetUnknownValue(TVoraContents& out, int width, int lines, bool noSample = false) const;

  bool operator==(const TFormat& other) const { return ID == other.ID; }
  bool operator<(const TFormat& other) const { return ID < other.ID; }

  std::int32_t ID = -1;
  TVoraContents Name;
  bool bCanIncrement = false;
  CharacterSet CharSet;
  char PadChar = ' ';
  QByteArray Sequence;

private:
  void SetCodes(const QByteArray& codes, const QByteArray& section);
  // Position from which NextChar steps (see there), in the list of characters it steps through.
  qsizetype StartPosition(const std::vector<int>& codes, int code, bool forward) const;
  // The characters counters step through: a custom sequence's, else the character set's without
  // carriage return and line feed, which a set may allow for values of several lines.
  std::vector<int> SteppingCodes() const;
};

// A list of formats, kept sorted by ID; it owns its formats.
using TFormats = std::vector<std::unique_ptr<TFormat>>;

// The program-wide formats: FORMATS.DEF, the barcode engine's formats and the custom sequences.
extern TFormats GlobFormats;

// Reads GlobFormats anew from FORMATS.DEF; false when the file held no format.
bool LoadGlobFormats(const QString& file);
// Adds the barcode engine's printer formats to GlobFormats, each with its run-log entries.
void AddPrinterFormats(TBarServerBase& engine);

// Inserts the format after every format of a lower or equal ID.
void AddFormat(TFormats& list, std::unique_ptr<TFormat> format);
// The first format of the list with that ID, or null.
TFormat* FindFormat(const TFormats& list, int id);
