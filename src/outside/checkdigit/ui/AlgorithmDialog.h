#pragma once
// The check-digit library's algorithm dialog: the user types a value and sees, for every algorithm
// of the library, the check characters it appends to that value (or that the value does not suit
// it). It changes nothing; Close ends it.

#include <QDialog>

class QLineEdit;
class QTableWidget;
class TAlgo;

class AlgorithmDialog : public QDialog {
  Q_OBJECT
public:
  static constexpr int kTitle = 96762, kValueLabel = 96763, kAlgorithmHeader = 96764, kCheckHeader = 96765,
                       kUnsuited = 96766;

  // selected: the row of the algorithm shown first (-1: none).
  AlgorithmDialog(const TAlgo& algo, int selected, QWidget* parent = nullptr);

  QLineEdit& ValueEdit() const { return *Value; }
  QTableWidget& Results() const { return *Table; }

private:
  void TryValue();

  const TAlgo& Algo;
  QLineEdit* Value;
  QTableWidget* Table;
};

// Makes TAlgo::Manipulate show AlgorithmDialog.
void InstallAlgorithmDialog();
