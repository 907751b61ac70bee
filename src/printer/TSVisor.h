#pragma once
// The driver supervisor of a label: it recognises the maker's label-printer drivers by the signed
// tail of their DEVMODE private part, sends them the private PASSTHROUGH packets and reads and
// writes the driver parameters kept in that private part.
//
// Escapes go through the label's printer device context, whose driver answers them; a context
// without a driver of its own (an ordinary printer) does not support them. A packet's 16-bit length
// word cannot count a payload of 64 KB or more: such a packet carries 0xFFFF there and runs to the
// end of the escape call, whose size the driver bounds every read by (docs/printers.md).
//
// At printer binding the supervisor reads the driver's capability records (ReadCapabilities); for
// a printer that is not one of the maker's it holds the plain printer's defaults, so that callers
// read one model for both.

#include "core/TAxisData.h"
#include "platform/DevMode.h"
#include "platform/GdiTypes.h"
#include "platform/TColor.h"
#include "printer/MemoryCardRecords.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class TAxisData;
class TLabel;
struct TCutterSettings;
class TPrintDC;
class TVoraBasePrinter;
class TDC;
class TObject;
class TVar;

// What the font lookup found for a text's font on the label's printer.
struct TFontDimensions {
  bool bBitmap = false;        // sizes are steps, not scaled
  bool bResident = false;      // the font is resident in the printer
  int FontKind = 3;            // 1 size steps, 2 device font, 3 TrueType
  int Identifier = 0;          // the driver's resident-font identifier
  int Extra1 = 0;
  int Extra2 = 0;
  bool Extra3 = false;
  QByteArray PrinterFontName;  // the printer's own name, at most 32 characters
  int InternalLeading = 0;
  int FeatureFlags = 0;
  int Style1 = 0;
  int Style2 = 0;
};

// What may stand in for a font the printer lacks, when the preference "FontConversion" is on: the
// kind of font wanted (1 size steps, 2 device font, 3 TrueType) and, for size steps, the size in
// points to come nearest to.
struct TFontReplacement {
  int Kind = 3;
  int Size = 0;
};

#pragma pack(push, 1)
// The last 15 bytes of a maker's driver's DEVMODE private part.
struct vdmMagicData {
  int16_t Mode;
  int16_t Version;
  int16_t Reserved;
  char Signature[9];  // "VORALabel" or "VORALbl64", no terminating zero
};
#pragma pack(pop)
static_assert(sizeof(vdmMagicData) == 15);

// The driver's printer-clock record (command 14) with the two format lists it refers to (commands
// 15 and 16): list A holds the clock's time formats, list B its date formats, each entry a picture
// text of 16 characters, zero-padded. A printer without a clock reports flags 0 and no formats.
struct vdmPrnClock {
  static constexpr int kRecordSize = 16;
  static constexpr int kEntrySize = 16;
  // Flags: the printer has a clock; text around the clock (prefix, suffix, concatenated parts) is
  // printed with it; the clock can be printed in a barcode.
  static constexpr int kClockFlags = 0x01 | 0x02 | 0x08 | 0x10;
  static constexpr int kTextAroundFlags = 0x04 | 0x20;
  static constexpr int kBarcodeFlags = 0x08 | 0x10;

  int16_t Size = kRecordSize;
  int16_t Flags = 0;
  int16_t nTimeFormats = 0;
  int16_t nDateFormats = 0;
  std::vector<QByteArray> TimeFormats;
  std::vector<QByteArray> DateFormats;

  bool HasClock() const { return Flags & kClockFlags; }
  bool PrintsTextAround() const { return Flags & kTextAroundFlags; }
  bool PrintsInBarcode() const { return Flags & kBarcodeFlags; }
};

