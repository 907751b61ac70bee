#pragma once
// TText: the text object of a label (kind 301) and the base of the paragraph, curved and rich texts.
// It holds the value, the font in two forms (the one the user chose and the one the printer offers),
// spacing, width scaling, the contents mask, the display switches and a table of up to 100 laid-out
// lines. Sizes are tenths of a point, which are dots at 720 dpi; the layout is made on the label's
// printer with the printer's own metrics and the screen drawing scales it.
//
// Files: TText.cpp (model, values, copies), TextRecord.cpp (record and defaults), TextLayout.cpp
// (lines and layout), TextSizes.cpp (font lookup and size steps), TextDrawing.cpp (Show),
// TextPrinting.cpp (printer-resident output).

#include "objects/TObject.h"
#include "platform/GdiTypes.h"

#include <QMimeData>
#include <QString>

#include <array>
#include <functional>
#include <vector>

class TBitmap;
class TMemoryDC;
class TPrintDC;
class TVar;
struct TFCInfo;

class TText : public TObject {
public:
  static constexpr int kMaxLines = 100;
  // The side of a new paragraph, rich text or curved text, in label units.
  static constexpr int32_t kNewBoxSide = 2000;
  // FontKind: a printer-resident font with size steps, another non-TrueType font, a TrueType font.
  static constexpr int kSteppedFont = 1;
  static constexpr int kDeviceFont = 2;
  static constexpr int kTrueTypeFont = 3;
  // FontFlags: the printer font takes UTF-16 text.
  static constexpr uint16_t kUnicodeFont = 0x1000;
  // FontCaps: the printer counts the text itself; a printer variable may feed a concatenation.
  static constexpr uint16_t kCapsCounts = 0x0001;
  static constexpr uint16_t kCapsConcatenate = 0x0002;
  // Message ids.
  static constexpr int kFontSizeMissing = 10008;
  static constexpr int kValueRefused = 15018;
  static constexpr int kNotExportable = 1254;
  static constexpr int kCannotCount = 1337;
  static constexpr int kPrinterClockWithoutPrinterFont = 15021;
  // A value holds a character the printer's font cannot print.
  static constexpr int kUnprintableCharacter = 15048;
  // The largest point size (tenths of a point) and scale (percent) a text keeps, in its record, its
  // layout and its puts: beyond them the layout's sums overflow.
  static constexpr int kLargestPointSize = 100'000;
  static constexpr int kLargestScale = 100'000;
  static constexpr bool IsPointSize(long size) { return size >= -kLargestPointSize && size <= kLargestPointSize; }
  static constexpr bool IsScale(long scale) { return scale >= -kLargestScale && scale <= kLargestScale; }
  // The ID of the temporary text of a print run: always laid out.
  static constexpr int kPrintTimeTextID = 32700;

  TText(TLabel* label, int id);
  TText(TLabel* label, int id, int32_t x, int32_t y);
  TText(const TText& other);
  ~TText() override;

  TObject* Clone() const override { return new TText(*this); }

  // --- Values (TText.cpp) ----------------------------------------------------------------------
  // Takes the value and lays the object out; 1 when taken (or already shown), 0 when the format
  // refused it (Contents unchanged; in a run error 15018 queued for the run's report). stamp < 0:
  // not from a print run.
  bool SetCurrentValue(const TVoraContents& value, int stamp, int page) override;
  // Contents = n filler characters the format accepts.
  void SetDefaultValue(int length) override;
  void SaveVarData() override;
  void RestoreVarData() override;
  // The narrow contents as plain text; true.
  bool ToClipboard(QMimeData& data) const;
  QString GetInfoString() override;
  bool IsClicked(const TLPoint& point) override;
  // 0, or a message id why the text cannot go into a label stored in the printer.
  int CanBeExported(int exportKind) override;
  bool IsInternal() const override { return bPrinterFont; }
  bool IsCompatibleWith(TVar* var, bool checkValue) override;
  void MaxCutOnlyShow(TDC& dc, const TLRect& area) override;
  AutoObjectPtr GetUnknown() override;

  // --- Record and defaults (TextRecord.cpp) ----------------------------------------------------
  void Save(TIO& io, bool defaults) override;
  void Load(TIO& io, bool defaults, bool keepNames) override;
  QString GetSettingsFile() const override;
  MemoryHandle GetSettingsHandle(bool create) override;
  void LoadDefaults() override;
  // The label is bound to a printer that is no label printer: its texts take the office defaults.
  bool OnOfficePrinter() const;

  // --- Layout (TextLayout.cpp) -----------------------------------------------------------------
  // Rebuilds DisplayContents and the line table from Contents.
  void SetLines();
  // Lays the text out on the label's printer. Throws TXOwl(10008) for a size step the font lacks.
  void Update() override;
  // The rectangle of one printed line of a printer-resident text (parts count the non-empty lines).
  TLRect GetPrintRect(int part) override;

