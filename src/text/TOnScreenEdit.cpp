/*
 * Runs the editing of one text in its place on the label. Keys and clicks either move the caret,
 * held as nCurLine and nCurPos, or build new contents that the text itself must accept; after a
 * change the line records are rebuilt from the text's layout and the caret is placed again. In
 * design mode an existing object is taken out of the label for the time of the edit, and the
 * destructor puts it back, deletes it when empty or undoes the edit, depending on Result. The
 * window's caret is taken down before contents change and created anew afterwards.
 */
#include "text/TOnScreenEdit.h"

#include "core/TExtVoraError.h"
#include "label/TLabel.h"
#include "outside/vprint/TVoraBasePrinter.h"
#include "platform/CodePages.h"
#include "platform/EditWindow.h"
#include "platform/GdiObjects.h"
#include "platform/KeyState.h"
#include "platform/TColor.h"
#include "platform/TMemoryDC.h"
#include "platform/TPrintDC.h"
#include "printer/TSVisor.h"
#include "text/TLine.h"
#include "text/TText.h"
#include "variables/TFormat.h"
#include "variables/TPicture.h"
#include "variables/TVar.h"
#include "variables/TVarValidator.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>
#include <utility>

namespace {

// The first byte of a double-byte character typed as two character messages, waiting for the
// second; 0 when none. One editor types at a time.
unsigned int nPendingLeadByte = 0;

constexpr int kEditRepaintMargin = 6;
constexpr int kCaretPenWidth = 3;
constexpr int kFullTurn = 360;

long truncated(double v) { return static_cast<long>(v); }

}  // namespace

// Typed bytes are judged by the keyboard's code page, while TLine judges the stored bytes by the
// program's.
bool isleadbyte(unsigned int byte) {
  return byte <= 0xFF && CodePages::isLeadByte(CodePages::keyboardCodePage(), static_cast<unsigned char>(byte));
}

// --- Life ----------------------------------------------------------------------------------------

TOnScreenEdit::TOnScreenEdit(TLabel* label, TText* text, TOSEMode mode, bool newObject)
    : pLabel(label), pTextObject(text), Mode(mode), bNewObject(newObject) {
  pLabel->SetDirty();
  if (Mode == oseDesign) {
    const std::vector<TObject*>& selected = pLabel->GetSelectedObjects();
    TLRect selection;
    for (size_t i = 0; i < selected.size(); ++i) {
      if (i == 0)
        selection = selected[i]->GetRect();
      else
        selection |= selected[i]->GetRect();
    }
    const bool anySelected = !selected.empty();
    // Each undo note is written before the state it describes changes: the selection before
    // Unselect, the object before any typing. The destructor's Undo after a cancelled edit depends
    // on this.
    pLabel->RecordChange(LabelUndoRing::kNoteSelection);
    pLabel->Unselect();
    pLabel->RecordChange(bNewObject ? LabelUndoRing::kChangeAdded : LabelUndoRing::kChangeChanged, *pTextObject);
    if (anySelected)
      invalidate(windowRect(selection));
    if (!bNewObject)
      pLabel->DetachObject(pTextObject, false);
  }
  pTextObject->SelState = TObject::EditedInPlace;
  Setup();
  if (!pLabel->GetPrnDC()) {
    if (const TVoraBasePrinter* printer = pLabel->GetSupervisor().GetPrinter()) {
      pLabel->SetPrnDC(TVoraBasePrinter::CreatePrintDC(printer->GetSetup()));
      // Marks a context that was set here, so that the destructor takes away that one and leaves
      // one the label already had.
      bPrintDCOwned = pLabel->GetPrnDC() != nullptr;
    }
  }
  // ShowCursor below needs both steps: the lines give the caret's offset in the text, and
  // SetupCaret gives the width and height by which the caret is shifted at corners 1 to 3.
  SetupLines();
  SetupCaret();
  if (EditWindow* w = window())
    w->ShowCaret();
  ShowCursor();
  pLabel->InvalidateObject(pTextObject);
}

