#pragma once
// The splash window shown while the program starts without a document: a frameless window with the
// program's picture, the product's name and version, and a status line that the start-up fills in
// as it goes (the printers it reads, for instance). It paints at once when the status changes, since
// the start-up does not return to the event loop before it ends.

#include <QDialog>
#include <QImage>

class TSplashDialog : public QDialog {
  Q_OBJECT
public:
  static constexpr int kDialogId = 22022;
  static constexpr int kWidth = 420;
  static constexpr int kHeight = 220;
  // The height of the status line at the bottom.
  static constexpr int kStatusHeight = 28;

  explicit TSplashDialog(QWidget* parent = nullptr);

  // Shows the two texts, separated by a blank, in the status line.
  void SetStatusMsg(const QString& text, const QString& detail);
  const QString& StatusText() const { return Status; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QImage Picture;
  QString Title;
  QString Status;
};
