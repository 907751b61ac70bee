#pragma once
// The header panel of the downloader's windows: a one-line Title at the top left followed by an
// etched rule to the right edge, and a word-wrapped Description below. Disabled, its texts are drawn
// etched; with DisableAllControls, disabling it also disables every control on it (enabling it
// again does not enable them).

#include <QFrame>

class TQDPanel : public QFrame {
public:
  static constexpr int kMargin = 8;

  explicit TQDPanel(QWidget* parent);
  // A one-line header of a window: named, with the title and a blank description.
  static TQDPanel* Header(QWidget* parent, const char* name, const char* title);

  const QString& Title() const { return title_; }
  void SetTitle(const QString& title);
  const QString& Description() const { return description_; }
  void SetDescription(const QString& description);
  bool DisableAllControls() const { return disableAllControls_; }
  void SetDisableAllControls(bool disable) { disableAllControls_ = disable; }

  // Where the rule starts; it runs to the width less kMargin.
  QPoint RuleStart() const;

protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  void DrawText(QPainter& painter, const QRect& rect, int flags, const QString& text) const;

  QString title_;
  QString description_;
  bool disableAllControls_ = false;
};
