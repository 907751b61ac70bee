#pragma once
// TParagraph: the word-wrapped text box of a label (kind 309). It keeps everything of the text object
// and adds a box whose width the text is broken to, full justification (Justification 0), vertical
// alignment of the text block by the anchor point, a box height that may follow the text, and best
// fit, which changes the font size or the width scale until the text fills the box. A layout that
// cannot place the whole text sets bDoesNotFit; a fixed paragraph (or any paragraph during a print
// run) then turns invalid with message 15025, and SetCurrentValue refuses a value that leaves it so,
// keeping the contents and layout it had.
//
// Lines come from the word wrap: at most 99, each ending at a gap, a line break (CR LF, a lone CR or
// a lone LF) or the end of the text; the gap that ends a line belongs to neither line. The last line
// and every line ended by a break are never stretched.
//
// Files: TParagraph.cpp (model, record, defaults), ParagraphLayout.cpp (word wrap and measuring),
// ParagraphBestFit.cpp (best fit and size steps), ParagraphDrawing.cpp (Show),
// ParagraphPrinting.cpp (print parts and the text escape per line or word).

#include "text/TText.h"

#include <QStringView>

#include <optional>

class TParagraph : public TText {
public:
  static constexpr int kDoesNotFit = 15025;
  // The word wrap lays out at most this many lines.
  static constexpr int kMaxWrappedLines = kMaxLines - 1;

  TParagraph(TLabel* label, int id);
  TParagraph(TLabel* label, int id, int32_t x, int32_t y);
  TParagraph(const TParagraph& other);
  ~TParagraph() override;

  TObject* Clone() const override { return new TParagraph(*this); }

  // --- Model (TParagraph.cpp) ------------------------------------------------------------------
  QString GetInfoString() override;
  bool IsInternal() const override { return bPrinterFont; }
  void ResizeBy(const TLSize& offset) override;
  void GetLimits() override;
  bool IsInvalid() override;
  void RestoreVarData() override;
  // The text object's check and layout; a value the box cannot hold is refused (error 15025
  // queued) and the paragraph keeps its old contents and layout.
  bool SetCurrentValue(const TVoraContents& value, int stamp, int page) override;
  void CreateObjectBitmap(TDC* dc, const TRect& area, bool forPrint, bool brighten) override;
  AutoObjectPtr GetUnknown() override;

  // --- Record and defaults (TParagraph.cpp) ----------------------------------------------------
  void Save(TIO& io, bool defaults) override;
  void Load(TIO& io, bool defaults, bool keepNames) override;
  QString GetSettingsFile() const override;
  MemoryHandle GetSettingsHandle(bool create) override;

  // --- Layout (ParagraphLayout.cpp) ------------------------------------------------------------
  // Lays the paragraph out (best fit when asked) and reports a text that does not fit. Throws
  // TXOwl(10008) for a size step the font lacks.
  void Update() override;
  // One layout run at the current font size.
  void UpdateOne();
  // The character is one of the preference "Additional Text delimiters".
  static bool AdditionalStringDelimiters(char16_t c);
  // A character the wrap may break at: white space (narrow text: of the C library, wide text:
  // Niswspace) or an additional delimiter.
  static bool IsBreakCharacter(char16_t c, bool wide);

  // --- Best fit and size steps (ParagraphBestFit.cpp) ------------------------------------------
  void UpdateBestFitFontSize();
  void UpdateBestFitScale();
  void SetupSizes(bool fromSteps) override;

  // --- Drawing and printing (ParagraphDrawing.cpp, ParagraphPrinting.cpp) ----------------------
  void Show(TDC& dc, const TLRect& area) override;
  int GetPrintKind() override { return bPrinterFont ? KindText : KindPicture; }
  // Per line of a printer-resident font, and per word of a justified line.
  int GetPrintParts(TDC* dc) override;
  TLRect GetPrintRect(int part) override;
  // Print is the text's: the part's text goes in the text escape, other fonts as a picture.
  QByteArray TextEscapePayload(int part, int driverVersion) override;
  int CanHWIncrement(bool /*report*/) override { return 0; }
  // The part's text: a whole line, or one word of a justified line; empty past the last part.
  TVoraContents PartText(int part) const;

  // --- Automation ------------------------------------------------------------------------------
  bool Get_BestFit() const override { return bBestFit; }
  void Set_BestFit(bool on) override;
  long Get_MinSizeX() const override { return MinSizeX; }
  bool Set_MinSizeX(long size) override;
  long Get_MinSizeY() const override { return MinSizeY; }
  bool Set_MinSizeY(long size) override;
  long Get_MaxSizeX() const override { return MaxSizeX; }
  bool Set_MaxSizeX(long size) override;
  long Get_MaxSizeY() const override { return MaxSizeY; }
  bool Set_MaxSizeY(long size) override;

  // --- Fields ----------------------------------------------------------------------------------
  bool bBestFit = false;
  bool bSameFitSize = false;
  long MinSizeX = 0;
  long MinSizeY = 40;
  long MaxSizeX = 0;
  long MaxSizeY = 480;
  TLSize MinScale{20, 20};
  TLSize MaxScale{200, 200};
  std::array<bool, kMaxLines> LineHardBreak{};
  bool bBestFitStale = false;
  bool bFitBySize = true;
  bool bReserved33 = false;
  TWAxisData FontStepsX;
  TWAxisData FontStepsY;
  bool bAutoHeight = false;
  bool bDoesNotFit = false;
  // Made by the paragraph tool and not yet edited: the end of the drag that sizes it opens its editor.
  bool bNewParagraph = false;

protected:
  int widthStepIndex() const override { return FontStepsX.nCurrent; }
  int heightStepIndex() const override { return FontStepsY.nCurrent; }
  bool turnsByQuarters() const override { return true; }
  bool showsTextWhileMoving() const override { return bBestFit; }
  bool marksPrinterElement() const override { return bPrinterFont; }
  void drawLines(TDC& target, bool picture, bool printerResolution,
                 const std::function<TPoint(double, double)>& toDevice) override;

private:
  void initParagraph();
  // A best-fit bound put: undo first; beyond the largest point size refused.
  bool setFitSize(long& bound, long size);

  // Layout helpers (ParagraphLayout.cpp).
  void setupBoxSteps();
  void setBox();
  void setFontSizes(TDC& dc);
  void breakDoubleByteAsWide();
  template <class Text>
  void wrapWords(TDC& dc, const Text& text, const TFCInfo& entry, bool swapped);
  void followTextHeight(TDC& dc);
  // The extra width of a justified line and its gaps; both 0 for a line that is not stretched.
  std::pair<int, int> justification(int line) const;

  // Best-fit helpers (ParagraphBestFit.cpp).
  int pointsOfStep(int dots, bool horizontal) const;
  bool fitsAtStep(int heightStep);
  std::optional<int> tallestFittingSize() const;
  void fitCommonSize(bool byWidth);

  // Print-part helpers (ParagraphPrinting.cpp).
  struct Part;
  bool splitsIntoWords(int line) const;
  std::vector<Part> printParts() const;
  TLPoint alignmentShift() const;
};

// Wide white space of the word wrap: tab, line feed, carriage return and space.
bool Niswspace(char16_t c);
