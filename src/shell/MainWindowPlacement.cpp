#include "shell/MainWindowPlacement.h"

#include "core/TRegProfile.h"

namespace MainWindowPlacement {

namespace {

constexpr int kSmallest = 50;
constexpr int kDefaultWidth = 800;
constexpr int kDefaultHeight = 600;

TRegProfile placementSection() { return TRegProfile("MainWindow", true); }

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
