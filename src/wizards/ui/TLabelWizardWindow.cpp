/*
 * Builds the five pages of the label wizard and moves the setup record between them and the
 * TLabelWizard model. The page builders file each control under its id, and the tables above the
 * class code pair those ids with record fields for both transfers. User actions go through runner,
 * which passes the chosen model method to Run. TransferToControls shows the resulting record,
 * control states, pictures and focus, and blocks handlers meanwhile. All pages must therefore
 * exist before the first transfer, and each id in a table must belong to a control of the type it
 * is cast to.
 */
#include "wizards/ui/TLabelWizardWindow.h"

#include "core/ResourceModule.h"
#include "dialogs/ui/LabelButtons.h"
#include "dialogs/ui/TLabelPreview.h"
#include "dialogs/ui/TPrinterLayout.h"
#include "label/TLabel.h"
#include "outside/common/ui/TNumEdit.h"
#include "outside/common/ui/TUnitEdit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

using namespace labelsetup;

namespace {

// Texts of the pages' captions.
constexpr int kPrinterCaption = 18901, kPrinterSetupText = 8001, kOrientationText = 18903, kPortraitText = 18904,
              kLandscapeText = 18905, kPaperCaption = 18902, kDescriptionCaption = 9098, kStockManagementText = 96110,
              kAcrossText = 9051, kDownText = 9052, kLabelSizeText = 12104, kGapsText = 12105,
              kLabelsOnPageText = 12106, kPaperSizeText = 12107, kLeftText = 7531, kRightText = 7532;
constexpr int kDefaultPrinterText = 97040, kRotatedText = 97041, kMergeText = 97042, kKeepText = 97043,
              kBothSidesText = 97044, kStockTypeCaption = 97045, kStockNameCaption = 97046, kLinkedText = 97047,
              kAutomaticText = 97048, kSheetsText = 97049, kWidthText = 97050, kHeightText = 97051,
              kMarginsText = 97052, kTopText = 97053, kBottomText = 97054, kLayoutNoteText = 97055,
              kRadiiText = 97056;

// The check boxes and option buttons and their states in the record.
const std::pair<int, TCheckState TBaseLabelDlgXfer::*> kStates[] = {
    {kDefaultPrinter, &TBaseLabelDlgXfer::DefaultPrinter}, {kAutomatic, &TBaseLabelDlgXfer::Automatic},
    {kSheets, &TBaseLabelDlgXfer::Sheets},                 {kBothSides, &TBaseLabelDlgXfer::BothSides},
    {kPortrait, &TBaseLabelDlgXfer::Portrait},             {kLandscape, &TBaseLabelDlgXfer::Landscape},
    {kLinked, &TBaseLabelDlgXfer::Linked},                 {kMerge, &TBaseLabelDlgXfer::Merge},
    {kKeep, &TBaseLabelDlgXfer::Keep},                     {kRotated, &TBaseLabelDlgXfer::Rotated}};

// The unit edits and their lengths in the record.
const std::pair<int, TUnit TBaseLabelDlgXfer::*> kLengths[] = {
    {kPageHeight, &TBaseLabelDlgXfer::PageHeight},  {kPageWidth, &TBaseLabelDlgXfer::PageWidth},
    {kGapX, &TBaseLabelDlgXfer::GapX},              {kGapY, &TBaseLabelDlgXfer::GapY},
    {kLabelWidth, &TBaseLabelDlgXfer::LabelWidth},  {kLabelHeight, &TBaseLabelDlgXfer::LabelHeight},
    {kLeftMargin, &TBaseLabelDlgXfer::LeftMargin},  {kRightMargin, &TBaseLabelDlgXfer::RightMargin},
    {kTopMargin, &TBaseLabelDlgXfer::TopMargin},    {kBottomMargin, &TBaseLabelDlgXfer::BottomMargin},
    {kRadiusX, &TBaseLabelDlgXfer::RadiusX},        {kRadiusY, &TBaseLabelDlgXfer::RadiusY}};

// The combo boxes and their lists in the record.
const std::pair<int, TComboBoxData TBaseLabelDlgXfer::*> kLists[] = {
    {kStockType, &TBaseLabelDlgXfer::StockTypes},
    {kStockName, &TBaseLabelDlgXfer::StockNames},
    {kPrinterList, &TBaseLabelDlgXfer::Printers}};

// Refills the box only when its count or one of its texts differs from the list, and sets the
// selection either way. An index of -1 shows no selection.
void ShowList(QComboBox& box, const TComboBoxData& list) {
  bool same = box.count() == list.GetCount();
  for (int i = 0; same && i < box.count(); ++i)
    same = box.itemText(i) == list.Strings[size_t(i)];
  if (!same) {
    box.clear();
    for (const QString& text : list.Strings)
      box.addItem(text);
  }
  box.setCurrentIndex(list.HasSelection() ? list.Selection : -1);
}

// An index means something only if the box shows the list it is stored in. If the box still has 3
// entries and the list now has 5, the list keeps its own selection.
void TakeSelection(const QComboBox& box, TComboBoxData& list) {
  if (box.count() == list.GetCount())
    list.Selection = box.currentIndex();
}

}  // namespace

