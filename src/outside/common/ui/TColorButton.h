#pragma once
// The common library's colour button: a push button whose face is a swatch of its colour, framed
// by the button's own edge.

#include "platform/TColor.h"

#include <QPushButton>

class TColorButton : public QPushButton {
  Q_OBJECT
public:
  TColorButton(QWidget* parent, int id);

  int Id() const { return ControlId; }
  void SetColor(TColor color);
  TColor GetColor() const { return Color; }

  // The swatch's inset from the button's edge, in pixels.
  static constexpr int kInset = 4;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  int ControlId;
  TColor Color = TColor::Black;
};
