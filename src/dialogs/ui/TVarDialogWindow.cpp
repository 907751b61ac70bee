/*
 * Builds a five-page editor over the dialog's transfer record and runs it modally. While each page
 * is built, XferBinder fills a control from its record field and adds to Takes a function that
 * writes the control back. Choosing another source or format shows or enables other controls and
 * refills the picture lists through the record. OK runs every take, then the dialog's check, and
 * the window closes only if the check returns zero; Cancel runs neither. The window and the takes
 * refer to the dialog's record directly, so the dialog must outlive the window.
 */
#include "dialogs/ui/TVarDialogWindow.h"

#include "core/ResourceModule.h"
#include "dialogs/TVarDialog.h"
#include "outside/servers/ui/OutsideServerForms.h"
#include "platform/CodePages.h"
#include "variables/NewPicture.h"
#include "variables/TFormat.h"
#include "variables/TPicture.h"
#include "variables/TVar.h"
#include "variables/ui/ValueLineEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// The window's texts in the language module.
enum VarDialogText : int {
  // Unnumbered names count on from the one before: kValuePage is 96431, and after the restart at
  // 96442 kDescription is 96443. The order must match the language module, since a name put in the
  // middle shifts the ones after it up to the next explicit number.
  kCaption = 96430,
  kValuePage, kPromptPage, kPicturePage, kStepPage, kLimitsPage,
  kName = 96442, kDescription, kSource, kFormat, kWidth, kFixedLength, kJustification, kPad, kPrefix, kSuffix,
  kMultiLine, kLines, kNoWrap, kWordWrap, kBreakLines, kQuantity,
  kPrompt, kAskOnce, kAskEveryN, kAskPerQuantity, kFixedValue, kDefault, kDynamic, kRequired, kValue,
  kPictureType, kInputPicture, kOutputPicture, kListValues, kCurrencySymbol, kCurrencyPosition,
  kNoStep, kStepUp, kStepDown, kOffset, kLabelsPerStep, kStep, kDays, kMonths, kYears, kSeconds, kMinutes,
  kHours, kCustomSequence, kHasMinimum, kHasMaximum, kRollsOver, kAtLimits, kNewPeriod, kWeekday, kRolloverTime,
  kOtherVariable, kAskEveryNNote,
};

// The list shows the entries of the record's list, its selection chosen.
void ShowList(QComboBox& box, const TComboBoxData& field) {
  // The selection is set last because an item added to an empty box can become current by itself;
  // setting -1 afterwards restores "nothing chosen".
  box.clear();
  for (const QString& entry : field.Strings)
    box.addItem(entry);
  box.setCurrentIndex(field.HasSelection() ? field.Selection : -1);
}

// Makes the controls of record fields, each named after its field, and notes how each goes back.
struct XferBinder {
  QWidget* parent;
  // Each function captures a control and the record field itself, not the binder, so it still
  // works after the page method and its local binder are gone. They run in the order in which they
  // were added.
  std::vector<std::function<void()>>& takes;