TLabelWizardWindow::TLabelWizardWindow(QWidget* parent, TLabel& label)
    : TWizzard(parent, std::make_unique<TLabelWizard>(label), ResourceModule),
      model(static_cast<TLabelWizard*>(&Flow())) {
  setObjectName(QStringLiteral("TLabelWizard"));
  for (QWidget* page : {printerPage(), stockPage(), paperPage(), layoutPage(), labelPage()})
    AddPage(page);
  // Asking for winId makes Qt create the native window, so the model has a valid owner handle
  // before the dialog is shown.
  model->Owner = HWND(winId());
  model->SetPreviewSize(QSize(kPreviewSide, kPreviewSide));
  resize(760, 460);
}

TLabelWizardWindow::~TLabelWizardWindow() = default;

// Null for an unknown id, without adding an empty entry to the map; takeFocusRequest relies on
// that.
QWidget* TLabelWizardWindow::Control(int id) const {
  const auto found = controls.find(id);
  return found == controls.end() ? nullptr : found->second;
}

// Creates a control with the page as its parent and files it under its id, which is also its
// object name. Further arguments follow the parent in the widget's constructor. Using an id twice
// would replace the earlier entry.
template <class Widget, class... Args>
Widget* TLabelWizardWindow::make(int id, QWidget* page, Args&&... args) {
  auto* widget = new Widget(page, std::forward<Args>(args)...);
  widget->setObjectName(QString::number(id));
  controls[id] = widget;
  return widget;
}

// Wraps a model method for use as a signal handler. Nothing runs while the record is being shown:
// disabling or hiding an edit that has the focus can end its editing, and that isn't a user's
// change.
std::function<void()> TLabelWizardWindow::runner(void (TBaseLabelDlg::*handler)()) {
  return [this, handler] {
    if (!bShowing)
      Run([this, handler] { (model->*handler)(); });
  };
}

QAbstractButton* TLabelWizardWindow::button(QAbstractButton* control, int textId, void (TBaseLabelDlg::*handler)()) {
  control->setText(Text(textId));
  // Qt makes push buttons in a dialog auto-default, so Enter could press this one instead of the
  // wizard's own button.
  if (auto* push = qobject_cast<QPushButton*>(control))
    push->setAutoDefault(false);
  // Without a handler the button does nothing at once; its state is picked up at the next
  // TransferFromControls.
  if (handler)
    connect(control, &QAbstractButton::clicked, this, runner(handler));
  return control;
}

QComboBox* TLabelWizardWindow::combo(int id, QWidget* page, void (TBaseLabelDlg::*handler)()) {
  auto* box = make<QComboBox>(id, page);
  // The activated signal comes from the user's choice alone, so the setCurrentIndex in ShowList
  // doesn't set off the handler.
  connect(box, &QComboBox::activated, this, runner(handler));
  return box;
}

// The edit takes its id in its constructor, so it is filed here by hand and not through make. It
// reports when editing ends.
TUnitEdit* TLabelWizardWindow::length(int id, QWidget* page, void (TBaseLabelDlg::*handler)()) {
  auto* edit = new TUnitEdit(page, id, false, TUnitEdit::kNoLimit, TUnitEdit::kNoLimit, 0);
  controls[id] = edit;
  connect(edit, &QLineEdit::editingFinished, this, runner(handler));
  return edit;
}