// Mode and Result decide what becomes of the object. In a variable's value edit it was not
// detached, so only its selection state is reset. Otherwise empty contents delete it unless the
// edit was cancelled, and in the remaining cases it is attached again. pTextObject is null
// afterwards when the object it pointed to is gone, and the last repaint tests for that.
TOnScreenEdit::~TOnScreenEdit() {
  DeleteLines();
  if (Mode == oseVariableValue) {
    pTextObject->SelState = TObject::NotSelected;
  } else if (Result != oseCancel && pTextObject->Contents.IsEmpty()) {
    // An emptied or never typed text goes; it is not in the label while it is edited.
    delete pTextObject;
    pTextObject = nullptr;
  } else {
    pTextObject->SelState = TObject::Selected;
    pLabel->AttachObject(pTextObject);
    if (Result == oseCancel) {
      // Undoing the edit replaces the object by its copy from before the edit, or removes a new
      // one; the restored object stays selected.
      const int id = pTextObject->ID;
      // The ID is copied before this call because pTextObject may point to a replaced or removed
      // object once Undo returns; the restored one can only be found by its number.
      pLabel->Undo();
      pTextObject = nullptr;
      if (TObject* restored = pLabel->FindObject(id))
        pLabel->Select(restored, true);
      if (EditWindow* w = window())
        w->InvalidateRect(w->GetClientRect());
    } else {
      pLabel->SetDirty();
    }
  }
  if (bPrintDCOwned)
    pLabel->SetPrnDC(nullptr);
  KillFocus();
  if (pTextObject)
    pLabel->InvalidateObject(pTextObject);
}

EditWindow* TOnScreenEdit::window() const { return FindEditWindow(pLabel->GetParent()); }

// A window pixel is the label's device pixel less the label's scrolled size: the scroll position
// less the offset at which the label stands in its window.
TPoint TOnScreenEdit::scrollPosition() const {
  if (!window())
    return TPoint();
  const TSize scrolled = pLabel->GetScrollerSize();
  return TPoint(scrolled.cx, scrolled.cy);
}

void TOnScreenEdit::invalidate(const TRect& rect) const {
  if (EditWindow* w = window())
    w->InvalidateRect(rect);
}

// The object's rectangle in window pixels, with the design-time one while it shows temporary
// variable data, grown by the repaint margin.
TRect TOnScreenEdit::deviceRect() const {
  TLRect rect = pTextObject->GetRect();
  if (pTextObject->bVarDataSaved)
    rect |= pTextObject->SavedRect;
  return windowRect(rect);
}

// A label rectangle in window pixels, grown by the repaint margin.
TRect TOnScreenEdit::windowRect(const TLRect& rect) const {
  // The margin is added after the conversion, so it is 6 pixels at any zoom. A left edge at device
  // pixel 200 with a scroll of 50 gives 200 - 6 - 50 = 144.
  const TRect device = Inflated(pLabel->GetScreenXY().LPtoDP(rect), kEditRepaintMargin, kEditRepaintMargin);
  const TPoint scroll = scrollPosition();
  return TRect(device.left - scroll.x, device.top - scroll.y, device.right - scroll.x, device.bottom - scroll.y);
}

// --- Lines ---------------------------------------------------------------------------------------

void TOnScreenEdit::Setup() {
  nLineHeight = pTextObject->LineHeight;
  nLineGap = static_cast<int>(pTextObject->SpacingY);
  std::copy(pTextObject->LineIndent.begin(), pTextObject->LineIndent.end(), LineOffsets.begin());
}

// Must run after the text has taken new contents, since it copies the indents and lines of the
// current layout. InsertChar corrects the caret against the line count that results.
void TOnScreenEdit::ReCalcLines() {
  DeleteLines();
  std::copy(pTextObject->LineIndent.begin(), pTextObject->LineIndent.end(), LineOffsets.begin());
  SetupLines();
}