  template <class Control>
  Control* named(Control* control, const char* name) {
    control->setObjectName(QLatin1String(name));
    return control;
  }
  template <size_t N>
  QLineEdit* text(const char* name, char (&field)[N]) {
    auto* edit = named(new QLineEdit(CodePages::toWide(XferText(field)), parent), name);
    // One below the array's size, so a char[21] field accepts at most 20 typed characters.
    edit->setMaxLength(static_cast<int>(N) - 1);
    takes.push_back([edit, &field] { SetXferText(field, CodePages::toNarrow(edit->text())); });
    return edit;
  }
  QLineEdit* contents(const char* name, TVoraContents& field) {
    auto* edit = named(new QLineEdit(field.GetWide(), parent), name);
    takes.push_back([edit, &field] { field = TVoraContents(edit->text()); });
    return edit;
  }
  QLineEdit* string(const char* name, QString& field) {
    auto* edit = named(new QLineEdit(field, parent), name);
    takes.push_back([edit, &field] { field = edit->text(); });
    return edit;
  }
  template <class Button>
  Button* button(const char* name, int textId, TCheckState& field, QWidget* owner) {
    auto* box = named(new Button(ResourceText(textId), owner), name);
    // Any value but zero shows as checked and goes back as 1, so a field holding 2 becomes 1 after
    // OK.
    box->setChecked(field != 0);
    takes.push_back([box, &field] { field = box->isChecked() ? 1 : 0; });
    return box;
  }
  QCheckBox* check(const char* name, int textId, TCheckState& field) {
    return button<QCheckBox>(name, textId, field, parent);
  }
  template <class Number>
  QSpinBox* number(const char* name, Number& field, int minimum) {
    auto* box = named(new QSpinBox(parent), name);
    box->setRange(minimum, std::numeric_limits<int>::max());
    // The field is widened to 64 bits before it is clamped, so a large unsigned value can't turn
    // negative on the way. A stored value below the minimum shows as the minimum and is saved so:
    // 0 in a field with minimum 1 comes back as 1.
    box->setValue(static_cast<int>(std::clamp<qint64>(field, minimum, std::numeric_limits<int>::max())));
    takes.push_back([box, &field] {
      // Text still being edited is turned into a value first, so that OK takes what the user sees
      // in the box.
      box->interpretText();
      field = static_cast<Number>(box->value());
    });
    return box;
  }
  // An editable list takes a typed text as a new entry, chosen.
  QComboBox* list(const char* name, TComboBoxData& field, bool editable = false) {
    auto* box = named(new QComboBox(parent), name);
    box->setEditable(editable);
    ShowList(*box, field);
    takes.push_back([box, &field, editable] {
      // A typed text that matches no entry is added and the function ends there; the index below
      // would only describe a row of the box, not the new entry.
      if (editable && !field.SelectString(box->currentText())) {
        field.AddString(box->currentText(), 0, true);
        return;
      }
      // The selection must be an index into the record's list, so a row at or beyond its count is
      // stored as -1.
      field.Selection = box->currentIndex() < field.GetCount() ? box->currentIndex() : -1;
    });
    return box;
  }
  QTimeEdit* time(const char* name, QTime& field) {
    // An invalid time shows as 00:00:00, and OK then stores that as a valid time.
    auto* edit = named(new QTimeEdit(field.isValid() ? field : QTime(0, 0), parent), name);
    edit->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    takes.push_back([edit, &field] { field = edit->time(); });
    return edit;
  }
};

// A group of exclusive choices, each a record field.
struct XferChoice {
  const char* name;
  int text;
  TCheckState* field;
};

// The buttons get the group box as parent, not the page. Radio buttons exclude each other among
// siblings of one parent, so several groups on one page keep separate choices. Rows follow the
// order of the choices, which promptPage relies on when it inserts widgets by position.
QGroupBox* XferChoiceGroup(XferBinder& bind, const std::vector<XferChoice>& choices) {
  auto* group = new QGroupBox(bind.parent);
  auto* layout = new QVBoxLayout(group);
  for (const XferChoice& choice : choices)
    layout->addWidget(bind.button<QRadioButton>(choice.name, choice.text, *choice.field, group));
  return group;
}

// Refills a picture list with what a picture of the type offers, its own text chosen.
void OfferPicturesOfType(QComboBox& list, int type, bool output) {
  // The picture is made only to be asked for its offers and its own text, and is destroyed when
  // the function returns.
  const std::unique_ptr<TPicture> picture = NewPicture(type);
  QStringList texts;
  picture->FillComboBoxData(texts, false, nullptr, output);
  list.clear();
  list.addItems(texts);
  // A picture's own text need not be among its offers. When it isn't found it goes into the edit
  // field, so the list passed in has to be editable.
  const int own = list.findText(picture->Picture);
  if (own >= 0)
    list.setCurrentIndex(own);
  else
    list.setEditText(picture->Picture);
}

}  // namespace