// Joins a number edit with an up and a down arrow and returns the box around them for the layout.
// The map holds the edit itself, which is what the transfers read and write.
QWidget* TLabelWizardWindow::count(int id, QWidget* page) {
  constexpr int kFewest = 1, kMost = 1000;
  auto* edit = new TExNumEdit(page, id, kFewest, kMost, 0);
  controls[id] = edit;
  connect(edit, &QLineEdit::editingFinished, this, runner(&TBaseLabelDlg::LabelDimChanged));
  auto* box = new QWidget(page);
  auto* layout = new QHBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(edit);
  for (const auto& [arrow, by] : {std::pair{Qt::UpArrow, 1}, {Qt::DownArrow, -1}}) {
    const int step = by;
    auto* button = new QToolButton(box);
    button->setArrowType(arrow);
    // Holding an arrow down repeats the click, so each repeat steps the count and updates the
    // label.
    button->setAutoRepeat(true);
    button->setObjectName(QStringLiteral("%1%2").arg(id).arg(step > 0 ? QLatin1String("Up") : QLatin1String("Down")));
    connect(button, &QToolButton::clicked, this, [this, edit, step] {
      // A locked design keeps its count.
      if (!edit->isEnabled())
        return;
      double value = kFewest;
      edit->GetValue(value);
      // The range holds for the arrows too: a step up from 1000 stays at 1000 and a step down from
      // 1 stays at 1.
      edit->SetValue(std::clamp(value + step, double(kFewest), double(kMost)));
      // A stepped value is taken as a typed one.
      edit->setModified(true);
      // The runner is made and called on the spot, so an arrow takes the same path as a finished
      // entry.
      runner(&TBaseLabelDlg::LabelDimChanged)();
    });
    layout->addWidget(button);
  }
  // Focus given to the box, for instance through its row's label, goes on to the edit.
  box->setFocusProxy(edit);
  return box;
}

// The buddy link makes a mnemonic in the label's text move the focus to the control.
QLabel* TLabelWizardWindow::buddy(const QString& text, QWidget* control, QWidget* page) {
  auto* label = new QLabel(text, page);
  label->setBuddy(control);
  return label;
}

QLabel* TLabelWizardWindow::caption(int id, int textId, QWidget* page) {
  auto* label = make<QLabel>(id, page);
  label->setText(Text(textId));
  return label;
}

QWidget* TLabelWizardWindow::rows(QWidget* page, int titleId, std::initializer_list<std::pair<int, QWidget*>> entries) {
  auto* group = new QGroupBox(Text(titleId), page);
  auto* form = new QFormLayout(group);
  // The form layout makes each row's label the buddy of its control.
  for (const auto& [textId, control] : entries)
    form->addRow(Text(textId), control);
  return group;
}

QWidget* TLabelWizardWindow::printerPage() {
  auto* page = new QWidget;
  auto* printers = combo(kPrinterList, page, &TBaseLabelDlg::PrinterSelChanged);
  auto* orientation = new QGroupBox(Text(kOrientationText), page);
  auto* group = new QButtonGroup(orientation);
  auto* orientationLayout = new QVBoxLayout(orientation);
  for (auto [id, textId, handler] : {std::tuple{kPortrait, kPortraitText, &TBaseLabelDlg::RBPortraitClicked},
                                     std::tuple{kLandscape, kLandscapeText, &TBaseLabelDlg::RBLandscapeClicked}}) {
    auto* radio = button(make<QRadioButton>(id, orientation), textId, handler);
    group->addButton(radio);
    orientationLayout->addWidget(radio);
  }
  // Merge and keep sit directly on the page, outside the orientation box, so this group ties the
  // two together as one choice.
  auto* merge = new QButtonGroup(page);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(buddy(Text(kPrinterCaption), printers, page));
  layout->addWidget(printers);
  layout->addWidget(button(make<QCheckBox>(kDefaultPrinter, page), kDefaultPrinterText, &TBaseLabelDlg::CBDefaultClicked));
  layout->addWidget(button(make<QPushButton>(kPrinterSetup, page), kPrinterSetupText, &TBaseLabelDlg::PrintSetupClicked),
                    0, Qt::AlignLeft);
  layout->addWidget(orientation);
  layout->addWidget(button(make<QCheckBox>(kRotated, page), kRotatedText, &TBaseLabelDlg::CBRotatedClicked));
  // Both sides, merge and keep have no handler: nothing else on the pages has to react to them at
  // once.
  layout->addWidget(button(make<QCheckBox>(kBothSides, page), kBothSidesText, nullptr));
  for (auto [id, textId] : {std::pair{kMerge, kMergeText}, std::pair{kKeep, kKeepText}}) {
    auto* radio = button(make<QRadioButton>(id, page), textId, nullptr);
    merge->addButton(radio);
    layout->addWidget(radio);
  }
  layout->addStretch();
  return page;
}

