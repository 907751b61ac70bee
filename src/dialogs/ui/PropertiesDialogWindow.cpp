/*
 * Builds the pages of the label properties dialog and carries values between their controls and
 * the global PropertiesDialogData. The page builders create the controls and register them by id
 * in Controls, and every later access goes through Control(). The constructor therefore builds the
 * pages first, then runs Dialog.SetupWindow(), and only then fills the controls. On closing,
 * CanClose() copies the editable values back before the model decides.
 */
#include "dialogs/ui/PropertiesDialogWindow.h"

#include "core/ResourceModule.h"
#include "dialogs/ui/LabelButtons.h"
#include "dialogs/ui/TLabelPreview.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kFirstPageText = 96661;
// Field texts are numbered in one run across the pages: general 96670 to 96680, summary 96681 to
// 96687, file information 96688 to 96693, revisions 96694 and 96695. Adding a control to one page
// shifts the texts of those after it.
constexpr int kFirstFieldText = 96670;
const char* const kRevisionSection = "IDSEC_PROPERTIES_REVHISTORY";
// The label icon's square on the general page.
constexpr int kIconSize = 32;

// Runs as an argument of the base class constructor, before the Dialog member exists, so it can
// use only the static page table.
std::vector<TMultiPage::Page> PageList() {
  std::vector<TMultiPage::Page> pages;
  for (const PropertiesDialog::PageEntry& entry : PropertiesDialog::PageTable())
    pages.push_back({QString::fromLatin1(entry.section), ResourceText(kFirstPageText + entry.index), entry.flag});
  return pages;
}

// The control ids of the general page's facts and attributes, and of the summary edits.
constexpr int kFactIds[] = {936, 937, 938, 939, 940, 941, 942};
// The order must match the array in showGeneral(): read-only, hidden, archive, system.
constexpr int kAttributeIds[] = {943, 944, 945, 946};
// The position in this list is the index into PropertiesDialogData.Summary, both when filling the
// edits and when reading them back.
constexpr int kSummaryIds[] = {947, 948, 949, 950, 951, 952, 953};

}  // namespace

PropertiesDialogWindow::PropertiesDialogWindow(QWidget* parent, TLabel& label)
    : TMultiPage(parent, PageList()), Dialog(label) {
  setWindowTitle(ResourceText(PropertiesDialog::kCaptionText));
  generalPage();
  summaryPage();
  auto* preview = new TLabelPreview(SectionPage(QStringLiteral("IDSEC_PROPERTIES_PREVIEW")), &label);
  (new QVBoxLayout(SectionPage(QStringLiteral("IDSEC_PROPERTIES_PREVIEW"))))->addWidget(preview);
  Controls[958] = preview;
  fileInfoPage();
  revisionPage();
  // The model is set up before any value is read from it or from PropertiesDialogData below.
  Dialog.SetupWindow();
  showGeneral();
  const PropertiesDialogXfer& x = PropertiesDialogData;
  for (int i = 0; i < int(std::size(kSummaryIds)); ++i)
    static_cast<QLineEdit*>(Control(kSummaryIds[i]))->setText(x.Summary[i]);
  static_cast<QLineEdit*>(Control(969))->setText(x.ProgramVersion);
  static_cast<QLineEdit*>(Control(970))->setText(x.FormatVersion);
  static_cast<QLineEdit*>(Control(971))->setText(x.FileInfo);
  static_cast<QCheckBox*>(Control(239))->setChecked(x.bReadOnlyLabel);
  static_cast<QCheckBox*>(Control(836))->setChecked(x.bPasswordLocked);
  auto* revisions = static_cast<QListWidget*>(Control(954));
  revisions->addItems(x.Revisions);
  // The row is selected before the signal is connected, so this does not call RevisionSelected();
  // showRevision() fills the two edits instead.
  revisions->setCurrentRow(x.SelectedRevision);
  showRevision();
  // The model must take the new row first, because showRevision() only copies what
  // PropertiesDialogData then holds. The row is -1 when the list has no current item.
  connect(revisions, &QListWidget::currentRowChanged, this, [this](int row) {
    Dialog.RevisionSelected(row);
    showRevision();
  });
  resize(560, 380);
}

// The callers in this class cast and use the result without a null check, so an id they ask for
// must have been registered by a page builder.
QWidget* PropertiesDialogWindow::Control(int id) const {
  const auto found = Controls.find(id);
  return found == Controls.end() ? nullptr : found->second;
}

void PropertiesDialogWindow::generalPage() {
  QWidget* page = SectionPage(QStringLiteral("IDSEC_PROPERTIES_GENERAL"));
  auto* form = new QFormLayout(page);
  auto* icon = new TLabelIconButton(page);
  icon->setFixedSize(kIconSize, kIconSize);
  icon->setFocusPolicy(Qt::NoFocus);
  form->addRow(icon);
  Controls[935] = icon;
  // Counts on through both loops: the seven facts take 96670 to 96676 and the four attributes
  // 96677 to 96680.
  int text = kFirstFieldText;
  for (int id : kFactIds) {
    auto* fact = new QLabel(page);
    fact->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(ResourceText(text++), fact);
    Controls[id] = fact;
  }
  for (int id : kAttributeIds) {
    auto* box = new QCheckBox(ResourceText(text++), page);
    // The attributes are for display only; showGeneral() sets them and CanClose() does not read
    // them.
    box->setEnabled(false);
    form->addRow(box);
    Controls[id] = box;
  }
}