bool IsValidMagicData(const vdmMagicData* tail);
bool IsVoraDevMode(const DevMode* devMode);
// Writes the 16-bit value d bytes back from the end of a DEVMODE's private part; false, and the
// block unchanged, unless the whole word lies inside the private part (d comes from a driver).
bool SetPrivateWord(DevMode& devMode, int d, int value);
// Puts the mode word of a maker's DEVMODE to 3 (the driver's full set-up); false for another.
bool MarkVoraDevMode(DevMode& devMode);
// Writes the user-interface language into the variable area of a maker's private part; counts
// that would put the area outside the private part leave the block unchanged.
void WriteDevModeLanguage(DevMode& devMode, int languageId);

class TSVisor {
public:
  static constexpr int kEscapePassthrough = 19;
  static constexpr int kParameterCommand = 6127;
  static constexpr int kParameterRecordSize = 43;
  // Fields of the parameter record: the kind of its data (kParamValueList: value and text items
  // joined by "|"), the data's length, the current value, the value's place counted back from the
  // end of the DEVMODE, the unit text and the data.
  static constexpr int kParamKind = 4;
  static constexpr int kParamDataLength = 10;
  static constexpr int kParamValue = 12;
  static constexpr int kParamPosition = 16;
  static constexpr int kParamUnit = 18;
  static constexpr int kParamUnitSize = 24;
  static constexpr int kParamData = 42;
  static constexpr int kParamValueList = 1;
  static constexpr int kGeneralDataCommand = 6117;
  static constexpr int kGeneralDataSize = 74;
  static constexpr int kBarcodesCommand = 8;
  static constexpr int kBarcodesSize = 8;
  // The barcode record's counter feature word (offset 4): the driver counts barcodes itself; it
  // takes prompted values joined by a concatenation in barcodes.
  static constexpr int kBarcodeCounterWord = 4;
  static constexpr int kCountsBarcodes = 0x01;
  static constexpr int kConcatenatedPromptsInBarcodes = 0x02;
  // General-data flags: the driver prints prefix and suffix of printer-resident values, and
  // multi-line values in printer-resident elements; the printer clock can feed concatenated data.
  static constexpr int kPrintsPrefixSuffix = 0x20;
  static constexpr int kPrintsMultiLine = 0x80;
  static constexpr int kPrinterClockInConcatenate = 0x100;
  // Parameters whose DEVMODE offsets the supervisor keeps, in the order it keeps them.
  static constexpr std::array<int, 5> kKeptParameters = {306, 307, 219, 382, 304};

  TSVisor();

  // While the driver-communication log is on (the preferences give it a file, DriverLogFileName),
  // failed escapes are written to it and retried once.
  int SendEscape(TPrintDC& dc, int command, int length, void* payload, int* result, bool retry);
  int SendEscapeEx(TPrintDC& dc, TVoraBasePrinter& printer, int command, int length, void* payload,
                   int* result, bool retry);

  // Binds the supervisor to the printer and accepts or refuses its driver. useDriverFeatures is
  // false under the session switch "novora" or when the label's driver features are off;
  // languageId is the user-interface language written into the variable area.
  void PreparePrinter(TVoraBasePrinter* printer, bool useDriverFeatures = true, int languageId = 0);
  // Asks the bound driver for the DEVMODE offsets of the kept parameters (0 where it has none).
  void ReadParamOffsets(TPrintDC& dc);
  // A printer that is not one of the maker's keeps no offsets.
  void ClearParamOffsets() { paramOffsets_.fill(0); }
  // Reads the rotate orientation, the rotated layout and the null-layout index from the driver.
  void ReadLayoutParams(TPrintDC& dc);
  // Asks the bound driver for its printer-clock record and, from driver version 2 on, its two
  // format lists. A driver that does not answer leaves a record without clock.
  void ReadPrnClock(TPrintDC& dc);
  // A copy of the printer-clock record.
  vdmPrnClock GetPrnClock() const { return prnClock_; }
  // Asks the bound driver for its general data (command 6117); drivers below version 3 are not
  // asked and report 9999 copies at most. A printer that is not the maker's keeps zeros.
  void ReadGeneralData(TPrintDC& dc);
  // Asks the bound driver for its barcode record (command 8); a printer that is not the maker's
  // keeps the record it had.
  void ReadBarcodes(TPrintDC& dc);
  // A copy of the barcode record: [2] the barcode feature word, [4] the counter feature word.
  QByteArray GetBarcodes() const { return barcodes_; }
  // A copy of the general-data record and its flags word.
  QByteArray GetGeneralData() const { return generalData_; }
  int GetGeneralFlags() const;