void TOnScreenEdit::SetupLines() {
  const std::vector<TText::EditLine> lines = pTextObject->GetEditLines();
  // Layout rows beyond kMaxLines get no record, so the caret cannot be moved onto them.
  nLineCount = std::min(static_cast<int>(lines.size()), kMaxLines);
  for (int i = 0; i < nLineCount; ++i)
    Lines[static_cast<size_t>(i)] = std::make_unique<TLine>(*pTextObject, i, lines[static_cast<size_t>(i)]);
}

void TOnScreenEdit::DeleteLines() {
  for (int i = 0; i < nLineCount; ++i)
    Lines[static_cast<size_t>(i)].reset();
  nLineCount = 0;
}

const TLine* TOnScreenEdit::GetLine(int index) const {
  return index >= 0 && index < nLineCount ? Lines[static_cast<size_t>(index)].get() : nullptr;
}

TLine* TOnScreenEdit::currentLine() const {
  return nCurLine >= 0 && nCurLine < nLineCount ? Lines[static_cast<size_t>(nCurLine)].get() : nullptr;
}

// Where the caret stands in the contents: each line's real start, so that every line break counts
// with its own length.
int TOnScreenEdit::insertionIndex() const {
  // With "ab", a two-position break and "cd", the second line starts at 4, so caret position 1 in
  // it gives index 5.
  const TLine* line = currentLine();
  return line ? line->GetStart() + nCurPos : nCurPos;
}

// --- Caret ---------------------------------------------------------------------------------------

bool TOnScreenEdit::isFreeAngle() const { return pTextObject->RotateFlag == TObject::kFreeAngle; }

// The quarter the text is turned by, 0 to 3. A free angle is in degrees and is reduced to the
// quarter it lies in, so 130 gives 1; otherwise Rotation already is the quarter.
int TOnScreenEdit::GetRotation() const {
  const int rotation = pTextObject->Rotation;
  if (!isFreeAngle())
    return rotation;
  return rotation < 90 ? 0 : rotation < 180 ? 1 : rotation < 270 ? 2 : 3;
}

// Makes the caret as a stroke one line height long, turned with the text. Its box comes from the
// angle left over within the quarter: a height of 200 at 40 degrees gives 128 by 153 label units,
// and at 130 degrees the two change places. Without a free angle the sine is 0, so the caret is
// upright at quarters 0 and 2 and flat at 1 and 3.
void TOnScreenEdit::SetupCaret() {
  double c = 1;
  double s = 0;
  if (isFreeAngle()) {
    const double a = (pTextObject->Rotation % 90) * std::numbers::pi / 180;
    c = std::cos(a);
    s = std::sin(a);
  }
  const int q = GetRotation();
  const double h = nLineHeight;
  const bool even = q % 2 == 0;
  const TLSize extent = even ? TLSize(truncated(h * s), truncated(h * c)) : TLSize(truncated(h * c), truncated(h * s));
  const TSize device = pLabel->GetScreenXY().LPtoDP(extent);
  // One side of the box is 0 for a text turned by whole quarters; the two added pixels keep the
  // bitmap from having no width or height.
  nCaretWidth = device.cx + 2;
  nCaretHeight = device.cy + 2;
  pCaretBitmap = std::make_unique<TBitmap>(nCaretWidth, nCaretHeight, 1);
  TMemoryDC dc(*pCaretBitmap, 96, 96);
  dc.SelectObject(TPen(TColor::White, kCaretPenWidth));
  // The stroke follows the direction from line to line in ComputeCharPos. At corners 0 and 2 that
  // runs along the falling diagonal, at 1 and 3 along the rising one.
  if (even) {
    dc.MoveTo(TPoint(0, 0));
    dc.LineTo(TPoint(nCaretWidth - 2, nCaretHeight - 2));
  } else {
    dc.MoveTo(TPoint(0, nCaretHeight - 2));
    dc.LineTo(TPoint(nCaretWidth - 2, 0));
  }
  if (EditWindow* w = window())
    w->CreateCaret(*pCaretBitmap);
}

void TOnScreenEdit::DeleteCaret() {
  if (EditWindow* w = window())
    w->DestroyCaret();
  // The bitmap goes only after the window has destroyed the caret made from it.
  pCaretBitmap.reset();
}

