#pragma once
// The character picker the edits offer in place of a system character map: a grid of the
// characters from the blank to U+024F; double-clicking one, or OK with one chosen, puts it on the
// clipboard. No other program is started.

#include <QDialog>

class QTableWidget;

class CharacterPicker : public QDialog {
  Q_OBJECT
public:
  static constexpr int kColumns = 16;
  static constexpr char16_t kFirst = 0x20, kLast = 0x24F;

  explicit CharacterPicker(QWidget* parent);

  QTableWidget* Grid() const { return grid; }
  // The chosen character; empty before a choice.
  QString Chosen() const;

  void accept() override;

private:
  QTableWidget* grid;
};
