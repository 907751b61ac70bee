#pragma once
// The dialog base of the common library: a dialog with a help topic, set up once before it is
// first shown. F1 and a Help button ask for the topic (outside/common/DialogHelp.h); a topic of 0
// has no help. OK closes through CloseWindow, which asks CanClose first; Cancel, Escape and the
// window's close box end with IDCANCEL without asking.
//
// The setting-up flag tells handlers that the dialog itself is changing its controls; the
// closing-down flag is set from the moment the dialog ends.

#include <QDialog>

class THelpDialog : public QDialog {
  Q_OBJECT
public:
  static constexpr int IDOK = 1;
  static constexpr int IDCANCEL = 2;

  THelpDialog(QWidget* parent, int helpTopic = 0);

  int GetHelpTopic() const { return nHelpTopic; }
  void SetHelpTopic(int topic) { nHelpTopic = topic; }
  void Set_bSettingUp(bool settingUp) { bSettingUp = settingUp; }
  bool Get_bSettingUp() const { return bSettingUp; }
  bool Get_bClosingDown() const { return bClosingDown; }

  // Sets the dialog up when that was not done yet; showing it does it too.
  void Setup();
  // Ends with the result when CanClose agrees.
  void CloseWindow(int result = IDOK);
  // Asks for the dialog's help topic.
  void Help();

  void accept() override { CloseWindow(IDOK); }
  void reject() override { done(IDCANCEL); }
  void done(int result) override;

protected:
  // Fills the controls; runs once, before the dialog is first shown.
  virtual void SetupWindow() {}
  virtual bool CanClose() { return true; }
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  int nHelpTopic;
  bool bSetUp = false;
  bool bSettingUp = false;
  bool bClosingDown = false;
};