// Creates the caret anew, because KillFocus destroys it and does not merely hide it. This also
// picks up a changed rotation or zoom.
void TOnScreenEdit::SetFocus() {
  SetupCaret();
  if (EditWindow* w = window())
    w->ShowCaret();
  ShowCursor();
}

void TOnScreenEdit::KillFocus() {
  if (EditWindow* w = window())
    w->HideCaret();
  DeleteCaret();
}

// Finds the label point of the caret from its distance u along the line and its distance v across
// the lines. For a Rotation out of range the point is the rectangle's top-left corner and corner
// is left untouched, so callers set it to 0 beforehand.
void TOnScreenEdit::ComputeCharPos(long& x, long& y, int& corner) const {
  const TLRect& r = pTextObject->GetRect();
  const double x0 = r.left;
  const double y0 = r.top;
  const double w = r.Width();
  const double h = r.Height();
  const double t = pTextObject->TextSize.cx;
  double u = nLineHeight + nLineGap;
  double v = 0;
  if (const TLine* line = currentLine()) {
    u = line->GetCurPosition(nCurPos) + LineOffsets[static_cast<size_t>(nCurLine)];
    v = static_cast<double>(nCurLine) * (nLineHeight + nLineGap);
  }
  const int rotation = pTextObject->Rotation;
  if (rotation < 0 || (isFreeAngle() ? rotation >= kFullTurn : rotation > 3)) {
    x = r.left;
    y = r.top;
    return;
  }
  corner = GetRotation();
  if (!isFreeAngle()) {
    // The text's origin moves to another corner of the rectangle with each quarter, and the 1 is
    // taken off because the last unit inside lies one before the right or bottom edge. With left
    // 100, top 50 and height 400, u = 30 and v = 0 at quarter 1 give x = 100 and y = 50 + 400 - 1
    // - 30 = 419.
    switch (corner) {
    case 0: x = truncated(x0 + u); y = truncated(y0 + v); break;
    case 1: x = truncated(x0 + v); y = truncated(y0 + h - 1 - u); break;
    case 2: x = truncated(x0 + w - 1 - u); y = truncated(y0 + h - 1 - v); break;
    default: x = truncated(x0 + w - 1 - v); y = truncated(y0 + u); break;
    }
    return;
  }
  const double a = (rotation % 90) * std::numbers::pi / 180;
  const double c = std::cos(a);
  const double s = std::sin(a);
  // The turned text touches the rectangle's edges, so its origin lies t * s away from a corner:
  // down the left edge at 0, along the bottom from the left at 1, up the right edge at 2, along
  // the top from the right at 3. With the rectangle at (0, 0), t = 300 and 40 degrees, the origin
  // is at y = 192; u = 100 and v = 0 then give the point (76, 127).
  switch (corner) {
  case 0: {
    const long y1 = truncated(y0 + t * s);
    x = truncated(u * c + v * s + x0);
    y = truncated(v * c - u * s + y1);
    break;
  }
  case 1: {
    const long x1 = truncated(x0 + t * s);
    x = truncated(x1 + v * c - u * s);
    y = truncated(y0 + h - 1 - u * c - v * s);
    break;
  }
  case 2: {
    x = truncated(x0 + w - 1 - u * c - v * s);
    const long y1 = truncated(y0 + h - 1 - t * s);
    y = truncated(y1 + u * s - v * c);
    break;
  }
  default: {
    const long x1 = truncated(x0 + w - 1 - t * s);
    x = truncated(x1 + u * s - v * c);
    y = truncated(y0 + u * c + v * s);
    break;
  }
  }
}