  // --- Font lookup and size steps (TextSizes.cpp) ----------------------------------------------
  void GetLimits() override;
  // false: maps the point sizes onto the printer font's steps; true: takes them back after a resize.
  virtual void SetupSizes(bool fromSteps);
  // One size bigger or smaller.
  void Scale(bool up) override;
  void SavePosition() override;
  void ResizeBy(const TLSize& offset) override;
  void Rotate(const TLRect& area) override;
  void ChangePrinter() override;

  // --- Drawing (TextDrawing.cpp) ---------------------------------------------------------------
  void Show(TDC& dc, const TLRect& area) override;

  // --- Printer-resident output (TextPrinting.cpp) ----------------------------------------------
  int GetPrintKind() override;
  // One part per non-empty line for a printer font on a driver that takes the text escape; one
  // for everything else.
  int GetPrintParts(TDC* dc) override;
  // Sends the part's line in the text escape, or the text as a bitmap when the printer does not
  // have its font; drivers before the text escape get the text drawn.
  int Print(TVoraPrintDC& dc, const TRect& area, int part) override;
  int CanHWIncrement(bool report) override;
  // The payload of the text escape for one part, for the driver's interface version.
  virtual QByteArray TextEscapePayload(int part, int driverVersion);

  // --- Automation properties (IText) -----------------------------------------------------------
  QString Get_Contents() const { return Contents.GetWide(); }
  QString Get_FontName() const { return LogFont.FaceName(); }
  // False, nothing changed, for a face that exists nowhere: neither the label's printer nor this
  // computer has it, and it is not the default font every lookup falls back to.
  bool Set_FontName(const QString& face);
  // The font's style bytes as they were put: any non-zero byte sets the style.
  int Get_IsItalic() const { return LogFont.lfItalic; }
  void Set_IsItalic(long value);
  bool Get_IsBold() const { return LogFont.lfWeight > 400; }
  void Set_IsBold(bool on);
  bool Get_IsInverse() const { return bInverse; }
  void Set_IsInverse(bool on);
  bool Get_IsMirror() const { return bMirror; }
  void Set_IsMirror(bool on);
  long Get_PtSizeX() const { return PtSizeX; }
  // The size puts refuse, changing nothing, a value beyond what the record keeps: false.
  bool Set_PtSizeX(long size);
  long Get_PtSizeY() const { return PtSizeY; }
  bool Set_PtSizeY(long size);
  long Get_SpacingX() const { return SpacingX; }
  // False, nothing changed, for a spacing outside the font's range, which the font's lookup would
  // bring within it when the label is opened again.
  bool Set_SpacingX(long spacing);
  long Get_SpacingY() const { return SpacingY; }
  void Set_SpacingY(long spacing);
  // 0 taken, -1 refused.
  long SetContents(const QString& value);
  bool Get_IsRTL() const;
  void Set_IsRTL(bool on);
  bool Get_IsStacked() const { return bStackedText; }
  void Set_IsStacked(bool on);
  long Get_ScaleFactor() const { return ScaleFactor; }
  bool Set_ScaleFactor(long factor);
  QString Get_ContentsMask() const { return ContentsMask; }
  void Set_ContentsMask(const QString& mask);
  long Get_CharSet() const { return LogFont.lfCharSet; }
  void Set_CharSet(long charSet);
  int Get_IsUnderlined() const { return LogFont.lfUnderline; }
  void Set_IsUnderlined(long value);
  int Get_IsStrikeOut() const { return LogFont.lfStrikeOut; }
  void Set_IsStrikeOut(long value);
  QString Get_MaskCharacter() const { return QString(QChar::fromLatin1(MaskCharacter)); }
  void Set_MaskCharacter(const QString& character);
  long Get_Justification() const { return Justification; }
  // Refuses (false) a code outside 0 (none) to 3 (right).
  bool Set_Justification(long justification);
  long Get_NumberOfLines() const { return NumberOfLines; }
  // Best fit and its size bounds: paragraphs answer them; a plain text answers false and 0 and
  // ignores puts. A bound beyond the largest point size is refused (false) and changes nothing.
  virtual bool Get_BestFit() const { return false; }
  virtual void Set_BestFit(bool /*on*/) {}
  virtual long Get_MinSizeX() const { return 0; }
  virtual bool Set_MinSizeX(long /*size*/) { return true; }
  virtual long Get_MinSizeY() const { return 0; }
  virtual bool Set_MinSizeY(long /*size*/) { return true; }
  virtual long Get_MaxSizeX() const { return 0; }
  virtual bool Set_MaxSizeX(long /*size*/) { return true; }
  virtual long Get_MaxSizeY() const { return 0; }
  virtual bool Set_MaxSizeY(long /*size*/) { return true; }

