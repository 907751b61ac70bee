/*
 * Edits a printer's DEVMODE in a modal form: fixed rows for orientation, paper size, copies and
 * resolution, plus rows built per printer from its profile's parameters. Edit fills the form from
 * the block, runs it, and writes the values back only on OK. ShowParameters and TakeParameters
 * walk the profile with the same filter, IsStored, and share the editor list, so they must run in
 * that order on the same profile. One instance serves successive calls, so its parameter rows are
 * rebuilt each time.
 */
#include "outside/vprint/ui/DevModeEditor.h"

#include "outside/labelprinter/VirtualPrinterProfile.h"
#include "outside/servers/ServerTexts.h"
#include "outside/vprint/ui/PrintSetupWindow.h"
#include "platform/DevMode.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <climits>

namespace {
QSpinBox* NumberBox(QWidget* parent, int minimum, int maximum) {
  auto* box = new QSpinBox(parent);
  box->setRange(minimum, maximum);
  return box;
}

// Where a parameter's value lies in the block: counted back from the end of the private part.
int ParameterPosition(const DevMode& devMode, const VirtualParameter& parameter) { return devMode.end() - parameter.offset; }

// Accepts a parameter only when its value is 2 or 4 bytes wide and lies wholly inside the block,
// past the public part. With an end of 300, an offset of 8 and a width of 4 it occupies bytes 292
// to 295, which passes if dmSize is at most 292.
bool IsStored(const DevMode& devMode, const VirtualParameter& parameter) {
  return parameter.offset > 0 && (parameter.width == 2 || parameter.width == 4) &&
         ParameterPosition(devMode, parameter) >= devMode.dmSize() && devMode.contains(ParameterPosition(devMode, parameter), parameter.width);
}
}  // namespace