void TOnScreenEdit::ShowCursor() {
  long lx = 0;
  long ly = 0;
  int corner = 0;
  ComputeCharPos(lx, ly, corner);
  EditWindow* w = window();
  if (!w)
    return;
  const TPoint scroll = scrollPosition();
  const TPoint device = pLabel->GetScreenXY().LPtoDP(TLPoint(static_cast<int32_t>(lx), static_cast<int32_t>(ly)));
  const TPoint point(device.x - scroll.x, device.y - scroll.y);
  const TRect client = w->GetClientRect();
  // Scrolling is considered only when the caret's point lies outside the client area; a point on
  // the border still counts as inside.
  if (point.x < 0 || point.y < 0 || point.x > client.right || point.y > client.bottom) {
    // Scroll so that the object's edge on the caret's side comes into view.
    const TRect object = deviceRect();
    const int y = point.y < 0 ? object.top : point.y > client.bottom ? object.bottom : point.y;
    const int x = point.x < 0 ? object.left : point.x > client.right ? object.right : point.x;
    const EditWindow::Scroller scroller = w->GetScroller();
    // One tenth of the overshoot, in whole numbers, is the number of line steps, held between one
    // line and one page. With a line of 8 and a large enough page, -45 gives -32, and -5 gives -8
    // because the division yields 0.
    const auto amount = [](int at, int limit, int line, int page) {
      if (at < 0)
        return std::clamp(line * (at / 10), -page, -line);
      if (at > limit)
        return std::clamp(line * ((at - limit) / 10), line, page);
      return 0;
    };
    // The page is raised to at least one line because std::clamp requires its lower bound not to
    // exceed the upper one.
    const int dy = amount(y, client.bottom, scroller.line.cy, std::max(scroller.page.cy, scroller.line.cy));
    const int dx = amount(x, client.right, scroller.line.cx, std::max(scroller.page.cx, scroller.line.cx));
    if (dx != 0 || dy != 0)
      w->ScrollBy(dx, dy);
  }
  // The caret is positioned by its top-left corner, but the computed point is its bottom-left at
  // corner 1, bottom-right at 2 and top-right at 3. At corner 2 a caret of 4 by 20 for the point
  // (100, 80) goes to (96, 60).
  switch (corner) {
  case 1: w->SetCaretPos(TPoint(point.x, point.y - nCaretHeight)); break;
  case 2: w->SetCaretPos(TPoint(point.x - nCaretWidth, point.y - nCaretHeight)); break;
  case 3: w->SetCaretPos(TPoint(point.x - nCaretWidth, point.y)); break;
  default: w->SetCaretPos(point); break;
  }
}

// --- Clicks --------------------------------------------------------------------------------------

TOSEResult TOnScreenEdit::ProcessClick(const TLPoint& point) {
  // A click outside the object moves nothing and answers oseEnd; ending the edit is left to the
  // caller.
  if (!pTextObject->GetRect().Contains(point)) {
    Result = oseEnd;
    return Result;
  }
  // At a free angle of exactly 0, 90, 180 or 270 degrees the lines run parallel to the axes, so
  // the direct calculation for quarters serves as well as the search.
  if (isFreeAngle() && pTextObject->Rotation % 90 != 0)
    clickAtFreeAngle(point);
  else
    clickAtQuarter(point);
  ShowCursor();
  Result = oseContinue;
  return Result;
}

// Every caret position of every line, the one whose caret point is nearest to the click (moved
// to the middle of the caret) wins.
void TOnScreenEdit::clickAtFreeAngle(const TLPoint& point) {
  long x = 0;
  long y = 0;
  int corner = 0;
  ComputeCharPos(x, y, corner);
  const TLSize caret = pLabel->GetScreenXY().DPtoLP(TSize(nCaretWidth, nCaretHeight));
  double px = point.x;
  double py = point.y;
  // The caret extends from its point downwards at corner 0, to the right at 1, upwards at 2 and to
  // the left at 3. Moving the click back by half that extent makes a click on the middle of a
  // caret match the caret's point.
  switch (corner) {
  case 0: py -= caret.cy / 2; break;
  case 1: px -= caret.cx / 2; break;
  case 2: py += caret.cy / 2; break;
  default: px += caret.cx / 2; break;
  }
  double best = px * px + py * py;
  int bestLine = 0;
  int bestPos = 0;
  // The members themselves are the loop variables because ComputeCharPos reads the caret from
  // them. The best place is therefore kept apart and written back after the loops.
  for (nCurLine = 0; nCurLine < nLineCount; ++nCurLine) {
    for (nCurPos = 0; nCurPos <= Lines[static_cast<size_t>(nCurLine)]->GetLength(); ++nCurPos) {
      ComputeCharPos(x, y, corner);
      const double dx = x - px;
      const double dy = y - py;
      if (dx * dx + dy * dy < best) {
        best = dx * dx + dy * dy;
        bestLine = nCurLine;
        bestPos = nCurPos;
      }
    }
  }
  nCurLine = bestLine;
  nCurPos = bestPos;
}

