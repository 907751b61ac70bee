#pragma once
// Toolbar pieces in a flat style: TVControlBar, a tool bar framed by an etched edge;
// TFlatButtonGadget, a tool button that shows no edge until the mouse is over it, shows another
// image while hovered and can be a two-state button that sends a second command; and
// TFlatSeparatorGadget, a gap without a line.
//
// A button's glyph holds its images side by side, all of one size: the hovered image and the
// normal one, then (two-state buttons) the same pair for the second state.

#include <QPixmap>
#include <QToolBar>
#include <QWidget>

class TVControlBar : public QToolBar {
  Q_OBJECT
public:
  explicit TVControlBar(QWidget* parent = nullptr, Qt::Orientation direction = Qt::Horizontal);

protected:
  void paintEvent(QPaintEvent* event) override;
};

class TFlatButtonGadget : public QWidget {
  Q_OBJECT
public:
  enum Type { Command = 0, Exclusive = 1, NonExclusive = 2 };
  enum State { Up = 0, Down = 1, Indeterminate = 2 };
  enum Border { Plain, Raised, ButtonDn };

  TFlatButtonGadget(QWidget* parent, const QPixmap& glyph, int id, Type type = Command, bool enabled = true,
                    State state = Up, bool twoState = false, int secondCommand = 0);

  int Id() const { return GadgetId; }
  State GetState() const { return ButtonState; }
  void SetState(State state);
  bool IsSecond() const { return bSecond; }
  bool IsMouseIn() const { return bMouseIn; }
  // The image shown and the edge drawn now.
  int ImageIndex() const;
  Border BorderStyle() const;
  QSize sizeHint() const override;

signals:
  // The command of an activation: the id, or the second command in the second state.
  void CommandSent(int command);

protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  void activate();

  QPixmap Glyph;
  int GadgetId;
  Type ButtonType;
  State ButtonState;
  bool bTwoState;
  int SecondCommand;
  bool bMouseIn = false;
  bool bSecond = false;
  bool bPressed = false;
};

class TFlatSeparatorGadget : public QWidget {
  Q_OBJECT
public:
  // A height of 0 gives five sizing-frame heights.
  TFlatSeparatorGadget(QWidget* parent, int size, int height, int id);
  int Id() const { return GadgetId; }
  static int SizingFrameHeight(const QWidget& widget);

private:
  int GadgetId;
};