DevModeEditor::DevModeEditor(ProfileOf profileOf, QWidget* parent)
    : QDialog(parent), profileOf_(std::move(profileOf)), form_(new QFormLayout), orientation_(new QComboBox(this)),
      paperWidth_(NumberBox(this, 0, 32767)), paperLength_(NumberBox(this, 0, 32767)), copies_(NumberBox(this, 1, 9999)),
      resolution_(NumberBox(this, 0, 32767)), buttons_(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)) {
  setWindowTitle(ServerTexts::Text(kTitleId, QStringLiteral("Printer Properties")));
  // The caption is shared with the set-up window, where the ampersand marks a shortcut key; a list
  // entry would show it. Portrait must stay entry 0 and landscape entry 1, because Edit selects
  // them by index.
  orientation_->addItem(ServerTexts::Text(PrintSetupWindow::kPortraitId, QStringLiteral("P&ortrait")).remove(QLatin1Char('&')),
                        DevMode::DMORIENT_PORTRAIT);
  orientation_->addItem(ServerTexts::Text(PrintSetupWindow::kLandscapeId, QStringLiteral("&Landscape")).remove(QLatin1Char('&')),
                        DevMode::DMORIENT_LANDSCAPE);
  buttons_->button(QDialogButtonBox::Ok)->setText(ServerTexts::Text(PrintSetupWindow::kOkId, QStringLiteral("OK")));
  buttons_->button(QDialogButtonBox::Cancel)->setText(ServerTexts::Text(PrintSetupWindow::kCancelId, QStringLiteral("Cancel")));
  form_->addRow(ServerTexts::Text(PrintSetupWindow::kOrientationId, QStringLiteral("Orientation")), orientation_);
  form_->addRow(ServerTexts::Text(kPaperWidthId, QStringLiteral("Paper &width (0.1 mm):")), paperWidth_);
  form_->addRow(ServerTexts::Text(kPaperLengthId, QStringLiteral("Paper &length (0.1 mm):")), paperLength_);
  form_->addRow(ServerTexts::Text(kCopiesId, QStringLiteral("&Copies:")), copies_);
  form_->addRow(ServerTexts::Text(kResolutionId, QStringLiteral("&Resolution (dpi):")), resolution_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form_);
  layout->addWidget(buttons_);
  connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

bool DevModeEditor::Edit(HWND, DevMode& devMode, const QString& device) {
  // The shared pointer keeps the profile alive while the dialog is open, as both parameter passes
  // use it through a raw pointer. Without a lookup function or a profile only the fixed rows
  // appear.
  const std::shared_ptr<const VirtualPrinterProfile> profile = profileOf_ ? profileOf_(device) : nullptr;
  setWindowTitle(ServerTexts::Text(kTitleId, QStringLiteral("Printer Properties")) + QStringLiteral(" - ") + device);
  orientation_->setCurrentIndex(devMode.orientation() == DevMode::DMORIENT_LANDSCAPE ? 1 : 0);
  // The boxes clamp what they are given, so OK can change a value the user left alone: 0 copies is
  // shown, and then stored, as 1.
  paperWidth_->setValue(devMode.paperWidth());
  paperLength_->setValue(devMode.paperLength());
  copies_->setValue(devMode.copies());
  resolution_->setValue(devMode.printQuality());
  ShowParameters(devMode, profile.get());
  if (exec() != QDialog::Accepted)
    return false;
  devMode.setOrientation(orientation_->currentData().toInt());
  devMode.setPaperWidth(paperWidth_->value());
  devMode.setPaperLength(paperLength_->value());
  devMode.setCopies(copies_->value());
  // Zero means no resolution was given and leaves both fields of the block as they were. A
  // negative quality code is also shown as 0 by the box's range and so survives an OK.
  if (resolution_->value() > 0) {
    devMode.setPrintQuality(resolution_->value());
    devMode.setYResolution(resolution_->value());
  }
  TakeParameters(devMode, profile.get());
  return true;
}

void DevModeEditor::ShowParameters(const DevMode& devMode, const VirtualPrinterProfile* profile) {
  // removeRow deletes the row's widgets too, so the list holds dangling pointers until it is
  // cleared.
  for (QWidget* editor : parameterEditors_)
    form_->removeRow(editor);
  parameterEditors_.clear();
  if (!profile)
    return;
  for (const VirtualParameter& parameter : profile->parameters) {
    if (!IsStored(devMode, parameter))
      continue;
    const int position = ParameterPosition(devMode, parameter);
    const int value = parameter.width == 2 ? devMode.i16(position) : devMode.i32(position);
    QWidget* editor = nullptr;
    // A parameter with a list stores the index of its entry, not the text: for "A|B|C" the value 1
    // selects B.
    if (!parameter.list.isEmpty()) {
      auto* choices = new QComboBox(this);
      choices->addItems(parameter.list.split(QLatin1Char('|')));
      choices->setCurrentIndex(value);
      editor = choices;
    } else {
      // The limits match the stored width, so a number typed here fits its 2 or 4 bytes.
      auto* number = NumberBox(this, parameter.width == 2 ? -32768 : INT_MIN, parameter.width == 2 ? 32767 : INT_MAX);
      number->setValue(value);
      number->setSuffix(parameter.unit.isEmpty() ? QString() : QLatin1Char(' ') + parameter.unit);
      editor = number;
    }
    parameterEditors_ << editor;
    const QString caption = parameter.name.isEmpty()
                                ? ServerTexts::Text(kParameterId, QStringLiteral("Parameter %1:")).arg(parameter.id)
                                : parameter.name + QLatin1Char(':');
    form_->addRow(caption, editor);
  }
}

void DevModeEditor::TakeParameters(DevMode& devMode, const VirtualPrinterProfile* profile) const {
  if (!profile)
    return;
  int next = 0;
  for (const VirtualParameter& parameter : profile->parameters) {
    // Skipped parameters have no editor, so next advances only for stored ones. If the second of
    // three is not stored, the third takes editor 1.
    if (!IsStored(devMode, parameter) || next >= parameterEditors_.size())
      continue;
    QWidget* editor = parameterEditors_[next++];
    // ShowParameters creates only combo boxes and spin boxes, so an editor that fails this cast is
    // a spin box.
    const auto* choices = qobject_cast<QComboBox*>(editor);
    const int value = choices ? choices->currentIndex() : static_cast<QSpinBox*>(editor)->value();
    const int position = ParameterPosition(devMode, parameter);
    if (parameter.width == 2)
      devMode.setI16(position, value);
    else
      devMode.setI32(position, value);
  }
}

// Keeps ownership of the single editor in a static pointer; a further call destroys the previous
// one and registers its replacement. As it builds a widget, the QApplication must already exist.
void DevModeEditor::Install(ProfileOf profileOf) {
  static DevModeEditor* editor = nullptr;
  delete editor;
  editor = new DevModeEditor(std::move(profileOf));
  InstallPrinterPropertiesDialog(editor);
}