void TOnScreenEdit::clickAtQuarter(const TLPoint& point) {
  const TLRect& r = pTextObject->GetRect();
  long dx = point.x - r.left;
  long dy = point.y - r.top;
  const long w = r.Width();
  const long h = r.Height();
  // Undoes the turn of ComputeCharPos, so that dx runs along the line and dy across the lines. At
  // quarter 1 with height 400, a click 369 below the top gives 400 - 1 - 369 = 30 along the line.
  // The pair holds both old values before either variable is overwritten.
  switch (GetRotation()) {
  case 1: std::tie(dx, dy) = std::pair(h - 1 - dy, dx); break;
  case 2: std::tie(dx, dy) = std::pair(w - 1 - dx, h - 1 - dy); break;
  case 3: std::tie(dx, dy) = std::pair(dy, w - 1 - dx); break;
  default: break;
  }
  const long pitch = nLineHeight + nLineGap;
  nCurLine = std::clamp(static_cast<int>(pitch > 0 ? dy / pitch : 0), 0, std::max(nLineCount - 1, 0));
  const TLine* line = currentLine();
  nCurPos = line ? line->GetClosestCharPos(dx - LineOffsets[static_cast<size_t>(nCurLine)]) : 0;
}

// --- Keys ----------------------------------------------------------------------------------------

TOSEResult TOnScreenEdit::ProcessKey(unsigned int code, unsigned int repeatCount, bool isChar) {
  // The old place shows at the end whether the caret moved. InsertChar and DeleteChar place it
  // themselves once they have changed the contents, as no move need show here.
  const int line = nCurLine;
  const int column = nCurPos;
  if (isChar) {
    bool doubleByte = false;
    if (nPendingLeadByte == 0 && code < 255 && isleadbyte(code)) {
      nPendingLeadByte = code;
      return oseContinue;
    }
    if (nPendingLeadByte != 0) {
      // The two messages become one code with the lead byte on top: 0x82 and then 0xA0 give
      // 0x82A0, which InsertChar splits into bytes again.
      code = (nPendingLeadByte * 256) | code;
      nPendingLeadByte = 0;
      doubleByte = true;
    }
    for (unsigned int i = 0; i < repeatCount; ++i) {
      // A line break is inserted by the Enter key below, so its character message is dropped;
      // otherwise one key press could break the line twice.
      if (code == kCharLineFeed || code == kCharReturn)
        return Result = oseContinue;
      // Backspace is a step back followed by DeleteChar. At the start of a line the step goes to
      // the end of the line above, where DeleteChar removes the break between the two.
      if (code == kCharBackspace) {
        const TLine* current = currentLine();
        nCurPos = std::min(nCurPos, current ? current->GetLength() : 0);
        if (nCurPos == 0) {
          if (nCurLine == 0)
            return oseContinue;
          --nCurLine;
          nCurPos = currentLine()->GetLength();
        } else {
          nCurPos = currentLine()->PreviousPos(nCurPos);
        }
        DeleteChar();
      } else {
        InsertChar(code, doubleByte);
      }
    }
  } else {
    const TLine* current = currentLine();
    const int length = current ? current->GetLength() : 0;
    switch (code) {
    case kKeyTab:
      return Result = KeyState::IsShiftHeld() ? osePrevious : oseNext;
    case kKeyEnter:
      if (KeyState::IsCtrlHeld())
        return Result = oseEnd;
      // In a single-line variable Enter inserts nothing and answers oseNext, as Tab does without
      // Shift.
      if (const TVar* var = pTextObject->GetVariable(); var && !var->bMultiLine)
        return oseNext;
      InsertChar(kCharReturn, false);
      break;
    case kKeyEsc:
      return Result = oseCancel;
    case kKeyEnd:
      if (Mode == oseVariableValue && KeyState::IsCtrlHeld())
        return Result = oseFinish;
      nCurPos = length;
      break;
    case kKeyHome:
      nCurPos = 0;
      break;
    case kKeyLeft:
      // Without a current line length is 0, which brings nCurPos to 0 and keeps the null pointer
      // from being used below.
      nCurPos = std::min(nCurPos, length);
      if (nCurPos > 0)
        nCurPos = current->PreviousPos(nCurPos);
      break;
    case kKeyRight:
      if (nCurPos < length)
        nCurPos = current->NextPos(nCurPos);
      break;
    case kKeyUp:
    case kKeyDown: {
      const int target = code == kKeyUp ? nCurLine - 1 : nCurLine + 1;
      if (!current || target < 0 || target >= nLineCount)
        break;
      // Keeps the caret's horizontal place across lines of different indents: offset 100 in a line
      // indented by 40 is looked up as 130 in a line indented by 10.
      const long x = current->GetCurPosition(nCurPos) + LineOffsets[static_cast<size_t>(nCurLine)] -
                     LineOffsets[static_cast<size_t>(target)];
      nCurLine = target;
      nCurPos = currentLine()->GetClosestCharPos(x);
      break;
    }
    case kKeyDelete:
      nCurPos = std::min(nCurPos, length);
      DeleteChar();
      break;
    default:
      return oseContinue;
    }
  }
  if (nCurLine != line || nCurPos != column)
    ShowCursor();
  return Result = oseContinue;
}