  // Capability records (TSVisorRecords.cpp). ReadCapabilities asks the bound driver for its general
  // data, draw mode, graphics, box, line, ellipse, inverse and fonts records, its rotated layout and
  // parameter 497 (halftone); a plain printer gets the defaults. The getters hand out copies.
  static constexpr int kDrawModeSize = 6;
  static constexpr int kGraphicsSize = 6;
  static constexpr int kBoxSize = 32;
  static constexpr int kLineSize = 20;
  static constexpr int kEllipseSize = 24;
  static constexpr int kInverseSize = 12;
  // Draw mode 3: the whole label goes as one bitmap. The graphics word: 2 LZ-coded bitmaps are
  // taken, 3 full-colour graphics.
  static constexpr int kWholeLabelBitmap = 3;
  static constexpr int kCompressedBitmaps = 2;
  void ReadCapabilities(TPrintDC& dc);
  QByteArray GetDrawModeRecord() const { return drawMode_; }
  QByteArray GetGraphics() const { return graphics_; }
  QByteArray GetBox() const { return box_; }
  QByteArray GetLine() const { return line_; }
  QByteArray GetEllipse() const { return ellipse_; }
  QByteArray GetInverse() const { return inverse_; }
  // The draw mode word; whether elements of zero width or height print.
  int GetDrawMode() const;
  bool PrintsEmptyElements() const;
  // The driver takes full-colour graphics (graphics word 3); the graphics word.
  bool FullColorGraphics() const;
  int GetGraphicsMode() const;
  // Parameter 497 answered 0 to 2 at binding: bitmaps are stretched with halftone.
  bool IsHalftone() const { return halftone_; }
  // The driver turns its output itself (a rotated layout, parameter 304, above 0).
  bool TurnsOutput() const { return rotated_ > 0; }
  // The general data's fourth word: element numbers are the objects' IDs, not shifted per label.
  bool ElementNumbersAreIDs() const;

  // The driver accepts Concatenate functions in an exported label (general-data flag 0x100).
  bool IsConcatenateExportSuportedByDriver() const;
  // The printer may be sent a Concatenate as a printer variable: during an export to a form when
  // the driver accepts it; otherwise when the driver's general data says so and no export to the
  // keyboard terminal runs.
  bool IsConcatenateExportEnabled() const;
  // The evaluation levels of the label's variables and functions at the start of a print run
  // (docs/functions.md; label/SupervisorLevels.cpp); the highest level. Functions left at -1 are
  // not evaluated.
  int SetupVariableLevels(TLabel& label) const;

  // --- Printer-side counters (label/SupervisorIncrements.cpp) ----------------------------------
  // The driver's hardware-increment record (command 2): [2] support kind (0: the printer cannot
  // count), [4] largest step, [6] largest repeat count, [8] printer counters on one page, [10]
  // largest number of digits. A plain printer reports zeros.
  static constexpr int kHWIncrementCommand = 2;
  static constexpr int kHWIncrementSize = 12;
  static constexpr int kNoPrinterCounter = 1336;
  static constexpr int kTooManyLabelsOnPage = 1342;
  static constexpr int kElementRefusesCounter = 1347;
  static constexpr int kTooManyDigits = 1338;
  static constexpr int kJustifiedCounter = 1344;
  static constexpr int kFormatCannotCount = 1345;
  static constexpr int kStepTooLarge = 1340;
  static constexpr int kRepeatTooLarge = 1339;
  static constexpr int kCounterKindRefused = 15040;
  static constexpr int kPrefixSuffixRefused = 1346;
  static constexpr int kTooFewCounters = 1341;
  static constexpr int kCounterFallsBack = 1335;
  static constexpr int kRunStopped = 1531;
  QByteArray GetHWIncrement() const { return hwIncrement_; }
  // A zeroed record of size bytes that starts with its size word.
  static QByteArray SizedRecord(int size);
  // The 16-bit word at offset of a driver record (0 beyond its end).
  static int RecordWord(const QByteArray& record, int offset);
  // Whether the printer can count the object's variable itself; the first rule that fails decides
  // and, with report, leaves its reason in the error queue (a missing counter feature always).
  // With countCounters the printer counters of the page must suffice for extra more objects.
  bool CanHWIncrement(const TLabel& label, TObject& object, const TVar& var, bool report, bool countCounters,
                      int extra) const;
  // Decides object by object whether the printer counts (noChecks: only counts the variables'
  // uses per run). False when a counting variable falls back to the program; with stop, an element
  // whose features forbid the run ends the preparation (1531 queued).
  bool SetupHWIncrement(TLabel& label, bool noChecks, bool stop);

