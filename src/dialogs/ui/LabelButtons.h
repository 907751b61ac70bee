#pragma once
// Owner-drawn buttons of the label dialogs: the set-up's label preview (a picture drawn by the
// set-up), a label's stored preview picture, and the program icon.

#include <QImage>
#include <QPushButton>

class TLabel;

// Shows the set-up's preview picture stretched over the button.
class TLabelButton : public QPushButton {
public:
  explicit TLabelButton(QWidget* parent) : QPushButton(parent) {}
  // The picture and the part of it (from its top left corner) to show; a null picture shows none.
  void SetMemDC(const QImage& picture, QSize size);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QImage Picture;
  QSize PictureSize;
};

// Shows a label's preview picture on black, made on the first paint in the button's size.
class TLabelPreviewButton : public QPushButton {
public:
  TLabelPreviewButton(QWidget* parent, TLabel* label) : QPushButton(parent), Label(label) {}

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  TLabel* Label;
  QImage Picture;
  bool bTried = false;
};

// Shows the program's icon at the top left corner; the question-mark icon when it is not shipped.
class TLabelIconButton : public QPushButton {
public:
  explicit TLabelIconButton(QWidget* parent) : QPushButton(parent) {}

protected:
  void paintEvent(QPaintEvent* event) override;
};