// --- Changes -------------------------------------------------------------------------------------

// Checks new contents against the text's variable while its value is edited; a multi-line
// variable's check may break the lines anew.
bool TOnScreenEdit::acceptedByVariable(TVoraContents& contents, bool lineBreak) const {
  // Only the editing of a variable's value is checked here; in any other mode, or without a
  // variable, the contents pass as they are.
  const TVar* var = pTextObject->GetVariable();
  if (Mode != oseVariableValue || !var)
    return true;
  if (lineBreak && !var->bMultiLine)
    return false;
  if (contents.Length() > var->Length)
    return false;
  TPicture plain;
  if (var->Format && !var->Format->StringOK(contents, plain))
    return false;
  if (!var->bMultiLine)
    return true;
  CharacterSet allowed;
  allowed.Remove(0);
  const TVarValidator validator(var->nLines, var->nLineLength, var->bWordWrap, allowed);
  if (contents.IsWide()) {
    QString text = contents.GetWide();
    if (!validator.IsValidInput(text))
      return false;
    // The check works on text in place and may have moved its line breaks, so the checked form is
    // what goes on to the text.
    contents = TVoraContents(text);
  } else {
    QByteArray text = contents.GetNarrow();
    if (!validator.IsValidInput(text))
      return false;
    contents = TVoraContents(text);
  }
  return true;
}

// Hands the contents to the text; on success repaints both rectangles and rebuilds the lines. A
// refusal is dropped without a report.
bool TOnScreenEdit::takeContents(const TVoraContents& contents, const TRect& before) {
  // The caller must have taken the rectangle before this call, because new contents can change the
  // object's size; deviceRect below already gives the new one.
  if (!pTextObject->SetCurrentValue(contents, -1, -1)) {
    ExtVoraError.Done();
    return false;
  }
  invalidate(before);
  invalidate(deviceRect());
  ReCalcLines();
  return true;
}