  // Asks a driver of version 3 or later for its memory card and the graphics stored on it.
  void ReadMemoryCards(TPrintDC& dc);
  TMCCapabilities GetMCGraphInfo() const { return mcCapabilities_; }
  int GetMCGraphCount() const { return static_cast<int>(mcGraphics_.size()); }
  // A copy of the i-th graphic's record; an empty record for an index out of range.
  TMCGraphicInfo GetMCGraphEnum(int index) const;
  // 1 with the record of the graphic of that name (compared without case), else 0.
  int GetMCInfo(const QByteArray& name, TMCGraphicInfo& out) const;
  // The card's magnification factors as the allowed sizes of the two axes, the unit of the
  // factors and the two option switches; nothing without a card.
  void GetMCGraphicsDimensions(TAxisData& widths, TAxisData& heights, int& unit, bool& option1,
                               bool& option2) const;

  TVoraBasePrinter* GetPrinter() const { return printer_; }
  bool IsVoraPrinter() const { return accepted_; }
  int GetVersion() const { return version_ > 500 ? version_ - 500 : version_; }
  bool IsNTDriver() const { return version_ > 500; }

  // The driver's whole description of parameter id: escape 6127 asked for the data length, then
  // again with room for the data. None when a query is not answered or the length cannot be held.
  std::optional<QByteArray> DescribeParameter(TPrintDC& dc, int id);
  long GetVDMParamValue(TPrintDC& dc, int id);
  long GetVDMParamValue(TPrintDC& dc, TVoraBasePrinter& printer, long id);
  void SetVDMParamValue(TVoraBasePrinter& printer, int id, long value);
  int GetParamOffset(TVoraBasePrinter& printer, long id);
  // Writes the rotated layout (parameter 304) where the driver keeps it; false when the DEVMODE is
  // not the maker's or the driver names no place inside its private part (nothing written).
  bool SetRotated(TVoraBasePrinter& printer, long value);
  long GetRotated() const { return rotated_; }
  long GetRotated(TPrintDC& dc, TVoraBasePrinter& printer) { return GetVDMParamValue(dc, printer, 304); }
  bool bNullLayout() const { return nullLayout_ != -1; }
  long GetNullLayout() const { return nullLayout_; }
  bool bNullLayout(TPrintDC& dc, TVoraBasePrinter& printer) { return GetVDMParamValue(dc, printer, 304) != -1; }
  long GetNullLayout(TPrintDC& dc, TVoraBasePrinter& printer) { return GetVDMParamValue(dc, printer, 291); }
  long GetRotateOrient() const { return rotateOrient_; }
  bool ParamOffsetsInitialized() const { return paramOffsets_[0] != -1; }
  int KeptParamOffset(int id) const;

