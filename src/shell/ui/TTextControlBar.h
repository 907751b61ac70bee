#pragma once
// TTextControlBar: the design window's text bar (id 11101). Its font list comes from the label's
// printer (TrueType, printer-resident and screen fonts as the preferences filter them), its size
// list from the chosen font (free sizes, or the heights of a printer's raster font); both and the
// bold, italic, underline and alignment buttons show the formatting of the selection, or of new
// texts when nothing is selected. Its commands change the formatting of one target, the first
// there is: the rich-text editor, the in-place editor, the selection (one undo step), the
// defaults of new texts (TTextBarCommands.cpp).
//
// Font data word of a list entry: bits 0-7 the character set, 8-15 the length of the face part of
// the name (0: the name is the face), 16-31 the font type (raster 1, device 2, TrueType 4).

#include "platform/GdiTypes.h"
#include "shell/ui/TVoraControlBar.h"

#include <QString>

#include <array>
#include <memory>

class TDC;
class TPrintDC;
class TObject;
class TText;

class TTextControlBar : public TVoraControlBar {
  Q_OBJECT
public:
  static constexpr int kId = 11101;
  // Commands of the bar.
  enum : int {
    CmBold = 301, CmItalic = 302, CmUnderline = 305, CmLeft = 306, CmCentre = 307, CmRight = 308,
    CmFontList = 309, CmSizeList = 310, CmBoldOff = 311, CmItalicOff = 312, CmUnderlineOff = 315,
    CmDownsize = 508, CmUpsize = 509, CmShowTT = 510, CmShowPrinter = 511,
  };
  static constexpr std::array<int, 10> kCommandIds{511, 510, 301, 302, 305, 509, 508, 306, 307, 308};
  // Object kinds the bar formats; a weight block is a printer's fixed-pitch device text.
  static constexpr int kWeightBlock = 311;
  // Messages: a font that cannot print an RFID-fed text; characters the format refuses.
  static constexpr int kFontNotForRFID = 1366;
  static constexpr int kCharactersDropped = 1151;
  // The character set of a font that takes any (DEFAULT_CHARSET).
  static constexpr int kDefaultCharSet = 1;
  // Justification values.
  enum : int { kMixed = -1, kLeft = 1, kCentre = 2, kRight = 3 };

  explicit TTextControlBar(TVoraFrame& frame);
  ~TTextControlBar() override;

  bool WorkOnObject(int kind) const override;
  void SelectionChanged(TLabel& label) override;
  void ClearCurrentView() override;

  // The binding run of command 301's enabling: binds the bar to the active design view.
  void CeTextBold(TCommandEnabler& enabler);
  // Fills the font list from the current label's printer, then shows the selection.
  void Setup();
  // The first list entry that names the font; -1 when none does.
  int GetFontIndex(const LOGFONT& font) const;
  // The selected entry's face, character set and pitch into font; the index, negative for none.
  int GetSelFont(LOGFONT& font) const;
  // Fills the size list for the face (size in tenths of a point) and shows the size.
  void SetupSizes(TLabel& label, const QString& face, int size, TText* text);
  void SetDefaultValues(TLabel& label);
  int GetBoldState() const { return BoldState; }
  int GetItalicState() const { return ItalicState; }
  int GetUnderlineState() const { return UnderlineState; }
  int GetJustify() const { return Justify; }

  bool EvCommand(int id) override;
  bool EvCommandEnable(TCommandEnabler& enabler) override;

  // --- Commands (TTextBarCommands.cpp) ---
  void FontSelChanged();
  void SizeSelChanged();
  void BoldClicked(int id);
  void ItalicClicked(int id);
  void UnderlineClicked(int id);
  void JustifyClicked(int id);
  void ShowTTClicked();
  void ShowPrinterClicked();
  void CeUpsizeClicked() { ScaleSelection(true); }
  void CeDownsizeClicked() { ScaleSelection(false); }

  // --- Enablers ---
  void CeTextJustify(TCommandEnabler& enabler);
  void CeTextAttribute(TCommandEnabler& enabler);
  void ShowTTEnabled(TCommandEnabler& enabler);
  void ShowPrinterEnabled(TCommandEnabler& enabler);
  void CeSizeEnabled(TCommandEnabler& enabler);

private:
  // One font-list entry of the printer with its filter data.
  struct PrinterFont {
    QString name;
    uint32_t data = 0;
    int pitchAndFamily = 0;
  };
  struct PrinterFonts {
    std::vector<PrinterFont> fonts;
    // 1 when the printer reported one of them as a raster font.
    int rasterReported = 0;
  };
  // The label's printer context, or a temporary one made for its printer; null without a printer.
  static TPrintDC* PrinterDC(TLabel& label, std::unique_ptr<TPrintDC>& temporary);
  PrinterFonts EnumeratePrinterFonts(TLabel& label, bool showCodepages) const;
  bool IsListed(const PrinterFont& font, bool weightBlocks) const;
  // The size list's texts of tenths of a point, with the user's decimal separator.
  static QString SizeText(int tenths);
  // A typed size in tenths of a point (ReadTypedNumber in the user's locale); 0 for no number.
  static int ParseSize(const QString& text);
  void ShowDefaultStates(const TText& text);
  // The text object that shows the selection: its formatting and its mixed states.
  void ReflectSelection(TLabel& label);

  // Formatting commands (TTextBarCommands.cpp).
  template <typename InPlace, typename EachObject>
  bool ChangeTexts(TLabel& label, InPlace inPlace, EachObject eachObject);
  TLabel* ListChangeLabel();
  static QString ChosenSizeText();
  // The end of a change of the in-place editor or the selection.
  void Refresh(TLabel& label);
  void FocusView();
  bool CanEmphasise(const TText& text) const;
  void SetStyle(int value, int which);
  bool FilterThroughFormat(TText& text);
  void ApplyFont(TText& text, const LOGFONT& font, const QString& face);
  void KeepCharSet(TLabel& label, TText& text, const QString& face, int charSet) const;
  void ScaleSelection(bool up);
  LOGFONT CaptureFont(TLabel& label, const LOGFONT& request, int& fontType) const;
  void SaveDefaultFont(const LOGFONT& font);

  bool bInSetup = false;
  std::unique_ptr<TText> DefaultText;
  QString KeyboardLayout;
  int Justify = kMixed;
  int BoldState = 0;
  int ItalicState = 0;
  int UnderlineState = 0;
};
