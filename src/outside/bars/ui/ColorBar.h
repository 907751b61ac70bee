#pragma once
// The colour bar of the side bars: a button for each colour the toolbar library shows (its sixteen
// standard colours, or the colours of the label's printer, SetCustomColors), whose picture is the
// colour. A click posts the colour's index to the target window (BarsMessage::kSidebarSetColor),
// which colours the selected objects, or with Ctrl held fills the selected shapes that have a fill.
// The selection's colour, when the library shows one (SetSelectedColor without the mixed flag), is
// the checked button. Across a horizontal bar the buttons stand in two rows, down a vertical one in
// two columns.

#include "platform/TColor.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class QAbstractButton;
class QGridLayout;
class QToolButton;

class ColorBar : public QWidget {
  Q_OBJECT
public:
  // The bar's item in a layout of the language module, and the id of its hint.
  static constexpr int kItem = 32114;

  ColorBar(QObject* target, const QString& hint, QWidget* parent = nullptr);
  ~ColorBar() override;

  void SetOrientation(Qt::Orientation orientation);
  // The button of the colour-bar index; null without one.
  QAbstractButton* ButtonOf(int index) const;

private:
  void Refill();
  void Arrange();

  QPointer<QObject> Target;
  QString Hint;
  Qt::Orientation Orientation = Qt::Vertical;
  QGridLayout* Grid;
  std::vector<QToolButton*> Buttons;
  std::vector<TColor> Shown;
  int Listener = 0;
};