QWidget* TLabelWizardWindow::stockPage() {
  auto* page = new QWidget;
  auto* description = make<QPlainTextEdit>(kDescription, page);
  description->setReadOnly(true);
  auto* form = new QFormLayout;
  form->addRow(Text(kStockTypeCaption), combo(kStockType, page, &TBaseLabelDlg::CBStockTypeSelChange));
  form->addRow(Text(kStockNameCaption), combo(kStockName, page, &TBaseLabelDlg::CBStockNameSelChange));
  auto* left = new QVBoxLayout;
  left->addLayout(form);
  left->addWidget(button(make<QCheckBox>(kLinked, page), kLinkedText, &TBaseLabelDlg::CBLinkedToStockClicked));
  left->addWidget(new QLabel(Text(kDescriptionCaption), page));
  left->addWidget(description, 1);
  left->addWidget(button(make<QPushButton>(kStockManagement, page), kStockManagementText,
                         &TBaseLabelDlg::BStockManagementClicked),
                  0, Qt::AlignLeft);
  // The marker only holds the place where the label preview shows on this page.
  markerArea = new QWidget(page);
  // The fixed size reserves the space while the marker is hidden and the preview is on another
  // page.
  markerArea->setFixedSize(kPreviewSide, kPreviewSide);
  marker = make<TLabelButton>(TLabelWizard::kPreviewMarker, markerArea);
  marker->setGeometry(0, 0, kPreviewSide, kPreviewSide);
  marker->hide();
  auto* layout = new QHBoxLayout(page);
  layout->addLayout(left, 1);
  layout->addWidget(markerArea, 0, Qt::AlignTop);
  return page;
}

QWidget* TLabelWizardWindow::paperPage() {
  auto* page = new QWidget;
  // Kept in a member and left out of the kLists table, because its list comes from the model's
  // Papers and not from the record.
  papers = combo(kPaperList, page, &TBaseLabelDlg::PaperFormatsSelChange);
  auto* sizing = new QButtonGroup(page);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(buddy(Text(kPaperCaption), papers, page));
  layout->addWidget(papers);
  for (auto [id, textId] : {std::pair{kAutomatic, kAutomaticText}, std::pair{kSheets, kSheetsText}}) {
    // Both radios run the same handler, as it is the state of the pair that matters.
    auto* radio = button(make<QRadioButton>(id, page), textId, &TBaseLabelDlg::RBAutomaticSizingClicked);
    sizing->addButton(radio);
    layout->addWidget(radio);
  }
  auto* sizes = new QGroupBox(Text(kPaperSizeText), page);
  auto* grid = new QGridLayout(sizes);
  // The captions of the page edits: their names, then their unit.
  const std::tuple<int, int, int, int> edits[] = {{kPageWidth, kPageCaptions[0], kPageCaptions[2], kWidthText},
                                                  {kPageHeight, kPageCaptions[1], kPageCaptions[3], kHeightText}};
  for (int row = 0; const auto& [id, nameId, unitId, textId] : edits) {
    auto* edit = length(id, sizes, &TBaseLabelDlg::PageDimChanged);
    caption(nameId, textId, sizes)->setBuddy(edit);
    // setBuddy returns nothing, so the caption just made is fetched from the map again.
    grid->addWidget(controls[nameId], row, 0);
    grid->addWidget(edit, row, 1);
    // The unit caption gets its real text from showViews, which knows the current unit. The row
    // number moves on here, after its last use in the row.
    grid->addWidget(caption(unitId, 0, sizes), row++, 2);
  }
  outline = make<TLabelPreview>(kPageOutline, page, &model->GetLabel());
  outline->setFixedSize(kPreviewSide, kPreviewSide);
  auto* row = new QHBoxLayout;
  row->addWidget(sizes, 1);
  row->addWidget(outline);
  layout->addLayout(row);
  layout->addStretch();
  return page;
}

