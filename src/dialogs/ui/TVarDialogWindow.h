#pragma once
// The window of the variable dialog (TVarDialog): every field of the variable's dialog record on
// five pages (the value's shape, the prompt, the pictures, the steps, the limits and rollover),
// OK and Cancel. Each control carries the record field's name as its object name. The controls
// show the record when the window opens; OK takes them back into the record and closes the window
// only when the dialog's check lets the record through, else the check's message is reported and
// the window stays open. Another kind or format chosen offers the pictures a new variable of that
// kind and format takes, chosen (a printer clock's from its printer's formats). Its texts come from
// the language module.

#include <QDialog>

#include <functional>
#include <vector>

class QComboBox;
class QLineEdit;
class QTabWidget;
class QWidget;
class TVarDialog;

class TVarDialogWindow : public QDialog {
  Q_OBJECT
public:
  TVarDialogWindow(QWidget* parent, TVarDialog& dialog);

  // The control bound to a field of the record, by its object name.
  template <class Control>
  Control* Field(const char* name) const {
    return findChild<Control*>(QLatin1String(name));
  }
  QTabWidget* Pages() const { return pPages; }

  void done(int result) override;

private:
  QWidget* valuePage();
  QWidget* promptPage();
  QWidget* picturePage();
  QWidget* stepPage();
  QWidget* limitsPage();
  // Shows the steps of the chosen format (counter, date or time) and the controls the chosen kind
  // uses.
  void followChoices();
  // Takes every control into the record.
  void takeControls();
  // After the kind or the format changed: the picture lists show what a new variable of the kind
  // and format takes.
  void offerNewPictures();

  TVarDialog& Dialog;
  QTabWidget* pPages;
  QComboBox* pInputTypes = nullptr;
  QComboBox* pFormats = nullptr;
  QLineEdit* pDefaultValue = nullptr;
  QComboBox* pPictureTypes = nullptr;
  QComboBox* pInputPictures = nullptr;
  QComboBox* pOutputPictures = nullptr;
  std::vector<QWidget*> CounterSteps, DateSteps, TimeSteps, PromptControls, ValueControls;
  std::vector<std::function<void()>> Takes;
};

// The variable dialog runs this window from now on.
void InstallVarDialog();