  // --- Line table ------------------------------------------------------------------------------
  QByteArray LineText(int line) const;
  QString LineTextW(int line) const;
  // The line's text in the width of Contents.
  TVoraContents LineContents(int line) const;
  int NonEmptyLineIndex(int part) const;

  // --- In-place editing (TextLayout.cpp) -------------------------------------------------------
  // A line of the layout as the in-place editor finds it in Contents: its first character and the
  // characters (narrow: bytes) it shows; what lies between its end and the next line's start is the
  // break the editor deletes to join them. A text's lines are Contents cut at each CR LF, lone CR
  // and lone LF (every character its own line when stacked), at most kMaxLines of them.
  struct EditLine {
    int start = 0;
    int length = 0;
  };
  virtual std::vector<EditLine> GetEditLines() const;

  // --- Fields ----------------------------------------------------------------------------------
  TVoraContents Contents;
  TVoraContents DisplayContents;
  TVoraContents SavedContents;
  long SpacingX = 0;
  long SpacingY = 0;
  int MinSpacing = 0;
  int MaxSpacing = 0;
  bool bSpacingScales = false;
  int PtSizeX = 0;
  int PtSizeY = 100;
  int FontStepGap = 0;
  TLSize TextSize;
  TLSize SavedTextSize;
  TLSize ExtraSize;
  TLSize SavedExtraSize;
  QString ScreenFaceName;
  uint16_t FontFlags = 0;
  LOGFONT LogFont;
  bool bInverse = false;
  bool bMirror = false;
  bool bRTL = false;
  bool bPrinterFont = false;
  bool bStackedText = false;
  int FontKind = kTrueTypeFont;
  int Justification = 0;
  int ScaleFactor = 100;
  bool bRecalcScale = true;
  bool bApplyScale = false;
  int NumberOfLines = 0;
  std::array<int, kMaxLines> LineChars{};
  std::array<int, kMaxLines> LineWidth{};
  std::array<int, kMaxLines> LineIndent{};
  std::array<int, kMaxLines> LineSpaces{};
  std::array<std::vector<int>, kMaxLines> LineAdvances;
  int LineHeight = 0;
  int RotationOffset = 0;
  bool bVarDataSaved = false;
  QString ContentsMask;
  char MaskCharacter = '*';
  LOGFONT ChosenLogFont;
  int ChosenFontKind = kTrueTypeFont;
  bool bChosenFontTaken = false;
  int ChosenSize = 0;
  bool bSizingFont = false;
  bool bNarrowContentsLoaded = false;

protected:
  void takeContents(const TVoraContents& value) override { Contents = value; }
  // The one rule of the kinds that refuse a value their new layout cannot hold (paragraph, curved
  // text, rich text): a refused value changes nothing. Sets the value as the text does; when
  // refused() then says the layout cannot stand, queues error with detail, gives back the contents,
  // what their layout set, the page values, the status and its text (restoreOwn gives back the
  // kind's own layout state), lays the object out again and answers false.
  bool setValueUnlessRefused(const TVoraContents& value, int stamp, int page, const std::function<bool()>& refused,
                             int error, const TVoraContents& detail, const std::function<void()>& restoreOwn = {});
  // Records what draw puts on a context compatible with dc as a path and draws that outline on dc
  // with the pen; nothing when the path cannot be read.
  void drawRecordedOutline(TDC& dc, const TPen& pen, const std::function<void(TDC&)>& draw);

  // Hooks of the kinds built on the text. The index of the printer font's current width and height
  // step.
  virtual int widthStepIndex() const { return ResizeData.StepsX.nCurrent; }
  virtual int heightStepIndex() const { return ResizeData.StepsY.nCurrent; }
  // The object turns by quarters whatever its font (else a TrueType font turns by degrees).
  virtual bool turnsByQuarters() const { return FontKind != kTrueTypeFont; }
  // The text is drawn while the object is moved or sized (else only its decorations).
  virtual bool showsTextWhileMoving() const { return false; }
  // The printer-element mark belongs on the object.
  virtual bool marksPrinterElement() const { return bPrinterFont || FontKind != kTrueTypeFont; }
  // Where the first line of a drawing starts and how far each line steps, in label units.
  struct LineSteps {
    double x = 0;
    double y = 0;
    double stepX = 0;
    double stepY = 0;
  };
  // What drawing the lines changes on its target, to be given back.
  struct TargetState {
    TColor text;
    int mode = 0;
    unsigned align = 0;
  };
  // Sets the text colour, a transparent background and the alignment of the lines on target.
  TargetState prepareTarget(TDC& target, TColor color) const;
  static void restoreTarget(TDC& target, const TargetState& state);
  // Draws the laid-out lines on target (Show has selected the font).
  virtual void drawLines(TDC& target, bool picture, bool printerResolution,
                         const std::function<TPoint(double, double)>& toDevice);
  // Where a line starts in DisplayContents, in narrow bytes or wide characters.
  void SetLineStart(int line, int start, bool wide) { (wide ? LineStartW : LineStart)[line] = start; }

