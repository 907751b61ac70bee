#include "shell/MainWindowPlacement.h"

#include "core/TRegProfile.h"

#include <algorithm>
#include <climits>

namespace MainWindowPlacement {

namespace {

constexpr int kSmallest = 50;
constexpr int kDefaultWidth = 800;
constexpr int kDefaultHeight = 600;
constexpr const char* kRectNames[] = {"Left", "Top", "Right", "Bottom"};

TRegProfile placementSection() { return TRegProfile("MainWindow", true); }

bool isRectStored() {
  TRegProfile placement = placementSection();
  return std::any_of(std::begin(kRectNames), std::end(kRectNames),
                     [&placement](const char* name) { return placement.GetInt(name, INT_MIN) != INT_MIN; });
}

// The smaller of two lengths, then the start moved so that the span ends inside [first, first + room).
void fitSpan(int& start, int& length, int first, int room) {
  length = std::min(length, room);
  start = std::clamp(start, first, first + room - length);
}

}  // namespace

QRect ReadRect() {
  TRegProfile placement = placementSection();
  const int left = std::max(0, placement.GetInt("Left", 0));
  const int top = std::max(0, placement.GetInt("Top", 0));
  int right = placement.GetInt("Right", kDefaultWidth);
  int bottom = placement.GetInt("Bottom", kDefaultHeight);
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

int ReadShowCommand() { return placementSection().GetInt("CmdShow", Normal); }

void WriteShowCommand(int command) { placementSection().WriteInt("CmdShow", command); }

void Save(const QRect& rect, bool bMaximised, bool bMinimised) {
  TRegProfile placement = placementSection();
  if (!bMinimised) {
    placement.WriteInt("Left", rect.left());
    placement.WriteInt("Top", rect.top());
    placement.WriteInt("Right", rect.left() + rect.width());
    placement.WriteInt("Bottom", rect.top() + rect.height());
  }
  placement.WriteInt("CmdShow", bMaximised ? Maximised : Normal);
}

}  // namespace MainWindowPlacement
