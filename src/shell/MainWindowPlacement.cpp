/*
 * Turns the main window's stored edges into a rectangle to open at, and back into edges on
 * closing. The stored right and bottom lie just past the window, while QRect's own right() and
 * bottom() are one less; ReadRect and Save convert between the two. ReadRectWithin takes
 * ReadRect's result and fits it to the screen one axis at a time.
 */
#include "shell/MainWindowPlacement.h"

#include "core/DeskTopSettings.h"
#include "platform/Registry.h"

#include <algorithm>

namespace MainWindowPlacement {

namespace {

using DeskTopSettings::Kept;

constexpr int kSmallest = 50;
constexpr int kDefaultWidth = 800;
constexpr int kDefaultHeight = 600;
constexpr Kept kRect[] = {Kept::WindowLeft, Kept::WindowTop, Kept::WindowRight, Kept::WindowBottom};

bool isRectStored() { return std::any_of(std::begin(kRect), std::end(kRect), DeskTopSettings::IsStored); }

// The smaller of two lengths, then the start moved so that the span ends inside [first, first + room).
void fitSpan(int& start, int& length, int first, int room) {
  // The length is cut first so that the upper bound below never falls under first, as std::clamp
  // requires. In a room of 1280 from 0, a start of 1500 with length 800 becomes 480.
  length = std::min(length, room);
  start = std::clamp(start, first, first + room - length);
}

}  // namespace

QRect ReadRect() {
  const int left = std::max(0, DeskTopSettings::ReadNumber(Kept::WindowLeft));
  const int top = std::max(0, DeskTopSettings::ReadNumber(Kept::WindowTop));
  int right = DeskTopSettings::ReadNumber(Kept::WindowRight);
  int bottom = DeskTopSettings::ReadNumber(Kept::WindowBottom);
  // Measured from the corrected left: a stored -200 and 30 give 0 and 30, too narrow, so right
  // becomes 800.
  if (right - left < kSmallest)
    right = left + kDefaultWidth;
  if (bottom - top < kSmallest)
    bottom = top + kDefaultHeight;
  return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

QRect ReadRectWithin(const QRect& available) {
  if (!isRectStored()) {
    QRect middle(QPoint(), available.size() * 7 / 8);
    middle.moveCenter(available.center());
    return middle;
  }
  const QRect stored = ReadRect();
  int left = stored.left(), top = stored.top(), width = stored.width(), height = stored.height();
  fitSpan(left, width, available.left(), available.width());
  fitSpan(top, height, available.top(), available.height());
  return QRect(left, top, width, height);
}

int ReadShowCommand() { return DeskTopSettings::ReadNumber(Kept::WindowShow); }

void WriteShowCommand(int command) { DeskTopSettings::Write(Kept::WindowShow, command); }

void Save(const QRect& rect, bool bMaximised, bool bMinimised) {
  const Registry::Batch batch;
  // A minimised window leaves the edges of the earlier save in place.
  if (!bMinimised) {
    DeskTopSettings::Write(Kept::WindowLeft, rect.left());
    DeskTopSettings::Write(Kept::WindowTop, rect.top());
    DeskTopSettings::Write(Kept::WindowRight, rect.left() + rect.width());
    DeskTopSettings::Write(Kept::WindowBottom, rect.top() + rect.height());
  }
  DeskTopSettings::Write(Kept::WindowShow, bMaximised ? Maximised : Normal);
}

}  // namespace MainWindowPlacement
