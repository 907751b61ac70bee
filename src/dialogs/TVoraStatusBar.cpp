/*
 * Turns a label window's values into pane texts, stores them and passes them to the attached
 * window. The setters that name a child go through Show, which drops the text unless that child is
 * active; SetNotice and ClearAll skip that test. Texts is written even with no window attached, so
 * GetPane still answers. Changing the active child or the window refreshes nothing by itself, so
 * the values must be fed again.
 */
#include "dialogs/TVoraStatusBar.h"

#include <QFileInfo>

TVoraStatusBar* StatusBar = nullptr;

namespace {

constexpr int kUnitDot = 2;
constexpr int kNoSize = -1;
// Between the form and its file.
const QString kFormSeparator = QStringLiteral("   ");

}  // namespace

// Dots lose their fraction and are padded to four digits, so x 12.7 shows as 0012, while the other
// units show 12.70. The size is left out when either width or height is -1.
QString TVoraStatusBar::PositionText(double x, double y, int unit, double width, double height, int kind) {
  const bool dots = unit == kUnitDot;
  QString size;
  if (width != kNoSize && height != kNoSize)
    size = dots ? QString::asprintf("  |  %04d x %04d", int(width), int(height))
                : QString::asprintf("  |  %.2f x %.2f", width, height);
  switch (kind) {
  case PositionXOnly:
    return (dots ? QString::asprintf("X: %04d", int(x)) : QString::asprintf("X:%6.2f", x)) + size;
  case PositionYOnly:
    return (dots ? QString::asprintf("Y: %04d", int(y)) : QString::asprintf("Y:%6.2f", y)) + size;
  default:
    return (dots ? QString::asprintf("X:  %04d  Y:  %04d", int(x), int(y)) : QString::asprintf("X:%6.2f Y:%6.2f", x, y)) +
           size;
  }
}

// The cut comes first, so a separator beyond kMaxFormText is not found. "A4   forms/a4.frm"
// becomes "A4   A4.FRM".
QString TVoraStatusBar::FormText(const QString& text) {
  const QString kept = text.left(kMaxFormText);
  const qsizetype at = kept.indexOf(kFormSeparator);
  const QString prefix = at < 0 ? QString() : kept.left(at);
  const QString file = at < 0 ? kept : kept.mid(at + kFormSeparator.size());
  return prefix + kFormSeparator + QFileInfo(file).fileName().toUpper();
}

void TVoraStatusBar::DoubleClick(int pane, bool control) {
  if (!Post)
    return;
  if (pane == PanePrinter)
    Post(control ? kPrintSetupCommand : kPrinterPropertiesCommand);
  else if (pane == PaneForm)
    Post(kFormCommand);
}

void TVoraStatusBar::Show(const ViewChildFrame* child, int pane, const QString& text) {
  // A null child would equal a null ActiveChild, so it is tested separately.
  if (!child || child != ActiveChild)
    return;
  Texts[pane] = text;
  if (Window)
    Window->ShowPane(pane, text);
}

void TVoraStatusBar::SetPosition(const ViewChildFrame* child, double x, double y, int unit, double width, double height,
                                 int kind) {
  Show(child, PanePosition, PositionText(x, y, unit, width, height, kind));
}

void TVoraStatusBar::SetPrinter(const ViewChildFrame* child, const QString& name) { Show(child, PanePrinter, name); }

void TVoraStatusBar::SetForm(const ViewChildFrame* child, const QString& text) { Show(child, PaneForm, FormText(text)); }

void TVoraStatusBar::SetModified(const ViewChildFrame* child, bool modified) {
  Show(child, PaneModified, modified ? QStringLiteral("*") : QString());
}

void TVoraStatusBar::SetInfo(const ViewChildFrame* child, const QString& text) { Show(child, PaneInfo, text); }

void TVoraStatusBar::SetNotice(const QString& text) {
  Texts[PaneInfo] = text;
  if (Window)
    Window->ShowPane(PaneInfo, text);
}

void TVoraStatusBar::ClearAll() {
  for (int pane = 0; pane < kPaneCount; ++pane) {
    Texts[pane].clear();
    if (Window)
      Window->ShowPane(pane, QString());
  }
}