void PropertiesDialogWindow::summaryPage() {
  QWidget* page = SectionPage(QStringLiteral("IDSEC_PROPERTIES_SUMMARY"));
  auto* form = new QFormLayout(page);
  // Skips the 7 + 4 texts of the general page, so the first summary label is 96681.
  int text = kFirstFieldText + int(std::size(kFactIds) + std::size(kAttributeIds));
  for (int id : kSummaryIds) {
    auto* edit = new QLineEdit(page);
    edit->setMaxLength(PropertiesDialog::kSummaryLength);
    form->addRow(ResourceText(text++), edit);
    Controls[id] = edit;
  }
}

void PropertiesDialogWindow::fileInfoPage() {
  QWidget* page = SectionPage(QStringLiteral("IDSEC_PROPERTIES_FILEINFO"));
  auto* form = new QFormLayout(page);
  // Skips 7 + 4 + 7 = 18 texts, so the first label here is 96688; the two boxes and the button
  // follow the three edits.
  int text = kFirstFieldText + int(std::size(kFactIds) + std::size(kAttributeIds) + std::size(kSummaryIds));
  for (const auto& [id, length] : {std::pair{969, PropertiesDialog::kVersionLength},
                                   {970, PropertiesDialog::kVersionLength},
                                   {971, PropertiesDialog::kFileInfoLength}}) {
    auto* edit = new QLineEdit(page);
    edit->setMaxLength(length);
    edit->setReadOnly(true);
    form->addRow(ResourceText(text++), edit);
    Controls[id] = edit;
  }
  for (int id : {239, 836}) {
    auto* box = new QCheckBox(ResourceText(text++), page);
    form->addRow(box);
    Controls[id] = box;
  }
  auto* setPassword = new QPushButton(ResourceText(text), page);
  form->addRow(setPassword);
  Controls[837] = setPassword;
  // With the four pages of the table the label's lock is not offered here.
  const bool fourPages = PropertiesDialog::PageTable().size() == 4;
  // The controls are hidden rather than left out, because the constructor sets both boxes and
  // CanClose() reads them. Hidden, they hand back the values they were given.
  for (int id : {239, 836, 837}) {
    Controls[id]->setEnabled(!fourPages);
    Controls[id]->setVisible(!fourPages);
  }
}

void PropertiesDialogWindow::revisionPage() {
  QWidget* page = SectionPage(QString::fromLatin1(kRevisionSection));
  auto* form = new QFormLayout(page);
  auto* list = new QListWidget(page);
  form->addRow(list);
  Controls[954] = list;
  // The 24 texts before this page are 11 general, 7 summary and 6 file information ones. Id 955
  // takes 96694 and 956 takes 96695.
  const int text = kFirstFieldText + 24;
  for (int id : {955, 956}) {
    auto* edit = new QLineEdit(page);
    edit->setReadOnly(true);
    form->addRow(ResourceText(text + id - 955), edit);
    Controls[id] = edit;
  }
}

// The facts are matched to kFactIds by position, from the name at 936 to the access time at 942; a
// change in one list needs the same change in the other.
void PropertiesDialogWindow::showGeneral() {
  const PropertiesDialog::FileFacts& f = Dialog.GetFileFacts();
  const QString facts[] = {f.Name, f.Type, f.Folder, f.Size, f.Created, f.Modified, f.Accessed};
  for (int i = 0; i < int(std::size(kFactIds)); ++i)
    static_cast<QLabel*>(Control(kFactIds[i]))->setText(facts[i]);
  const bool attributes[] = {f.bReadOnly, f.bHidden, f.bArchive, f.bSystem};
  for (int i = 0; i < int(std::size(kAttributeIds)); ++i)
    static_cast<QCheckBox*>(Control(kAttributeIds[i]))->setChecked(attributes[i]);
}

void PropertiesDialogWindow::showRevision() {
  static_cast<QLineEdit*>(Control(955))->setText(PropertiesDialogData.RevisionKind);
  static_cast<QLineEdit*>(Control(956))->setText(PropertiesDialogData.RevisionComment);
}

// The values are stored before the model is asked, so they stay in PropertiesDialogData even when
// it refuses to close. The read-only edits are not copied back.
bool PropertiesDialogWindow::CanClose() {
  PropertiesDialogXfer& x = PropertiesDialogData;
  for (int i = 0; i < int(std::size(kSummaryIds)); ++i)
    x.Summary[i] = static_cast<QLineEdit*>(Control(kSummaryIds[i]))->text();
  x.bReadOnlyLabel = static_cast<QCheckBox*>(Control(239))->isChecked();
  x.bPasswordLocked = static_cast<QCheckBox*>(Control(836))->isChecked();
  return Dialog.CanClose();
}