  // --- Printer change (TSVisorBinding.cpp) -----------------------------------------------------
  static constexpr int kExportQueryCommand = 6134;
  static constexpr int kExportQuerySize = 644;
  // Export query: the number of variants (at most 8), their 64-character names and flag bytes.
  static constexpr int kExportVariantCount = 66;
  static constexpr int kExportVariantNames = 68;
  static constexpr int kExportVariantNameSize = 64;
  static constexpr int kExportVariantFlags = 582;
  static constexpr int kMaxExportVariants = 8;
  static constexpr int kStoreRecallVariant = 0x01;
  // Refills every record for the printer, after PreparePrinter ran for it: the maker's drivers are
  // asked, a plain printer gets the defaults (a new supervisor's records, its copies from the
  // spooler). A null printer only clears the accepted flag. With a null dc a context of the
  // printer's set-up is made for the queries. The label's settings are given when the label takes
  // part: a label that read no batch/cutter record then takes its cutter from a maker's driver.
  void ChangePrinter(TVoraBasePrinter* printer, TPrintDC* dc, TCutterSettings* labelSettings = nullptr);
  // A copy of the driver's export query (zero beyond its size word when the driver has none).
  QByteArray GetExportQuery() const { return exportQuery_; }
  // The export query's variant count, held to the room of the record.
  int GetExportVariantCount() const;
  // Some export variant is a store/recall variant.
  bool IsStoreRecallSupported() const;
  // The export variant i (below the variant count) stores and recalls labels.
  bool IsStoreRecallVariant(int i) const;
  // The name of export variant i, up to its first zero; empty past the variant count.
  QByteArray GetExportVariantName(int i) const;

  // --- Print parameters, batch, synchronous printing and palettes (TSVisorPrintParams.cpp) --------
  // The driver's print parameters (command 6132, 26-byte records): [2] name, [18] repeat flag,
  // [20] parameter ID, [22] value, [24] separate-last flag. A driver that lists none but reports
  // batches (command 3: [2] supported, [4] labels per batch, [6] separate-last flag) gets one cut
  // parameter made from its batch record.
  static constexpr int kPrintParamsCommand = 6132;
  static constexpr int kPrintParamSize = 26;
  static constexpr int kBatchCommand = 3;
  static constexpr int kBatchSize = 8;
  static constexpr int kCutParameter = 306;
  static constexpr int kBatchParameterName = 9065;
  static constexpr int kGeneralInfoCommand = 6100;
  static constexpr int kGeneralInfoSize = 2322;
  static constexpr int kFamilyCommand = 6123;
  static constexpr int kFamilySize = 76;
  static constexpr int kSynchPrintCommand = 6133;
  static constexpr int kSynchPrintSize = 28;
  static constexpr int kPaletteCommand = 6135;
  int GetPrintParamsCount() const { return static_cast<int>(printParams_.size()); }
  // A copy of print parameter i; an empty record past the count.
  QByteArray GetPrintParams(int index) const;
  // The first print parameter of that ID, or null.
  const QByteArray* FindPrintParam(int id) const;
  QByteArray GetBatchRecord() const { return batch_; }
  QByteArray GetGeneralInfo() const { return generalInfo_; }
  QByteArray GetFamilyRecord() const { return family_; }
  QByteArray GetSynchPrintRecord() const { return synchPrint_; }
  // The printer can print a label synchronously, one label at a time ([24] of 6133 above 0).
  bool IsSynchPrintSupported() const;
  // The general data says the printer has colour palettes.
  bool HasColorPalettes() const;
  int GetNumOfSupportedColors(bool back) const { return static_cast<int>((back ? backColors_ : frontColors_).size()); }
  const std::vector<TColor>& GetSupportedColors(bool back) const { return back ? backColors_ : frontColors_; }
  // Appends the names of the store/recall export variants to list, each quoted for a comma list and
  // separated by ","; the number of variants of the record, listed or not.
  int GetExportVariantsList(QString& list) const;
  // The same names of an export query record. Its room holds kMaxExportVariants names: a larger
  // count from the driver reads no further.
  static QString StoreVariantNames(QByteArray exportQuery);
  // Asks the driver of dc for its export query (a zeroed record with its size); none when it does
  // not answer.
  std::optional<QByteArray> AskExportQuery(TPrintDC& dc);
  // The colours the driver of dc prints on a side (0 front, 1 back), asked anew: their number (a
  // negative answer counting as none, at most kMaxPaletteColors) and the colours themselves.
  static constexpr int kMaxPaletteColors = 4096;
  int AskPaletteCount(TPrintDC& dc, int side);
  std::vector<TColor> AskPalette(TPrintDC& dc, int side);

