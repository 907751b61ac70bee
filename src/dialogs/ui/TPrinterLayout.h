#pragma once
// The layout picture of the label set-up: how the label leaves the printer. Four pictures from the
// first id on (portrait, landscape, and the two turned by the driver's layout origin or rotation);
// the one shown follows the orientation, the rotated value and the driver's layout origin.

#include <QImage>
#include <QWidget>

#include <array>

class TLabel;

class TPrinterLayout : public QWidget {
public:
  TPrinterLayout(QWidget* parent, int firstPicture, TLabel* label = nullptr);

  void SetRotated(int rotated);
  void SetOrientation(bool landscape);
  void SetLayout(int rotated, bool landscape);
  void SetNullLayout(int nullLayout);
  // The picture for the orientation and rotated value with the driver's layout origin (-1: the
  // driver has none): 0 portrait, 1 landscape, 2 and 3 the same turned.
  static int GetLayoutNum(bool landscape, int rotated, int nullLayout);
  int GetLayoutNum(bool landscape, int rotated) const { return GetLayoutNum(landscape, rotated, NullLayout); }
  // The picture painted last.
  int ShownPicture() const { return Shown; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  TLabel* Label;
  std::array<QImage, 4> Pictures;
  int Rotated = 0;
  bool Landscape = false;
  int NullLayout = -1;
  int Shown = -1;
};
