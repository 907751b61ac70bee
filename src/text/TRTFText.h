#pragma once
// TRTFText: a text whose contents are a Rich Text Format document (kind 312): several faces, sizes
// and styles in one box. The document is edited in the outside rich-text editor
// ("vRichEdit5.RichTextEditor"); the object lays it out at the label printer's resolution
// (TVoraRichEdit), keeps the result as a picture, draws that picture and prints it as a bitmap.
// Best fit scales the document's sizes between nMinFitSize and nMaxFitSize (RTFBestFit), variable
// height gives the box the document's height (RTFVariableHeight); a document that does not fit is
// painted red and makes the object invalid (15037).
//
// A plain document (one without "\fs") takes the default character format from the text's font:
// face, PtSizeY (tenths of a point, so twice the size in twips), bold, italic and underline.
//
// Files: TRTFText.cpp (model, record, values, editing), RTFTextDrawing.cpp (layout, drawing, printing).

#include "platform/TEnhMetaFilePict.h"
#include "text/TText.h"

class TRTFText : public TText {
public:
  // The document does not fit in the box.
  static constexpr int kDoesNotFit = 15037;
  static constexpr int kTypeName = 7622;
  static constexpr int kDefaultMinFitSize = 4;
  static constexpr int kDefaultMaxFitSize = 48;
  // Alignment of the paragraph block kept for the text bar.
  static constexpr int kAlignLeft = 1, kAlignRight = 2, kAlignCentre = 3;

  TRTFText(TLabel* label, int id);
  TRTFText(TLabel* label, int id, int32_t x, int32_t y);
  TRTFText(const TRTFText& other);
  ~TRTFText() override;

  TObject* Clone() const override { return new TRTFText(*this); }

  // Runs the outside editor on the document; false when it cannot be bound, or when the user
  // cancelled on an empty (new) rich text; then nothing changed.
  bool EditText();

  // --- Values and status (TRTFText.cpp) ---
  // The text's rule; a document that then does not fit queues 15037 and is refused: the contents
  // and the layout before the call are restored.
  bool SetCurrentValue(const TVoraContents& value, int stamp, int page) override;
  void RestoreVarData() override;
  bool IsInvalid() override;
  QString GetInfoString() override;
  int CanHWIncrement(bool) override { return 0; }
  void ResizeBy(const TLSize& offset) override;
  AutoObjectPtr GetUnknown() override;

  // --- Record and defaults (TRTFText.cpp) ---
  void Save(TIO& io, bool defaults) override;
  void Load(TIO& io, bool defaults, bool keepNames) override;
  QString GetSettingsFile() const override;
  MemoryHandle GetSettingsHandle(bool create) override;

  // --- Layout, drawing, printing (RTFTextDrawing.cpp) ---
  void Update() override;
  void GetLimits() override;
  void SetupSizes(bool keep) override;
  void Show(TDC& dc, const TLRect& area) override;
  int GetPrintKind() override { return KindPicture; }
  int GetPrintParts(TDC*) override { return 1; }
  TLRect GetPrintRect(int) override { return Rect; }
  int Print(TVoraPrintDC& dc, const TRect& area, int part) override;

  // --- Automation (IRTFText) ---
  bool GetBestFit() const { return bBestFit; }
  void SetBestFit(bool on);
  int GetMinFitSize() const { return nMinFitSize; }
  // A bound beyond the largest point size is refused (false) and changes nothing.
  bool SetMinFitSize(int points);
  int GetMaxFitSize() const { return nMaxFitSize; }
  bool SetMaxFitSize(int points);
  bool IsVariableHeight() const { return bVariableHeight; }

  // The default character format of plain documents, in twips.
  int DefaultTwips() const { return PtSizeY * 2; }
  const TEnhMetaFilePict& Picture() const { return hPicture; }
  void SetPicture(TEnhMetaFilePict picture) { hPicture = std::move(picture); }

  bool bBestFit = false;
  int nMinFitSize = kDefaultMinFitSize;
  int nMaxFitSize = kDefaultMaxFitSize;
  bool bFits = true;
  bool bVariableHeight = false;
  TWAxisData FitAxisX;
  TWAxisData FitAxisY;
  bool bUniformFace = true;
  bool bUniformSize = true;
  // Kept for the text bar and copied; the layout does not apply them.
  bool bStyleBold = false;
  bool bStyleItalic = false;
  bool bStyleUnderline = false;
  bool bStyleStrikeOut = false;
  unsigned ParagraphMask = 8;
  int ParagraphAlignment = kAlignLeft;
  bool bMarkPending = false;
  bool bNewRTF = false;

private:
  void initRichDefaults();
  void changeFit(const std::function<void()>& change);
  bool setFitSize(int& bound, int points);
  // Lays the document out at the printer's resolution; false without a printer to measure on.
  bool layOut();

  TEnhMetaFilePict hPicture;
};
