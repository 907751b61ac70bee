#pragma once
// The label set-up wizard's window: the five pages of TLabelWizard on the wizard frame. Every control
// carries its id as its object name ("117", "883", ...). Before each handler the window copies into
// the transfer record what the user changed (an edit only when typed into), and afterwards shows the
// record and the set-up's view records: enabled, shown, captions, the paper list, the page outline,
// the layout picture and the label preview, which moves to its marker on the stock page. It closes
// with 1 after Finish and 2 on Cancel.

#include "outside/common/ui/TWizzard.h"
#include "wizards/TLabelWizard.h"

#include <map>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class TLabelButton;
class TLabelPreview;
class TPrinterLayout;
class TUnitEdit;

class TLabelWizardWindow : public TWizzard {
  Q_OBJECT
public:
  // The side of the label preview and of its marker, in pixels.
  static constexpr int kPreviewSide = 160;

  TLabelWizardWindow(QWidget* parent, TLabel& label);
  ~TLabelWizardWindow() override;

  TLabelWizard& Model() const { return *model; }
  // The control with that id; none for an id the wizard does not have.
  QWidget* Control(int id) const;

protected:
  void TransferFromControls() override;
  void TransferToControls() override;

private:
  QWidget* printerPage();
  QWidget* stockPage();
  QWidget* paperPage();
  QWidget* layoutPage();
  QWidget* labelPage();
  template <class Widget, class... Args>
  Widget* make(int id, QWidget* page, Args&&... args);
  QAbstractButton* button(QAbstractButton* control, int textId, void (TBaseLabelDlg::*handler)());
  QComboBox* combo(int id, QWidget* page, void (TBaseLabelDlg::*handler)());
  TUnitEdit* length(int id, QWidget* page, void (TBaseLabelDlg::*handler)());
  // A count of labels: its edit with arrows beside it that step it by one, each step taken at once.
  QWidget* count(int id, QWidget* page);
  // A group box of rows, each a caption (its text id) and a control.
  QWidget* rows(QWidget* page, int titleId, std::initializer_list<std::pair<int, QWidget*>> entries);
  QLabel* caption(int id, int textId, QWidget* page);
  // A caption whose mnemonic goes to the control.
  static QLabel* buddy(const QString& text, QWidget* control, QWidget* page);
  std::function<void()> runner(void (TBaseLabelDlg::*handler)());
  void showViews();
  void showPictures();
  void placeLabelPreview();
  void takeFocusRequest();

  TLabelWizard* model;  // the frame's flow
  std::map<int, QWidget*> controls;
  QWidget* markerArea = nullptr;
  QWidget* previewArea = nullptr;
  TLabelButton* preview = nullptr;
  TLabelButton* marker = nullptr;
  TLabelPreview* outline = nullptr;
  TPrinterLayout* layoutPicture = nullptr;
  QComboBox* papers = nullptr;
  // True while the window shows the record: the controls' signals then run no handler.
  bool bShowing = false;
};

// Lets the label open the set-up wizard window.
int RunLabelWizard(QWidget* parent, TLabel& label, bool firstSetup, bool stock);
