#pragma once
// The text-object wizard without its window: its nine pages (help topic 63, "WizardUsage" bit 2),
// the controls of its own pages, the font chosen in it, and Finish, which checks the pages and
// gives the text its contents, font, name and variable.
//
// Where it opens for a text whose variable is a function's output: on the prompted page when it
// shows a currency conversion (an input picture of type 3 or 4), on the linked page when a
// Concatenate makes its variable, and otherwise on page 0, where its contents are shown as the
// function's result. Its rebuilt history holds page 1 only when it was started for a preset
// variable kind. Finish is allowed on every page; CanClose checks the pages.
//
// Files: TTextWizardModel.cpp (pages, set-up, handlers), TextWizardFont.cpp (the font),
// TextWizardFinish.cpp (CanClose).

#include "outside/common/TVoraContents.h"
#include "platform/GdiTypes.h"
#include "platform/TColor.h"
#include "wizards/TVariableObjectWizard.h"

#include <functional>
#include <memory>
#include <vector>

class TEuroOperator;
class TFormat;
class TText;

// The controls of pages 0 and 8 that the window shows; the variable pages' are in Controls, the
// choices of contents and kind in Choices.
struct TTextWizardXfer {
  static constexpr int kMaxContents = 4096;
  static constexpr int kMaxName = 255;

  TVoraContents Contents;        // 115: in its angle-bracket notation
  bool ContentsEnabled = true;
  QString FontText;              // 111: "%s %.1f Pt"
  TCheckState Inverse = 0;       // 205
  bool InverseEnabled = true;
  bool FixedEnabled = true;      // 325
  bool VariableEnabled = true;   // 317
  QString ObjectName;            // 7359
  TCheckState NotPrinted = 0;    // 7366
  TCheckState BestFit = 0;       // 7367: a paragraph's text fills its box (page 0)
  bool BestFitShown = false;
  int FocusControl = 0;          // the control that takes the focus when the window shows next
};

// What the font dialog works on: its flags, the font, its size in tenths of a point and the colour.
struct TFontChoice {
  static constexpr std::uint32_t kFlags = 65602;
  std::uint32_t flags = kFlags;
  LOGFONT font;
  int size = 0;
  TColor color;
};

class TTextWizardModel : public TVariableObjectWizard {
public:
  static constexpr int kHelpTopic = 63;
  static constexpr std::uint32_t kUsageBit = 2;
  // The words of the show-mode box: checked, new texts are typed on the label without the wizard.
  static constexpr std::int32_t kShowModeText = 1506;
  // The caption, the text a function result shows, and the messages of Finish.
  static constexpr int kCaption = 1205, kFunctionResultText = 1211;
  static constexpr int kContentsEmpty = 1010, kFormatDropped = 1151, kPromptEmpty = 1200, kStartEmpty = 1201,
                       kNoClockFormat = 1202, kRollOverEmpty = 1258, kNoField = 1274, kNameUsed = 1291,
                       kNothingJoined = 1292, kNameEmpty = 1293, kPrinterCannotCount = 1335,
                       kFixedForClock = 1516, kTooLongForClock = 1517, kPrinterClockRefused = 1528,
                       kJoinedFormatRefuses = 9113;
  // Finish says so, and goes on, when the text's printer font prints some of its characters as "?".
  static constexpr int kUnprintableCharacters = 1555;
  // The smallest font size, in tenths of a point.
  static constexpr int kSmallestSize = 10;

  TTextWizardModel(TText& text, bool editing, bool preset);
  ~TTextWizardModel() override;

  static std::vector<TObjectWizardPage> PageTable();
  TText& GetText() const;
  // The text shows a function's result on page 0.
  bool ShowsFunctionResult() const { return bFunctionResult; }

  void SetupWindow() override;
  bool CanClose() override;

  // 112: the font dialog on the working font; whatever it answers, the font counts as changed.
  // The size is kept at kSmallestSize at least and snapped to the printer font's sizes, and the
  // contents lose what the text's format does not take (message 1151).
  void FontSelectClicked();
  // 317, 325: the contents edit serves the fixed contents only.
  void RBVarFixedClicked();
  // 28115: the contents edit's X button opens its menu (ContentsButton).
  void NEditButtonClicked();
  // The contents edit takes the text's format while the contents are fixed (ContentsFormat).
  void FormatContentsEdit();
  // The font was chosen in this run.
  bool GetFontChanged() const { return bFontChanged; }

  // A size (tenths of a point) snapped to the sizes a font offers (tenths of a point, ascending),
  // compared in whole points.
  static int SnapFontSize(int size, const std::vector<int>& sizes);
  // The font text of 111 for a face and a size in tenths of a point.
  static QString FontText(const QString& face, int size);

  TTextWizardXfer Xfer;
  // The format the contents edit checks with; none while it takes everything.
  TFormat* ContentsFormat = nullptr;
  // The font dialog; the window installs it, tests script it. Without one the font stays.
  std::function<void(TFontChoice&)> SelectFont;
  // The menu of the contents edit's X button; the window installs it.
  std::function<void()> ContentsButton;
  TFontChoice Font;

protected:
  int FunctionOutputPage(const TVar& var) const override;
  bool HistoryHoldsVarsPage() const override { return IsPreset(); }
  bool ReadPrinterFont() override;
  TWizardResponseTable ResponseTable() override;

private:
  void setupChoices();
  void setupFromVariable(TVar& var);
  void setupInverse(const TText& text);
  // A copy of the text with the font chosen in the wizard, laid out.
  std::unique_ptr<TText> textWithChosenFont() const;
  std::vector<int> offeredSizes(const TText& laidOut) const;
  void filterContentsByFormat();

  // CanClose's steps (TextWizardFinish.cpp); each answers false after reporting a refusal.
  bool refuse(int message, int page = -1);
  bool checkFixedForClock();
  bool checkNames();
  bool checkPages();
  bool checkJoinedFormats();
  bool checkPrinterCounts();
  bool checkPrinterClock();
  void takeFont();
  // A paragraph fits its text to its box when the box is ticked; its next layout searches anew.
  void takeBestFit();
  // Says so when the text's printer font cannot print some of the characters it keeps.
  void warnUnprintable();
  void replaceVariable();
  void releaseOldVariable();
  void keepFixedValue();
  void showVariableValue(TVar& var, bool madeConcatenate);
  void updateDependants();

  bool bFunctionResult = false;
  bool bFontChanged = false;
  TFormat* TextFormat = nullptr;
  // An edited currency conversion and its amount.
  TEuroOperator* CurrencyFunction = nullptr;
  TVar* CurrencyInput = nullptr;
  bool bLinked = false;
};