// Joins the contents before the caret, the typed character and the contents after it, has the
// result checked and stored, and then moves the caret. Once KillFocus has run, both ways out end
// in SetFocus, so a refused character leaves the caret visible at its old place.
void TOnScreenEdit::InsertChar(unsigned int code, bool doubleByte) {
  // Control characters other than the line break are typed in their notation, not as keys.
  if (code != kCharReturn && !doubleByte && (code < 32 || code > QChar::LastValidCodePoint))
    return;
  // This refers to the text's own contents, which takeContents replaces, so it is read only before
  // that call.
  const TVoraContents& old = pTextObject->Contents;
  if (old.Length() >= kMaxContents)
    return;
  KillFocus();
  const TRect before = deviceRect();
  const int index = std::min(insertionIndex(), old.Length());
  TVoraContents part;
  int step = 1;
  if (code == kCharReturn) {
    part = TVoraContents(QByteArray("\r\n"));
  } else if (doubleByte) {
    QByteArray bytes;
    bytes.append(static_cast<char>(code >> 8)).append(static_cast<char>(code & 0xFF));
    // The bytes stay bytes only in narrow contents of the keyboard's code page; elsewhere the
    // character they stand for goes in.
    if (!old.IsWide() && CodePages::keyboardCodePage() == CodePages::ansiCodePage()) {
      part = TVoraContents(bytes);
      // Positions in narrow contents count bytes, so the caret must pass both of them.
      step = 2;
    } else {
      part = TVoraContents(CodePages::toWide(bytes, CodePages::keyboardCodePage()));
    }
  } else {
    // A character beyond the Basic Multilingual Plane takes two positions.
    const char32_t character = code;
    part = TVoraContents(QString::fromUcs4(&character, 1));
    step = part.Length();
  }
  TVoraContents contents = old.Left(index) + part + old.Mid(index, -1);
  // The order matters: the variable's check may rewrite contents, and the text has to receive the
  // rewritten form.
  if (!acceptedByVariable(contents, code == kCharReturn) || !takeContents(contents, before)) {
    SetFocus();
    return;
  }
  if (code == kCharReturn) {
    ++nCurLine;
    nCurPos = 0;
  } else {
    nCurPos += step;
  }
  // The layout may have fewer lines than the caret expects; it then goes to the end of the last
  // line.
  if (nCurLine >= nLineCount) {
    nCurLine = std::max(nLineCount - 1, 0);
    nCurPos = currentLine() ? currentLine()->GetLength() : 0;
  } else if (nCurPos > currentLine()->GetLength() && nCurLine + 1 < nLineCount) {
    // Wrapping has moved the typed place to the next line. If the caret should stand at 11 and its
    // line now holds 6 positions, it goes to position 5 of the line below.
    nCurPos -= currentLine()->GetLength();
    ++nCurLine;
  }
  SetFocus();
}

// Removes what follows the caret; at the end of the contents there is nothing to remove and the
// caret is not even taken down.
void TOnScreenEdit::DeleteChar() {
  const TLine* line = currentLine();
  if (!line || (line->IsLastLine() && nCurPos >= line->GetLength()))
    return;
  KillFocus();
  const TRect before = deviceRect();
  const TVoraContents& old = pTextObject->Contents;
  const int index = insertionIndex();
  int count = 1;
  if (nCurPos >= line->GetLength()) {
    // At a line's end the break goes, with its own length; a line broken without one (a wrapped
    // paragraph line) loses the next character instead.
    const TLine* next = GetLine(nCurLine + 1);
    // With the caret at index 5 and the next line starting at 7, the break counts 2. If the next
    // line starts at 5 there is no break, and the maximum turns 0 into 1.
    const int breakLength = (next ? next->GetStart() : old.Length()) - index;
    count = std::max(breakLength, 1);
  } else {
    // The distance to the next valid position covers a whole character, so no half of a two-byte
    // character stays behind.
    count = line->NextPos(nCurPos) - nCurPos;
  }
  const TVoraContents contents = old.Left(index) + old.Mid(index + count, -1);
  // The answer is not needed: the removed part lies after the caret, so its line and position stay
  // the same either way, and SetFocus must follow a refusal too.
  takeContents(contents, before);
  SetFocus();
}