  // One measuring sweep at angle a (TextLayout.cpp): the width table of a new cache entry, then
  // per line the advances (unless rotated), the width with spacing and overhangs, and the indent.
  struct Sweep {
    int maxLineWidth = 0;
    int maxLineHeight = 0;
    std::array<int, kMaxLines> lineMax{};
  };
  void measuringSweep(TDC& dc, TFCInfo& entry, bool newEntry, int angle, bool rotated, Sweep& sweep);
  // The line as the printer prints it: a printer font without Unicode takes it in its code page,
  // where every character the code page lacks becomes "?".
  QString printedLine(const QString& line) const;
  // The first character of the value that the printer's font would print as "?": the text goes to
  // the printer in the code page of the font's character set (unless the font takes UTF-16); empty
  // when the printer prints every one, or draws the text itself.
  QString unprintableCharacter(const TVoraContents& value) const;
  // The index of the step nearest to target among the first last + 1 (TextSizes.cpp).
  int stepIndexNearest(const TAxisData& axis, int target, int last) const;
  // Point sizes of a font without steps: limits, natural width, scale (TextLayout.cpp).
  void fitFontSizes(TDC& dc);
  // The payload of the text escape for the text t (TextPrinting.cpp); a paragraph never sends the
  // inverse and mirror flags and shows no form-export line count.
  QByteArray textEscape(const TVoraContents& t, int version, bool paragraph);
  // Right-to-left runs of text turned into display order with the printer font (the printer does not
  // reorder); text itself when the placement fails.
  QString displayOrder(const QString& text) const;
  // The font of the device in use (TextDrawing.cpp).
  LOGFONT deviceFont(bool printerResolution) const;
  // The printer-element mark of a text in a printer's own font, and its frame, on the design view.
  void drawPrinterElementMark(TDC& dc, bool printerResolution);

private:
  void initDefaults();
  // Where each line starts in DisplayContents (narrow bytes and wide characters).
  std::array<int, kMaxLines> LineStart{};
  std::array<int, kMaxLines> LineStartW{};
  // The layout kept by SaveVarData.
  std::array<int, kMaxLines> SavedLineChars{};
  std::array<int, kMaxLines> SavedLineWidth{};
  std::array<int, kMaxLines> SavedLineIndent{};
  std::array<std::vector<int>, kMaxLines> SavedLineAdvances;

  // Record helpers (TextRecord.cpp).
  void saveFont(TIO& io, const LOGFONT& font, bool asLongs, bool defaults) const;
  void loadFont(TIO& io, LOGFONT& font, bool asLongs, bool defaults);
  void loadSubStreams(TIO& io, bool defaults);

  // Layout helpers (TextLayout.cpp).
  void lineSweep(const QByteArray& narrow);
  void lineSweep(const QString& wide);
  bool printShortcut() const;
  void rescaleAfterResize(TDC& dc, int natural);
  int naturalWidth(TDC& dc, int ptSizeY) const;
  void measure(TDC& dc, TFCInfo& entry, bool newEntry);
  void setSnapSizes(const TLSize& box, int quarters);
  // The turn in degrees / tenths of a degree; Rotation is taken within one turn, as a stored
  // rotation may be any number.
  int angleDegrees() const { return FontKind == kTrueTypeFont ? Rotation % 360 : Rotation % 4 * 90; }
  int escapement() const { return turnsByQuarters() ? Rotation % 4 * 900 : Rotation % 360 * 10; }

  // Size helpers (TextSizes.cpp).
  void convertNarrowContents();
  void adaptVariable();
  void applyRotationMode();

  // Drawing helpers (TextDrawing.cpp).
  void transferPicture(TDC& dc, TMemoryDC& memory, const TBitmap& bitmap, const TRect& device, bool printerResolution);
  void drawEditFrame(TDC& dc);

  // Automation setter: undo, change, layout, repaint.
  template <class Change>
  void setAndLayout(Change change, bool recordUndo = true, bool firstInvalidate = true);
  // A face the label's printer or this computer has, or the default font.
  bool fontFaceExists(const QString& face) const;
  // A character spacing within the range the font's lookup keeps (GetLimits).
  bool spacingFits(long spacing) const;
};