// The pages are built before the connections and before followChoices, because both use pointers
// and control groups that the page methods fill in. None of those members may be used before its
// page exists.
TVarDialogWindow::TVarDialogWindow(QWidget* parent, TVarDialog& dialog)
    : QDialog(parent), Dialog(dialog), pPages(new QTabWidget(this)) {
  setWindowTitle(ResourceText(kCaption));
  pPages->addTab(valuePage(), ResourceText(kValuePage));
  pPages->addTab(promptPage(), ResourceText(kPromptPage));
  pPages->addTab(picturePage(), ResourceText(kPicturePage));
  pPages->addTab(stepPage(), ResourceText(kStepPage));
  pPages->addTab(limitsPage(), ResourceText(kLimitsPage));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // Both buttons go through done with the dialog's own codes, so OK can't close the window without
  // the check.
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { done(TVarDialog::kOk); });
  connect(buttons, &QDialogButtonBox::rejected, this, [this] { done(TVarDialog::kCancel); });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pPages);
  layout->addWidget(buttons);
  // Another kind or format takes the pictures a new variable of it takes; the value typed now is
  // checked against the format chosen when OK is pressed.
  for (QComboBox* choice : {pInputTypes, pFormats})
    connect(choice, &QComboBox::currentIndexChanged, this, [this] {
      // A validator set up for the earlier format could refuse characters that the new format
      // needs, so it is removed as soon as the choice changes.
      pDefaultValue->setValidator(nullptr);
      followChoices();
      offerNewPictures();
    });
  // Filling the boxes happened before the signals were connected, so the first state has to be set
  // by hand.
  followChoices();
}

// The source and format boxes are kept in members because the constructor connects them and
// followChoices reads them. The other controls are reached only through their takes or their
// object names.
QWidget* TVarDialogWindow::valuePage() {
  auto* page = new QWidget;
  XferBinder bind{page, Takes};
  TVarDialogXfer& x = Dialog.Transfer;
  auto* form = new QFormLayout(page);
  form->addRow(ResourceText(kName), bind.text("NameText", x.NameText));
  form->addRow(ResourceText(kDescription), bind.text("DescriptionText", x.DescriptionText));
  form->addRow(ResourceText(kSource), pInputTypes = bind.list("InputTypes", x.InputTypes));
  form->addRow(ResourceText(kFormat), pFormats = bind.list("Formats", x.Formats));
  form->addRow(ResourceText(kWidth), bind.number("Width", x.Width, 1));
  form->addRow(QString(), bind.check("FixedLengthBox", kFixedLength, x.FixedLengthBox));
  form->addRow(ResourceText(kJustification), bind.list("Justifications", x.Justifications));
  form->addRow(ResourceText(kPad), bind.text("PadCharacter", x.PadCharacter));
  form->addRow(ResourceText(kPrefix), bind.contents("Prefix", x.Prefix));
  form->addRow(ResourceText(kSuffix), bind.contents("Suffix", x.Suffix));
  QCheckBox* multiLine = bind.check("MultiLineBox", kMultiLine, x.MultiLineBox);
  QSpinBox* lines = bind.number("LineCount", x.LineCount, 1);
  form->addRow(QString(), multiLine);
  form->addRow(ResourceText(kLines), lines);
  // Shared by the signal and the first call below, since toggled is sent only on a change. A
  // disabled line count is still taken back on OK.
  const auto linesShown = [multiLine, lines] { lines->setEnabled(multiLine->isChecked()); };
  connect(multiLine, &QCheckBox::toggled, this, linesShown);
  linesShown();
  form->addRow(QString(), XferChoiceGroup(bind, {{"NoWrapBox", kNoWrap, &x.NoWrapBox},
                                             {"WordWrapBox", kWordWrap, &x.WordWrapBox},
                                             {"BreakLinesBox", kBreakLines, &x.BreakLinesBox}}));
  form->addRow(QString(), bind.check("QuantityBox", kQuantity, x.QuantityBox));
  return page;
}