  // --- Printer-resident fonts (TSVisorFonts.cpp) ------------------------------------------------
  static constexpr int kFontsCommand = 6;
  static constexpr int kFontsRecordSize = 6;
  static constexpr int kFontQueryCommand = 7;
  // Asks the bound driver for its fonts record; a printer that is not the maker's keeps it.
  void ReadFonts(TPrintDC& dc);
  QByteArray GetFonts() const { return fonts_; }
  // The text feature flags of the fonts record (word 2).
  uint16_t GetFontCaps() const;
  // Finds the font on the label's printer: changes font (face, weight, italic, underline, character
  // set) where the printer offers another, fills both size lists and out. A font the printer lacks
  // takes a replacement of the printer's when one is given and "FontConversion" is on; else it
  // becomes the label's default font "Arial". bBitmap and bResident of out seed the lookup.
  void GetFontDimensions(TLabel& label, LOGFONT& font, TAxisData& widths, TAxisData& heights, TFontDimensions& out,
                         const TFontReplacement* replacement = nullptr);
  // The driver's answer to the font query of a face for font lists: held is false when the top bit
  // of its status word is set (the printer does not hold the face); raster is, from interface
  // version 5 on, 1 when the answer's word at 74 is 0 (a raster font) and 0 otherwise, -1 before
  // version 5 or without an answer.
  struct ListedFont {
    bool held = true;
    int raster = -1;
  };
  ListedFont QueryListedFont(TPrintDC& dc, const QString& face);

  // --- Driver formats (TSVisorBinding.cpp) ------------------------------------------------------
  // The driver's data format records (command 5, 52-byte records), asked at printer binding, at
  // most as many as the driver range of format IDs (1000 to 1999) holds. Taken once by the label,
  // which makes the formats of them; a plain printer has none.
  static constexpr int kFormatsCommand = 5;
  static constexpr int kFormatRecordSize = 52;
  static constexpr int kMaxDriverFormats = 1000;
  void ReadDriverFormats(TPrintDC& dc);
  std::vector<QByteArray> TakeDriverFormats() { return std::move(driverFormats_); }

  // --- RFID capabilities (TSVisorRFID.cpp) -------------------------------------------------------
  // The driver's RFID tag types (command 6125, 166-byte records) and RFID field types (command
  // 6141, 314-byte records), asked by index at printer binding; a plain printer reports none.
  static constexpr int kRFIDTagCommand = 6125;
  static constexpr int kRFIDTagSize = 166;
  static constexpr int kRFIDFieldCommand = 6141;
  static constexpr int kRFIDFieldSize = 314;
  // Tag-type flags of a tag type without a data-field list: its unique ID, its data can be read.
  static constexpr int kReadsUniqueID = 0x0004;
  static constexpr int kReadsData = 0x0010;
  void ReadRFIDLists(TPrintDC& dc);
  void ClearRFIDLists();
  int GetRFIDTagTypeCount() const { return static_cast<int>(rfidTags_.size()); }
  // The record of the tag type with that ID (compared as a signed 16-bit number), or null.
  const QByteArray* GetRFIDinfo(int id) const;
  // The bits of the driver's field types that belong to the tag type (bit AND set = bit), in list
  // order; none for a tag type without a data-field list or one not reported.
  std::vector<uint32_t> GetRFIDFieldTypesForTag(int id) const;
  // Data fields of the tag type: 0 not reported, 1 without a data-field list, else its field types.
  int GetNumOfRFIDFieldTypesForTag(int id) const;
  bool IsUniqueIDSupported(int id) const;
  bool IsDataReadSupported(int id) const;
  bool IsReadSupportAvailable(int id) const;
  // The record of the field type with that bit, or null.
  const QByteArray* GetRFIDFieldType(uint32_t fieldType) const;
  // How a field of the tag type can be read (bit 1, bit 2: a read covers a byte range inside the
  // field); 0 when the tag type or field is not reported. For a tag type without a data-field list
  // field 1 is the unique ID and field 2 the data.
  int GetReadSupportForField(int id, uint32_t field) const;
  // The bytes of a field type (its blocks times their size); 0 when not reported.
  int GetRFIDFieldTypeBytes(uint32_t fieldType) const;

private:
  struct FontEnum;
  // Sends the font query for the record's face and fills the record; -1 when the driver rejects it.
  int GetFontInfo(TDC& dc, int fontType, FontEnum& e);
  bool EnumAllFonts(TDC& dc, const LOGFONT& face, const TEXTMETRIC& tm, int fontType, FontEnum& e);
  // Searches the printer's font families for a face that can stand in for font, in up to four
  // sweeps of loosening rules; a face found goes into font and e. False when none was.
  bool FindReplacementFont(TLabel& label, TDC& dc, LOGFONT& font, const TFontReplacement& wanted, FontEnum& e);
  struct Replacement;
  // Judges one face of a sweep; a face taken goes into found.
  void EnumerateFonts(TLabel& label, TDC& dc, const LOGFONT& face, const TEXTMETRIC& tm, int fontType, int sweep,
                      Replacement& found);