QWidget* TLabelWizardWindow::layoutPage() {
  auto* page = new QWidget;
  layoutPicture = make<TPrinterLayout>(kLayoutPicture, page, kFirstLayoutBitmap, &model->GetLabel());
  layoutPicture->setFixedSize(kPreviewSide / 2, kPreviewSide / 2);
  auto* note = caption(kLayoutNote, kLayoutNoteText, page);
  note->setWordWrap(true);
  auto* grid = new QGridLayout;
  // Each edit on this page ends in LabelDimChanged, so counts, gaps and margins are worked out
  // together in the model.
  grid->addWidget(rows(page, kLabelsOnPageText, {{kAcrossText, count(kAcross, page)}, {kDownText, count(kDown, page)}}),
                  0, 0);
  grid->addWidget(rows(page, kGapsText,
                       {{kAcrossText, length(kGapX, page, &TBaseLabelDlg::LabelDimChanged)},
                        {kDownText, length(kGapY, page, &TBaseLabelDlg::LabelDimChanged)}}),
                  0, 1);
  grid->addWidget(rows(page, kMarginsText,
                       {{kLeftText, length(kLeftMargin, page, &TBaseLabelDlg::LabelDimChanged)},
                        {kRightText, length(kRightMargin, page, &TBaseLabelDlg::LabelDimChanged)},
                        {kTopText, length(kTopMargin, page, &TBaseLabelDlg::LabelDimChanged)},
                        {kBottomText, length(kBottomMargin, page, &TBaseLabelDlg::LabelDimChanged)}}),
                  1, 0);
  grid->addWidget(layoutPicture, 1, 1, Qt::AlignCenter);
  auto* layout = new QVBoxLayout(page);
  layout->addLayout(grid);
  layout->addWidget(note);
  layout->addStretch();
  return page;
}

QWidget* TLabelWizardWindow::labelPage() {
  auto* page = new QWidget;
  auto* left = new QVBoxLayout;
  left->addWidget(rows(page, kLabelSizeText,
                       {{kWidthText, length(kLabelWidth, page, &TBaseLabelDlg::LabelDimChanged)},
                        {kHeightText, length(kLabelHeight, page, &TBaseLabelDlg::LabelDimChanged)}}));
  left->addWidget(rows(page, kRadiiText,
                       {{kAcrossText, length(kRadiusX, page, &TBaseLabelDlg::LabelDimChanged)},
                        {kDownText, length(kRadiusY, page, &TBaseLabelDlg::LabelDimChanged)}}));
  // The button's text is set by showViews from the model, as it can change while the wizard runs.
  left->addWidget(button(make<QPushButton>(kUnitButton, page), 0, &TBaseLabelDlg::UnitButtonClicked), 0, Qt::AlignLeft);
  left->addStretch();
  // The preview's home place. It is one widget for two pages, and placeLabelPreview moves it
  // between this area and the stock page's marker area.
  previewArea = new QWidget(page);
  previewArea->setFixedSize(kPreviewSide, kPreviewSide);
  preview = make<TLabelButton>(kLabelButton, previewArea);
  preview->setGeometry(0, 0, kPreviewSide, kPreviewSide);
  // The preview is a button by type but serves as a picture here, so Tab passes it by.
  preview->setFocusPolicy(Qt::NoFocus);
  auto* layout = new QHBoxLayout(page);
  layout->addLayout(left, 1);
  layout->addWidget(previewArea, 0, Qt::AlignTop);
  return page;
}

// --- Moving the record in and out ------------------------------------------------------------------

void TLabelWizardWindow::TransferFromControls() {
  TLabelWizardXfer& x = model->Xfer();
  for (const auto& [id, state] : kStates)
    x.*state = TCheckState(static_cast<QAbstractButton*>(controls[id])->isChecked());
  // An edit gives its value only when typed into: a shown value is rounded to the unit's places.
  for (const auto& [id, value] : kLengths) {
    auto* edit = static_cast<TUnitEdit*>(controls[id]);
    // For example, a length of 25.37 shown as 25.4 stays 25.37 in the record as long as nobody
    // types into the edit.
    if (edit->isModified())
      edit->GetUnit(x.*value);
    // The flag is cleared after reading, so the next transfer doesn't take the same entry again
    // over a value the model has since changed.
    edit->setModified(false);
  }
  for (auto [id, number] : {std::pair{kAcross, &x.Across}, std::pair{kDown, &x.Down}}) {
    auto* edit = static_cast<TNumEdit*>(controls[id]);
    double value = 0;
    // An entry that can't be read leaves the record's count alone, and a fraction is dropped by
    // the cast.
    if (edit->isModified() && edit->GetValue(value))
      *number = static_cast<int32_t>(value);
    edit->setModified(false);
  }
  for (const auto& [id, list] : kLists)
    TakeSelection(*static_cast<QComboBox*>(controls[id]), x.*list);
  TakeSelection(*papers, model->Papers());
}