// Besides binding the prompt fields, this sorts the controls into the two groups that
// followChoices enables by source: PromptControls and ValueControls.
QWidget* TVarDialogWindow::promptPage() {
  auto* page = new QWidget;
  XferBinder bind{page, Takes};
  TVarDialogXfer& x = Dialog.Transfer;
  auto* form = new QFormLayout(page);
  QLineEdit* prompt = bind.text("PromptText", x.PromptText);
  form->addRow(ResourceText(kPrompt), prompt);
  QGroupBox* ask = XferChoiceGroup(bind, {{"AskOnceChoice", kAskOnce, &x.AskOnceChoice},
                                      {"AskEveryNChoice", kAskEveryN, &x.AskEveryNChoice},
                                      {"AskPerQuantityChoice", kAskPerQuantity, &x.AskPerQuantityChoice},
                                      {"FixedValueChoice", kFixedValue, &x.FixedValueChoice}});
  QSpinBox* every = bind.number("LabelsBetweenPrompts", x.LabelsBetweenPrompts, 1);
  // The group's layout already holds its four choices at 0 to 3. Position 2 puts the number right
  // below the "every N" choice, and the note at 3 goes under the number. Another order of choices
  // above would need other positions here. Inserting also makes the number a child of the group,
  // so it is disabled along with it.
  static_cast<QVBoxLayout*>(ask->layout())->insertWidget(2, every);
  // The label does not keep this choice: read back, it asks once per print.
  auto* everyNote = new QLabel(ResourceText(kAskEveryNNote), ask);
  everyNote->setObjectName(QStringLiteral("AskEveryNNote"));
  everyNote->setWordWrap(true);
  static_cast<QVBoxLayout*>(ask->layout())->insertWidget(3, everyNote);
  form->addRow(QString(), ask);
  pDefaultValue = bind.contents("DefaultValue", x.DefaultValue);
  // This wrapper lasts only until the method returns; the line edit it is built on stays in the
  // form. The setup follows the variable as it is when the window opens, and the validator is
  // dropped once source, format or picture type changes.
  TValueLineEdit valueEdit(*pDefaultValue);
  Dialog.GetVariable().SetupEditControl(valueEdit);
  form->addRow(ResourceText(kDefault), pDefaultValue);
  QCheckBox* dynamic = bind.check("DynamicValueBox", kDynamic, x.DynamicValueBox);
  QCheckBox* required = bind.check("ValueRequiredBox", kRequired, x.ValueRequiredBox);
  form->addRow(QString(), dynamic);
  form->addRow(QString(), required);
  // Listing the group box is enough for its radio buttons, number and note, because disabling a
  // widget disables its children.
  PromptControls = {prompt, ask, pDefaultValue, dynamic, required};
  QLineEdit* value = bind.contents("ValueText", x.ValueText);
  form->addRow(ResourceText(kValue), value);
  ValueControls = {value};
  return page;
}

// The two picture lists are editable, so a picture outside the offers can be typed; the type list
// is not. The handler below needs pDefaultValue, which promptPage has set by the time a signal can
// arrive.
QWidget* TVarDialogWindow::picturePage() {
  auto* page = new QWidget;
  XferBinder bind{page, Takes};
  TVarDialogXfer& x = Dialog.Transfer;
  auto* form = new QFormLayout(page);
  pPictureTypes = bind.list("PictureTypes", x.PictureTypes);
  pInputPictures = bind.list("InputPictures", x.InputPictures, true);
  pOutputPictures = bind.list("OutputPictures", x.OutputPictures, true);
  form->addRow(ResourceText(kPictureType), pPictureTypes);
  form->addRow(ResourceText(kInputPicture), pInputPictures);
  form->addRow(ResourceText(kOutputPicture), pOutputPictures);
  // Another type offers its own pictures; the value typed now is checked when OK is pressed.
  connect(pPictureTypes, &QComboBox::currentIndexChanged, this, [this](int index) {
    // The row number is used as an index into the record's list, so box and record must list the
    // types in the same order. ShowList keeps them so, both here and in offerNewPictures. An index
    // of -1, sent when nothing is chosen, is ignored.
    const TComboBoxData& types = Dialog.Transfer.PictureTypes;
    if (index < 0 || index >= types.GetCount())
      return;
    const int pictureType = types.ItemDatas[static_cast<size_t>(index)];
    // Refilling replaces whatever picture was chosen or typed in either list with the new type's
    // own.
    OfferPicturesOfType(*pInputPictures, pictureType, false);
    OfferPicturesOfType(*pOutputPictures, pictureType, true);
    pDefaultValue->setValidator(nullptr);
  });
  form->addRow(ResourceText(kListValues), bind.string("ListPictureText", x.ListPictureText));
  QLineEdit* symbol = bind.text("CurrencySymbol", x.CurrencySymbol);
  form->addRow(ResourceText(kCurrencySymbol), symbol);
  form->addRow(ResourceText(kCurrencyPosition), bind.list("CurrencyPositions", x.CurrencyPositions));
  return page;
}