  int SendEscapeWith(TPrintDC& dc, bool extEscape, int command, int length, void* payload, int* result,
                     bool retry);
  int ModeWord() const { return GetVersion() < 3 ? 1 : 3; }
  void ResetShapeRecords(int support);
  void TakePlainRecords();
  // The plain printer's copies (the spooler's DC_COPIES, 9999 when it has no answer) and the empty
  // records of the queries a plain printer does not answer.
  void TakePlainDriverRecords(TVoraBasePrinter& printer);
  void TakeCutterFromPrinter(TPrintDC& dc, TCutterSettings& settings);
  void ReadPrintParams(TPrintDC& dc);
  void ReadDriverInfo(TPrintDC& dc);
  void ReadPalettes(TPrintDC& dc);

  TVoraBasePrinter* printer_ = nullptr;
  bool accepted_ = false;
  int version_ = 0;
  std::array<int, 5> paramOffsets_ = {-1, -1, -1, -1, -1};
  long rotated_ = 0;
  long nullLayout_ = -1;
  long rotateOrient_ = 0;
  vdmPrnClock prnClock_;
  QByteArray generalData_ = QByteArray(kGeneralDataSize, '\0');
  QByteArray drawMode_ = QByteArray(kDrawModeSize, '\0');
  QByteArray graphics_ = QByteArray(kGraphicsSize, '\0');
  QByteArray box_ = QByteArray(kBoxSize, '\0');
  QByteArray line_ = QByteArray(kLineSize, '\0');
  QByteArray ellipse_ = QByteArray(kEllipseSize, '\0');
  QByteArray inverse_ = QByteArray(kInverseSize, '\0');
  bool halftone_ = false;
  QByteArray fonts_ = QByteArray(kFontsRecordSize, '\0');
  TMCCapabilities mcCapabilities_;
  std::vector<TMCGraphicInfo> mcGraphics_;
  QByteArray barcodes_ = QByteArray(kBarcodesSize, '\0');
  QByteArray exportQuery_ = QByteArray(kExportQuerySize, '\0');
  QByteArray hwIncrement_ = QByteArray(kHWIncrementSize, '\0');
  std::vector<QByteArray> driverFormats_;
  std::vector<QByteArray> printParams_;
  QByteArray batch_ = QByteArray(kBatchSize, '\0');
  QByteArray generalInfo_ = QByteArray(kGeneralInfoSize, '\0');
  QByteArray family_ = QByteArray(kFamilySize, '\0');
  QByteArray synchPrint_ = QByteArray(kSynchPrintSize, '\0');
  std::vector<TColor> frontColors_;
  std::vector<TColor> backColors_;
  // --- RFID capabilities (TSVisorRFID.cpp) ---
  bool AnyFieldTypeReads(const QByteArray& tag) const;
  std::vector<QByteArray> rfidTags_;
  std::vector<QByteArray> rfidFields_;
};
