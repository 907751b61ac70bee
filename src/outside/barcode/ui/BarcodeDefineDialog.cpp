/*
 * Edits a BarcodeDefinition through a modal form that works directly on the caller's object, with
 * no copy of its own. showDefinition carries the definition into the widgets, and the take methods
 * carry the widgets back at each change. The Showing flag keeps the first direction from setting
 * off the second. A new symbology or unit shows the definition again, because it can alter other
 * fields; sizes and options are only written. InstallBarcodeDefineDialog hands TLabelBarServer a
 * callback that runs the dialog and reports whether it was accepted.
 */
#include "outside/barcode/ui/BarcodeDefineDialog.h"

#include "outside/barcode/BarcodeDefinition.h"
#include "outside/barcode/TLabelBarServer.h"
#include "outside/common/ui/SizeSpinBox.h"
#include "outside/servers/ServerTexts.h"
#include "platform/ui/WidgetHandles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString text(int id, const char* fallback) { return ServerTexts::Text(id, fallback); }

QDoubleSpinBox* sizeBox(QWidget* parent) { return new SizeSpinBox(parent, 3, 0.001, 100000.0); }

}  // namespace

BarcodeDefineDialog::BarcodeDefineDialog(BarcodeDefinition& definition, QWidget* parent)
    : QDialog(parent),
      Definition(definition),
      Symbology(new QComboBox(this)),
      ModuleLabel(new QLabel(this)),
      Module(sizeBox(this)),
      HeightLabel(new QLabel(this)),
      Height(sizeBox(this)),
      Dots(new QCheckBox(text(kSizesInDots, "Sizes in printer &dots"), this)),
      Text(new QComboBox(this)),
      Font(new QPushButton(text(kFont, "&Font..."), this)),
      Check(new QCheckBox(text(kCheckDigit, "&Check digit"), this)),
      AutoCheck(new QCheckBox(text(kAutoCheckDigit, "C&alculate the check digit"), this)),
      Quiet(new QCheckBox(text(kQuietZones, "&Quiet zones"), this)),
      Graphics(new QCheckBox(text(kPrintAsGraphics, "Print as &graphics"), this)) {
  setObjectName(QStringLiteral("BarcodeDefineDialog"));
  setWindowTitle(text(kTitle, "Barcode"));
  // The lists are filled before any signal is connected: the first item added to an empty combo
  // box becomes current and would report an index change.
  for (const SymbologyInfo* info : BarcodeDefinition::Offered())
    Symbology->addItem(QString::fromLatin1(info->name), info->code);
  Text->addItem(text(kNoText, "None"), TBarcodeData::kNoText);
  Text->addItem(text(kTextBelow, "Below the bars"), TBarcodeData::kTextBelow);
  Text->addItem(text(kTextAbove, "Above the bars"), TBarcodeData::kTextAbove);

  auto* form = new QFormLayout;
  // For a row given as text, QFormLayout makes the label and its buddy itself. The two size rows
  // bring their own labels, because showDefinition rewrites those with the unit.
  form->addRow(text(kSymbology, "&Symbology:"), Symbology);
  form->addRow(ModuleLabel, Module);
  form->addRow(HeightLabel, Height);
  // Their mnemonics lead to the edits beside them.
  ModuleLabel->setBuddy(Module);
  HeightLabel->setBuddy(Height);
  form->addRow(Dots);
  form->addRow(text(kText, "&Text:"), Text);
  form->addRow(Font);
  form->addRow(Check);
  form->addRow(AutoCheck);
  form->addRow(Quiet);
  form->addRow(Graphics);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);

  connect(Symbology, &QComboBox::currentIndexChanged, this, &BarcodeDefineDialog::takeSymbology);
  connect(Module, &QDoubleSpinBox::valueChanged, this, &BarcodeDefineDialog::takeSizes);
  connect(Height, &QDoubleSpinBox::valueChanged, this, &BarcodeDefineDialog::takeSizes);
  // The unit governs both sizes and their labels, so all are read afresh after the switch.
  connect(Dots, &QCheckBox::toggled, this, [this](bool dots) {
    Definition.SetSizesInDots(dots);
    showDefinition();
  });
  connect(Text, &QComboBox::currentIndexChanged, this, &BarcodeDefineDialog::takeOptions);
  for (QCheckBox* box : {Check, AutoCheck, Quiet, Graphics})
    connect(box, &QCheckBox::toggled, this, &BarcodeDefineDialog::takeOptions);
  connect(Font, &QPushButton::clicked, this, [this] { Definition.ChooseFont(); });
  showDefinition();
}

// Module->setValue would lead to takeSizes at once, while Height may still hold the value of the
// previous symbology or unit; without Showing, that old height would be written into the
// definition.
void BarcodeDefineDialog::showDefinition() {
  Showing = true;
  const TBarcodeData& data = Definition.Record();
  // findData gives -1 for a symbology that is not offered, which leaves the box without a choice.
  Symbology->setCurrentIndex(Symbology->findData(data.Symbology));
  ModuleLabel->setText(text(kModuleWidth, "&Module width (%1):").arg(Definition.UnitName()));
  HeightLabel->setText(text(kBarHeight, "Bar &height (%1):").arg(Definition.UnitName()));
  Module->setValue(Definition.ModuleWidth());
  Height->setValue(Definition.BarHeight());
  Height->setEnabled(Definition.HasBarHeight());
  Dots->setChecked(Definition.SizesInDots());
  Text->setCurrentIndex(Text->findData(data.TextPosition));
  Text->setEnabled(Definition.HasText());
  Font->setEnabled(Definition.HasText());
  Check->setChecked(data.bIncludeCD);
  Check->setEnabled(Definition.CheckDigitOptional());
  AutoCheck->setChecked(data.bAutoCDCalculation);
  Quiet->setChecked(data.bQuietZone);
  Graphics->setChecked(data.bPrintAsGraphics);
  Showing = false;
}

void BarcodeDefineDialog::takeSymbology() {
  if (Showing)
    return;
  Definition.SetSymbology(Symbology->currentData().toInt());
  showDefinition();
}

// Either size box leads here and the module width is written both times; the height is left alone
// for a symbology that has none.
void BarcodeDefineDialog::takeSizes() {
  if (Showing)
    return;
  Definition.SetModuleWidth(Module->value());
  if (Definition.HasBarHeight())
    Definition.SetBarHeight(Height->value());
}

// One slot serves the text position and four check boxes, so each change writes all five values
// from the widgets.
void BarcodeDefineDialog::takeOptions() {
  if (Showing)
    return;
  TBarcodeData& data = Definition.Record();
  Definition.SetTextPosition(Text->currentData().toInt());
  Definition.SetCheckDigit(Check->isChecked(), AutoCheck->isChecked());
  data.bQuietZone = Quiet->isChecked();
  data.bPrintAsGraphics = Graphics->isChecked();
}

void InstallBarcodeDefineDialog() {
  TLabelBarServer::SetDefineDialog([](HWND parent, BarcodeDefinition& definition) {
    // The edits are already in definition when exec returns; the result only tells the caller
    // whether OK ended the dialog.
    BarcodeDefineDialog dialog(definition, OwnerWidget(parent));
    return dialog.exec() == QDialog::Accepted;
  });
}
