#pragma once
// The page outline of the label set-up: a rounded white outline, lying or standing as the shown
// page is wider or higher, with the set-up's mark in its middle.

#include <QImage>
#include <QSize>
#include <QWidget>

class TLabel;

class TLabelPreview : public QWidget {
public:
  // The shown page starts as the label's page and orientation.
  TLabelPreview(QWidget* parent, TLabel* label);

  // The page width and height shown, label units.
  void DimChanged(QSize size);
  // A change of orientation exchanges the shown width and height.
  void SetOrientation(bool landscape);
  QSize ShownSize() const { return Shown; }
  void InvalidateParent();

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  TLabel* Label;
  QSize Shown;
  bool Landscape = false;
  QImage Mark;
};