// Counter, date and time rows are all built whatever the format, because the format can change
// while the window is open. followChoices then shows one set. Hidden controls are still taken back
// on OK.
QWidget* TVarDialogWindow::stepPage() {
  auto* page = new QWidget;
  XferBinder bind{page, Takes};
  TVarDialogXfer& x = Dialog.Transfer;
  auto* form = new QFormLayout(page);
  // Adds a row and notes its widgets in the group, the caption too, because hiding only the
  // control would leave its caption standing. A text of 0 means no caption; the form then makes no
  // label and labelForField gives null.
  const auto row = [form](std::vector<QWidget*>& group, int text, QWidget* control) {
    form->addRow(text ? ResourceText(text) : QString(), control);
    group.push_back(control);
    if (QWidget* caption = form->labelForField(control))
      group.push_back(caption);
  };
  row(CounterSteps, 0, XferChoiceGroup(bind, {{"CounterNone", kNoStep, &x.CounterNone},
                                          {"CounterUp", kStepUp, &x.CounterUp},
                                          {"CounterDown", kStepDown, &x.CounterDown}}));
  row(CounterSteps, kLabelsPerStep, bind.number("CounterCount", x.CounterCount, 1));
  row(CounterSteps, kStep, bind.number("CounterStep", x.CounterStep, 1));
  row(CounterSteps, kCustomSequence, bind.text("CustomSequence", x.CustomSequence));
  row(DateSteps, 0, XferChoiceGroup(bind, {{"DateNone", kNoStep, &x.DateNone},
                                       {"DateUp", kStepUp, &x.DateUp},
                                       {"DateDown", kStepDown, &x.DateDown},
                                       {"DateOffset", kOffset, &x.DateOffset}}));
  row(DateSteps, kLabelsPerStep, bind.number("DateCount", x.DateCount, 1));
  // The single units may be 0 so that one can step alone, such as 1 month with days and years at
  // 0, while the label count starts at 1.
  row(DateSteps, kDays, bind.number("DayStep", x.DayStep, 0));
  row(DateSteps, kMonths, bind.number("MonthStep", x.MonthStep, 0));
  row(DateSteps, kYears, bind.number("YearStep", x.YearStep, 0));
  row(TimeSteps, 0, XferChoiceGroup(bind, {{"TimeNone", kNoStep, &x.TimeNone},
                                       {"TimeUp", kStepUp, &x.TimeUp},
                                       {"TimeDown", kStepDown, &x.TimeDown},
                                       {"TimeOffsetChoice", kOffset, &x.TimeOffsetChoice}}));
  row(TimeSteps, kLabelsPerStep, bind.number("TimeCount", x.TimeCount, 1));
  row(TimeSteps, kSeconds, bind.number("SecondStep", x.SecondStep, 0));
  row(TimeSteps, kMinutes, bind.number("MinuteStep", x.MinuteStep, 0));
  row(TimeSteps, kHours, bind.number("HourStep", x.HourStep, 0));
  return page;
}

// Several rows use a check box as the caption of the control it belongs to.
QWidget* TVarDialogWindow::limitsPage() {
  auto* page = new QWidget;
  XferBinder bind{page, Takes};
  TVarDialogXfer& x = Dialog.Transfer;
  auto* form = new QFormLayout(page);
  // C++ doesn't fix which argument is evaluated first, so the order of these two takes is open.
  // They write different fields, so the record comes out the same.
  form->addRow(bind.check("HasMinimumBox", kHasMinimum, x.HasMinimumBox), bind.contents("MinimumText", x.MinimumText));
  form->addRow(bind.check("HasMaximumBox", kHasMaximum, x.HasMaximumBox), bind.contents("MaximumText", x.MaximumText));
  form->addRow(QString(), bind.check("RolloverBox", kRollsOver, x.RolloverBox));
  form->addRow(QString(), bind.check("MinMaxBox", kAtLimits, x.MinMaxBox));
  form->addRow(bind.check("PeriodBox", kNewPeriod, x.PeriodBox), bind.list("RolloverPeriods", x.RolloverPeriods));
  form->addRow(ResourceText(kWeekday), bind.list("Weekdays", x.Weekdays));
  form->addRow(ResourceText(kRolloverTime), bind.time("RolloverTime", x.RolloverTime));
  form->addRow(bind.check("VariableChangeBox", kOtherVariable, x.VariableChangeBox),
               bind.list("TriggerVariables", x.TriggerVariables));
  return page;
}

