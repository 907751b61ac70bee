#pragma once
// The editing services of a widget window (platform/EditWindow.h): its rectangle, its repainting,
// the scroll bars of the scroll area whose viewport it is, and a CaretWidget for its caret. The
// services live as a child object of the widget and go with it.

#include "platform/EditWindow.h"
#include "platform/ui/CaretWidget.h"

#include <QObject>
#include <QPointer>

class QAbstractScrollArea;
class QWidget;

class WidgetEditWindow : public QObject, public EditWindow {
  Q_OBJECT

public:
  explicit WidgetEditWindow(QWidget& window);
  // The services of the widget, made on first use.
  static WidgetEditWindow& Of(QWidget& window);

  TRect GetClientRect() const override;
  void InvalidateRect(const TRect& rect) override;
  Scroller GetScroller() const override;
  void ScrollBy(int dx, int dy) override;
  void CreateCaret(const TBitmap& picture) override;
  void DestroyCaret() override;
  void ShowCaret() override;
  void HideCaret() override;
  void SetCaretPos(const TPoint& point) override;

  // The window's caret, null while it has none.
  CaretWidget* Caret() const { return caret_; }

private:
  QAbstractScrollArea* scrollArea() const;

  QWidget& window_;
  QPointer<CaretWidget> caret_;
};

// Makes FindEditWindow answer with the services of the widget a handle names.
void InstallWidgetEditWindows();
