#pragma once
// The export-variant dialog: the user picks one of the driver's export-to-form variants. Empty
// names are not listed; each listed entry keeps its position in the driver's list as its index.

#include <QByteArray>
#include <QDialog>

#include <array>

class QLabel;
class QListWidget;

class TAdvancedExport : public QDialog {
  Q_OBJECT
public:
  static constexpr int kListId = 898;
  static constexpr int kTextId = 899;

  explicit TAdvancedExport(QWidget* parent);

  // Takes count names (at most eight) of 64 bytes at most each.
  void SetData(const std::array<QByteArray, 8>& names, int count);
  // The chosen variant: the driver's index of the selected entry (0 before a choice).
  int GetValueIndex() const { return nValueIndex; }

  QListWidget* List() const { return pList; }

  void done(int result) override;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void SetupWindow();

  QListWidget* pList;
  QLabel* pText;
  std::array<QByteArray, 8> names;
  int nValueIndex = 0;
};
