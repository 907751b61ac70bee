#pragma once
// The label properties dialog (PropertiesDialog) as a window: the general page with the file's
// facts, the summary the user edits, the label's preview, the file information and the revision
// history, each a page of the multi-page dialog. OK puts the edits into the model, which writes
// them into the label; Cancel leaves the label alone.

#include "dialogs/PropertiesDialog.h"
#include "outside/common/ui/TMultiPage.h"

#include <array>
#include <map>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class PropertiesDialogWindow : public TMultiPage {
  Q_OBJECT
public:
  PropertiesDialogWindow(QWidget* parent, TLabel& label);

  // The control of that id, or null.
  QWidget* Control(int id) const;

protected:
  bool CanClose() override;

private:
  void generalPage();
  void summaryPage();
  void fileInfoPage();
  void revisionPage();
  void showGeneral();
  void showRevision();

  PropertiesDialog Dialog;
  std::map<int, QWidget*> Controls;
};