// Shows the whole record. bShowing stays set until the end, because filling, disabling and moving
// the focus all can raise signals that would run handlers in the middle of the refresh.
void TLabelWizardWindow::TransferToControls() {
  bShowing = true;
  const TLabelWizardXfer& x = model->Xfer();
  setWindowTitle(Text(model->CaptionId()));
  for (const auto& [id, state] : kStates)
    static_cast<QAbstractButton*>(controls[id])->setChecked(x.*state != 0);
  for (const auto& [id, value] : kLengths)
    static_cast<TUnitEdit*>(controls[id])->SetUnit(x.*value);
  static_cast<TNumEdit*>(controls[kAcross])->SetValue(x.Across);
  static_cast<TNumEdit*>(controls[kDown])->SetValue(x.Down);
  for (const auto& [id, list] : kLists)
    ShowList(*static_cast<QComboBox*>(controls[id]), x.*list);
  ShowList(*papers, model->Papers());
  auto* description = static_cast<QPlainTextEdit*>(controls[kDescription]);
  const QString text = QString::fromUtf8(x.Description);
  // Setting the same text again would throw away the reader's scroll position and selection.
  if (description->toPlainText() != text)
    description->setPlainText(text);
  showViews();
  showPictures();
  placeLabelPreview();
  // The focus comes after showViews, since a control that is disabled or hidden can't take it.
  takeFocusRequest();
  bShowing = false;
}

void TLabelWizardWindow::showViews() {
  const TBaseLabelDlg& setup = *model;
  for (const auto& [id, control] : controls) {
    // These two are shown and hidden by placeLabelPreview alone; the general view state would work
    // against it.
    if (id == kLabelButton || id == TLabelWizard::kPreviewMarker)
      continue;
    const TLabelSetupControlView& view = setup.View(id);
    control->setEnabled(view.enabled);
    control->setVisible(view.shown);
  }
  static_cast<QPushButton*>(controls[kUnitButton])->setText(setup.View(kUnitButton).caption);
  // The unit names lie one after another from kUnitNames in the order of the unit's value, so unit
  // 2 takes the text at kUnitNames + 2.
  const QString unit = Text(TBaseLabelDlg::kUnitNames + model->Unit());
  static_cast<QLabel*>(controls[kPageCaptions[2]])->setText(unit);
  static_cast<QLabel*>(controls[kPageCaptions[3]])->setText(unit);
}

void TLabelWizardWindow::showPictures() {
  outline->SetOrientation(model->OutlineLandscape());
  outline->DimChanged(model->OutlineSize());
  layoutPicture->SetNullLayout(model->NullLayoutValue());
  layoutPicture->SetLayout(model->LayoutRotated(), model->IsLandscape());
  preview->SetMemDC(model->PreviewImage(), QSize(kPreviewSide, kPreviewSide));
}

// Moves the one preview to the page where the model wants it, or hides it where it stands. The
// marker itself never shows; it only lends its position.
void TLabelWizardWindow::placeLabelPreview() {
  marker->hide();
  QWidget* area = nullptr;
  switch (model->LabelPreviewPlace()) {
  case TLabelWizard::PreviewPlace::AtMarker: area = markerArea; break;
  case TLabelWizard::PreviewPlace::OwnPlace: area = previewArea; break;
  case TLabelWizard::PreviewPlace::Hidden: preview->hide(); return;
  }
  // Changing the parent hides a Qt widget, so it is done only for a real move, and the show call
  // at the end brings the preview back.
  if (preview->parentWidget() != area)
    preview->setParent(area);
  // The position is relative to the new parent, so it must be set after the move.
  preview->setGeometry(area == markerArea ? marker->geometry() : QRect(0, 0, kPreviewSide, kPreviewSide));
  preview->show();
}

void TLabelWizardWindow::takeFocusRequest() {
  const int request = model->TakeFocusRequest();
  // The keeper value stands for the wizard's own focus button, which isn't in the controls map.
  // Otherwise an id without a control leaves the focus where it is.
  if (request == TLabelWizard::kFocusKeeper)
    FocusButton()->setFocus();
  else if (QWidget* control = Control(request))
    control->setFocus();
}

// Runs the wizard modally and reduces its outcome to two values: any result but OK comes back as
// Cancel. First setup and caption are set before exec, so the model has them when the pages first
// show.
int RunLabelWizard(QWidget* parent, TLabel& label, bool firstSetup, bool stock) {
  TLabelWizardWindow window(parent, label);
  window.Model().SetFirstSetup(firstSetup);
  window.Model().SetStockCaption(stock);
  return window.exec() == TWizzardFlow::kResultOk ? TWizzardFlow::kResultOk : TWizzardFlow::kResultCancel;
}
