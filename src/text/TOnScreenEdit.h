#pragma once
// The in-place editor of a text object on the label's window. It splits the text into lines
// (TLine), keeps a caret at a line and column, turns clicks and keys into caret moves, inserts and
// deletes by handing the whole new contents to the text (SetCurrentValue), and when it is destroyed
// keeps the edit or undoes it according to its result.
//
// In oseDesign mode the edit is one undo step: the editor records the selection and the object
// (as added for a new object, as changed otherwise) and takes an existing object out of the label
// while it edits; Esc (oseCancel) puts it back and undoes the step, any other end puts the object
// back selected, and destroys it when its contents were left empty. In oseVariableValue mode every
// change is checked against the text's variable (multi-line, length, format, lines) and the object
// stays in the label.
//
// The editor works on the text's layout through TText::GetEditLines and its line table, so that
// every kind of text with lines can be edited. The caret, the client rectangle, the scroller and
// repainting are reached through the window that shows the label (TLabel::GetParent and
// FindEditWindow); without one the editor only edits. A key or click it does not handle changes
// nothing; a refused change changes nothing and reports nothing; contents of kMaxContents
// characters take no more typing, while deleting still works.

#include "core/LabelGeometry.h"
#include "outside/common/TVoraContents.h"
#include "platform/TBitmap.h"

#include <array>
#include <memory>
#include <vector>

class EditWindow;
class TLabel;
class TLine;
class TText;
struct TRect;
struct TPoint;

enum TOSEMode { oseDesign = 0, oseVariableValue = 1 };

// The editor's state after the last operation; every value other than oseContinue ends the edit,
// and every value other than oseCancel keeps it.
enum TOSEResult { oseCancel = 0, oseContinue = 1, oseEnd = 2, oseNext = 3, osePrevious = 4, oseFinish = 5 };

// True when the byte begins a double-byte character in the code page of the keyboard's locale.
bool isleadbyte(unsigned int byte);

class TOnScreenEdit {
public:
  static constexpr int kMaxLines = 100;
  static constexpr int kMaxContents = 2047;
  // Virtual-key codes of the keys the editor handles.
  static constexpr unsigned kKeyTab = 9;
  static constexpr unsigned kKeyEnter = 13;
  static constexpr unsigned kKeyEsc = 27;
  static constexpr unsigned kKeyEnd = 35;
  static constexpr unsigned kKeyHome = 36;
  static constexpr unsigned kKeyLeft = 37;
  static constexpr unsigned kKeyUp = 38;
  static constexpr unsigned kKeyRight = 39;
  static constexpr unsigned kKeyDown = 40;
  static constexpr unsigned kKeyDelete = 46;
  // Typed characters with a meaning of their own.
  static constexpr unsigned kCharBackspace = 8;
  static constexpr unsigned kCharLineFeed = 10;
  static constexpr unsigned kCharReturn = 13;

  TOnScreenEdit(TLabel* label, TText* text, TOSEMode mode, bool newObject);
  ~TOnScreenEdit();
  TOnScreenEdit(const TOnScreenEdit&) = delete;
  TOnScreenEdit& operator=(const TOnScreenEdit&) = delete;

  // A key press (isChar false, a virtual-key code) or a typed character (isChar true).
  TOSEResult ProcessKey(unsigned int code, unsigned int repeatCount, bool isChar);
  // A left click at a label point.
  TOSEResult ProcessClick(const TLPoint& point);

  // The window gained or lost the focus: the caret is made, shown and placed, or hidden and destroyed.
  void SetFocus();
  void KillFocus();
  // Takes line height, gap and offsets from the text; ReCalcLines takes the offsets again and
  // rebuilds the lines. After changing the text's font call KillFocus, Setup, ReCalcLines and SetFocus.
  void Setup();
  void ReCalcLines();

  TOSEMode GetMode() const { return Mode; }
  TText* GetText() const { return pTextObject; }
  void SetResult(TOSEResult result) { Result = result; }
  TOSEResult GetResult() const { return Result; }

  // The caret: its line and column, the lines, and the caret picture (null while there is none).
  int GetCurLine() const { return nCurLine; }
  int GetCurPos() const { return nCurPos; }
  int GetLineCount() const { return nLineCount; }
  const TLine* GetLine(int index) const;
  const TBitmap* GetCaretBitmap() const { return pCaretBitmap.get(); }
  // The caret's point in label units and the corner of the caret picture that lies on it
  // (0 top left, 1 bottom left, 2 bottom right, 3 top right).
  void ComputeCharPos(long& x, long& y, int& corner) const;

private:
  void SetupLines();
  void DeleteLines();
  int GetRotation() const;
  void SetupCaret();
  void DeleteCaret();
  void ShowCursor();
  void InsertChar(unsigned int code, bool doubleByte);
  void DeleteChar();

  // Helpers.
  bool isFreeAngle() const;
  TLine* currentLine() const;
  int insertionIndex() const;
  TRect deviceRect() const;
  TRect windowRect(const TLRect& rect) const;
  TPoint scrollPosition() const;
  void invalidate(const TRect& rect) const;
  bool acceptedByVariable(TVoraContents& contents, bool lineBreak) const;
  bool takeContents(const TVoraContents& contents, const TRect& before);
  void clickAtFreeAngle(const TLPoint& point);
  void clickAtQuarter(const TLPoint& point);
  EditWindow* window() const;

  TLabel* pLabel;
  TText* pTextObject;
  std::array<std::unique_ptr<TLine>, kMaxLines> Lines;
  int nLineCount = 0;
  int nCurPos = 0;
  int nCurLine = 0;
  int nCaretWidth = 0;
  int nCaretHeight = 0;
  int nLineHeight = 0;
  int nLineGap = 0;
  std::array<int, kMaxLines> LineOffsets{};
  std::unique_ptr<TBitmap> pCaretBitmap;
  TOSEResult Result = oseContinue;
  TOSEMode Mode;
  bool bNewObject;
  bool bPrintDCOwned = false;
};
