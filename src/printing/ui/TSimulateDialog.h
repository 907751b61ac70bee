#pragma once
// The step dialog of a simulation: after every simulated page it names the labels the page holds
// and the job's quantity, and returns the user's choice: next page (also on its own after 2 s
// while the delay runs), previous page, back to the print dialog, print, or Cancel. The delay flag
// and the dialog's place belong to the simulation, so both carry from page to page: every dialog
// opens with its right and bottom edges where the last one was left.

#include "outside/common/ui/THelpDialog.h"
#include "printing/TSimulateStep.h"

class QLabel;
class QPushButton;
class QTimer;
class TModule;

class TSimulateDialog : public THelpDialog {
  Q_OBJECT
public:
  static constexpr int kLabelsStatic = 201;
  static constexpr int kQuantityStatic = 202;
  static constexpr int kQuantityCaption = 203;
  // The print preview's help topic.
  static constexpr int kHelpTopic = 24340;

  // Sets the job's SimulateAction to 1 (open) until a button decides.
  TSimulateDialog(QWidget* parent, const TSimulateStep& step, bool& delay, TRect& place, const TModule* module = nullptr);

  // The button of a control id (101, 102, 104, 204, 205, 2).
  QPushButton* Button(int id) const;
  QTimer* DelayTimer() const { return Timer; }

  // Installs the dialog as the simulation's step dialog.
  static void Install();

protected:
  void SetupWindow() override;

private:
  QPushButton* addButton(int id, const QString& text);
  void startDelay();
  void EvTimer();
  void DelayClicked();
  // Keeps the place, sets SimulateAction and ends with result.
  void closeWith(int action, int result);

  TSimulateStep Step;
  bool& bDelay;
  TRect& Place;
  const TModule* Module;
  QLabel* Labels;
  QLabel* Quantity;
  QLabel* QuantityCaption;
  QTimer* Timer;
  QString CaptionOff;
  QString CaptionOn;
};