// Reads the boxes themselves, because the record's selections may still be the earlier ones when a
// signal arrives. The source only enables and disables controls; the format shows and hides rows.
void TVarDialogWindow::followChoices() {
  const TVarDialogXfer& x = Dialog.Transfer;
  const int index = pInputTypes->currentIndex();
  // The item data is the kind, not the row number. -1 stands for no usable row, which also keeps
  // the lookup inside the list.
  const int kind = index >= 0 && index < x.InputTypes.GetCount() ? x.InputTypes.ItemDatas[static_cast<size_t>(index)] : -1;
  // A value list entry is asked for at print time like a prompted value, so it uses the same
  // controls.
  const bool prompted = kind == InputPrompted || kind == kValueListEntry;
  const bool valued = kind == InputComputerClock || kind == InputPrinterClock || kind == InputHeldValue;
  for (QWidget* control : PromptControls)
    control->setEnabled(prompted);
  for (QWidget* control : ValueControls)
    control->setEnabled(valued);
  const int formatIndex = pFormats->currentIndex();
  const int format = formatIndex >= 0 && formatIndex < x.Formats.GetCount()
                         ? x.Formats.ItemDatas[static_cast<size_t>(formatIndex)]
                         : -1;
  // The counter rows serve every format other than date and time.
  for (QWidget* control : CounterSteps)
    control->setVisible(format != TFormat::kDateFormat && format != TFormat::kTimeFormat);
  for (QWidget* control : DateSteps)
    control->setVisible(format == TFormat::kDateFormat);
  for (QWidget* control : TimeSteps)
    control->setVisible(format == TFormat::kTimeFormat);
}

// Works through the record: the two choices go in, OfferNewPictures updates the picture fields
// from them, and the lists are shown again. The record therefore changes at once here, not only on
// OK.
void TVarDialogWindow::offerNewPictures() {
  TVarDialogXfer& x = Dialog.Transfer;
  x.InputTypes.Selection = pInputTypes->currentIndex();
  x.Formats.Selection = pFormats->currentIndex();
  OfferNewPictures(x, &Dialog.GetLabel());
  // Without this, clearing and refilling the type list would run its change handler for passing
  // rows, and each run would refill both picture lists for nothing.
  const QSignalBlocker quiet(pPictureTypes);
  ShowList(*pPictureTypes, x.PictureTypes);
  ShowList(*pInputPictures, x.InputPictures);
  ShowList(*pOutputPictures, x.OutputPictures);
}

void TVarDialogWindow::takeControls() {
  // All takes come before the test below, which reads the source selection that one of them has
  // just written.
  for (const std::function<void()>& take : Takes)
    take();
  // A value list keeps its values in the list picture's text.
  if (Dialog.Transfer.InputTypes.GetSelItemData() == kValueListEntry)
    Dialog.Transfer.InputPictureType = PictureList;
}

// The single way out of the window: the buttons call it directly, and Escape or the frame reach it
// through QDialog's reject.
void TVarDialogWindow::done(int result) {
  // Closing the window by its frame or Escape is a cancel.
  if (result == QDialog::Rejected)
    result = TVarDialog::kCancel;
  if (result == TVarDialog::kOk) {
    // The check looks at the record, not the controls, so they have to be taken first. After a
    // refusal the record keeps the typed values, and the next OK takes all the controls again.
    takeControls();
    if (const int refusal = Dialog.Check()) {
      Dialog.Refuse(refusal);
      // Returning without QDialog::done keeps exec running, so the window stays open with its
      // contents.
      return;
    }
  }
  QDialog::done(result);
}

void InstallVarDialog() {
  // The function stored here makes a window for each run and destroys it on return. exec gives
  // back the code passed to QDialog::done, which is kOk or kCancel for the buttons and kCancel for
  // Escape.
  TVarDialog::SetRun([](TVarDialog& dialog) {
    TVarDialogWindow window(OwnerWidget(dialog.GetParent()), dialog);
    return window.exec();
  });
}
