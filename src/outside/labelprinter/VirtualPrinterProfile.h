#pragma once
// The description of one virtual label printer, read from a profile file (INI form) in the
// system folder's "printers" folder. docs/printers.md lists every section and key.

#include "platform/DevMode.h"
#include "platform/PaperSizes.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

struct VirtualFont {
  QString face;
  int id = 0;              // resident-font identifier
  bool scalable = true;    // one base size that the printer scales
  int baseWidth = 0;       // dots
  int baseHeight = 0;      // dots
  int internalLeading = 0; // dots
  QList<int> widthMultipliers;   // stepped fonts: at most 15 each
  QList<int> heightMultipliers;
  QString printerName;     // the printer's own name of the font
  int featureFlags = 0;
  QString standIn = QStringLiteral("Liberation Sans");  // the system face that draws it
  bool hidden = false;     // its font query answers with the status word's top bit: kept out of font lists
  QList<int> charSets{0};  // the Windows character sets it is held in, the first its own: a narrow
                           // text in it is read in the code page of the set of the font the
                           // context selected, or of its own set when it is not held in that one
  // The code page of a narrow text in the font when the context selected it in the character set.
  int codePage(int selectedCharSet) const;
};

struct VirtualFormat {
  int id = 0;
  QString name;
  QList<QPair<int, int>> ranges;  // character codes accepted, inclusive ranges
};

struct VirtualParameter {
  int id = 0;
  int type = 0;
  int32_t value = 0;
  int width = 0;  // 2 or 4: the value lives in the DEVMODE private part; 0: it does not
  QString unit;
  QString list;   // type 1: entries separated by '|'
  int offset = 0; // d, counted back from the end of the private part; 0 when not stored
  QString name;   // what the printer's properties call it; empty when the profile names it not
};

struct VirtualPrintParameter {
  QString name;
  int repeat = 0;
  int id = 0;
  int value = 0;
  int separateLast = 0;
};

struct VirtualTagType {
  int id = 0;
  QString name;
  int flags = 0;
  int blocks = 0;
  int blockSize = 0;
  int32_t supportedFields = 0;
  QString uniqueId;
};

struct VirtualFieldType {
  uint32_t type = 0;
  QString name;
  int blocks = 0;
  int blockSize = 0;
  int readFlags = 0;
};

struct VirtualExportVariant {
  QString name;
  int flags = 0;
};

class VirtualPrinterProfile {
public:
  // Size of the DEVMODE private part of every virtual printer.
  static constexpr int kPrivateSize = 256;
  // Where the parameter values start in the private part, counted back from its end.
  static constexpr int kFirstParameterOffset = 100;
  // Where a media-layout driver names itself in its DEVMODE (wide text), and its room there.
  static constexpr int kDevModeNameOffset = 160;
  static constexpr int kDevModeNameLength = 40;

  // Null, with the reason in `error`, for a file that cannot be read or lacks the printer's name.
  static std::optional<VirtualPrinterProfile> load(const QString& path, QString* error = nullptr);

  QString path;
  QString name;
  QString driverName;
  QString model;
  bool family64 = false;        // signature "VORALbl64" and version word 500 + version
  int version = 0;              // interface version
  int resolutionX = 203;
  int resolutionY = 203;
  int maxCopies = 9999;
  bool color = false;
  bool cutOnly = false;         // the printer only cuts outlines
  QList<int> refused;           // commands the driver fails (-1), as a printer that went wrong does
  bool pageImages = true;       // the driver renders each page into an image file; off keeps only its log
  int bandHeight = 0;           // dots: elements are printed in bands of this height; 0 whole
  QList<PaperSize> papers;      // the first is the default
  bool twistedPage = false;     // the driver reports its page with width and length exchanged
  bool listsPapers = true;      // false: the driver answers no paper query (nor the extents)
  QList<QPair<int, QString>> bins;  // paper sources: code and name
  int maxWidth = 0;             // 0.1 mm
  int maxLength = 0;
  int minWidth = 0;             // 0.1 mm: the smallest page the printer takes
  int minLength = 0;

  // Capability words, in the record layouts of the driver interface.
  QList<int> hardwareIncrement;  // 5 words from offset 2 of the 12-byte record
  QList<int> batch;              // 3 words from offset 2 of the 8-byte record
  QList<int> drawMode;           // 2 words
  int fontFlags = 0;             // fonts record word 2
  QList<int> barcodes;           // 3 words
  QList<int> box;                // words and sets of the 32-byte record, in order
  QList<int> line;
  QList<int> ellipse;
  QList<int> inverse;            // 5 words
  QList<int> graphics;           // 2 words
  int clockFlags = 0;
  QStringList clockListA;
  QStringList clockListB;
  int generalFlags = 0;
  bool concatenateExport = false;
  bool backSides = false;        // prints the back of labels (general data, offset 12)
  bool requiresItems = true;     // false: the driver asks for nothing during a page
  QStringList generalNames;      // up to eight names of the general-information record
  QString familyName;            // printer family and language record text
  bool nameInDevMode = false;    // the DEVMODE names the driver in wide text, as media-layout drivers do

  QList<VirtualFormat> formats;
  QList<VirtualFont> fonts;
  QStringList barcodeTypes;      // for the log
  QList<VirtualParameter> parameters;
  QList<VirtualPrintParameter> printParameters;

  bool memoryCard = false;
  QList<int> memoryCardWidths;
  QList<int> memoryCardHeights;
  int memoryCardFlags = 0;
  int memoryCardSwitch1 = 0;
  int memoryCardSwitch2 = 0;
  QStringList memoryCardGraphics;
  QList<QSize> memoryCardSizes;  // dots, one per graphic (WxH); missing ones are 0 x 0

  QList<VirtualTagType> tagTypes;
  QList<VirtualFieldType> fieldTypes;
  QList<VirtualExportVariant> exportVariants;
  int maxFormName = 0;
  bool synchronousPrinting = false;
  QList<uint32_t> frontColors;   // COLORREF
  QList<uint32_t> backColors;

  // The version word of the DEVMODE tail.
  int versionWord() const { return family64 ? 500 + version : version; }
  const VirtualFont* font(const QString& face) const;
  const VirtualParameter* parameter(int id) const;
  // The printer's default DEVMODE: public part for its paper and resolution, and the private part
  // with the parameter values, the variable area (version 7 and later) and the signed tail.
  DevMode defaultDevMode() const;
  // Puts back a private part that is not one of this printer's, keeping the public fields.
  void repair(DevMode& devMode) const;
};
