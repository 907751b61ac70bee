/*
 * Builds the serial-port dialog and carries its five choices between the lists and the caller's
 * settings. FormShow takes the settings in, btnOkClick turns the lists back into numbers in
 * chosen_ and stopBits_, and Chosen lays chosen_ over a settings value the caller passes. Stop
 * bits travel apart from the settings, so SetStopBits has to come before FormShow, and StopBits is
 * read after OK. On Cancel the lists are not read, and chosen_ stays as FormShow left it.
 */
#include "servers/downloader/ui/TfrmComPortProp.h"

#include "servers/downloader/ui/TQDPanel.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// An entry carries its own index as item data, and that is what the settings hold: "9600" is
// stored as 6. Inserting or reordering entries changes the meaning of settings already stored.
QComboBox* List(QWidget* parent, const QStringList& entries) {
  auto* list = new QComboBox(parent);
  for (int index = 0; index < entries.size(); ++index)
    list->addItem(entries[index], index);
  return list;
}

void Select(QComboBox* list, int value) {
  const int at = list->findData(value);
  list->setCurrentIndex(at < 0 ? 0 : at);
}

// A list with no selection counts as its first entry, 0.
int Value(const QComboBox* list) {
  return list->currentIndex() < 0 ? 0 : list->currentData().toInt();
}

}  // namespace

TfrmComPortProp::TfrmComPortProp(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("TfrmComPortProp"));
  setWindowTitle(QStringLiteral("Serial Port Settings"));
  setFixedSize(286, 213);
  TQDPanel* panel = TQDPanel::Header(this, "QDPanel1", "Serial Port Settings");
  chbBaudRate = List(this, {"110", "300", "600", "1200", "2400", "4800", "9600", "14400", "19200", "38400", "56000",
                            "57600", "115200"});
  chbDataBits = List(this, {"5", "6", "7", "8"});
  chbParity = List(this, {"None", "Odd", "Even", "Mark", "Space"});
  chbStopBits = List(this, {"1", "1.5", "2"});
  chbFlowControl = List(this, {"None", "CTS/RTS", "XOn/XOff", "CTS/RTS, XOn/XOff"});
  const std::pair<QComboBox*, const char*> rows[] = {{chbBaudRate, "chbBaudRate"},
                                                     {chbDataBits, "chbDataBits"},
                                                     {chbParity, "chbParity"},
                                                     {chbStopBits, "chbStopBits"},
                                                     {chbFlowControl, "chbFlowControl"}};
  auto* form = new QFormLayout;
  const char* labels[] = {"&Bits per second:", "&Data bits:", "&Parity:", "&Stop bits:", "&Flow control:"};
  // rows and labels are matched by position, so both need the same order and five entries. The "&"
  // marks the shortcut letter, which leads to the list that addRow makes the label's buddy.
  for (int row = 0; row < 5; ++row) {
    rows[row].first->setObjectName(QLatin1String(rows[row].second));
    form->addRow(QString::fromLatin1(labels[row]), rows[row].first);
  }
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("btnOk"));
  ok->setDefault(true);
  buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("btnCancel"));
  // No help context is ever given, so Help stays disabled.
  QPushButton* help = buttons->addButton(QStringLiteral("Help"), QDialogButtonBox::HelpRole);
  help->setObjectName(QStringLiteral("btnHelp"));
  help->setEnabled(false);
  connect(ok, &QPushButton::clicked, this, [this] { btnOkClick(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &TfrmComPortProp::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(panel);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

void TfrmComPortProp::FormShow(const DownloaderSettings& settings) {
  chosen_ = settings;
  Select(chbBaudRate, settings.BitRate);
  Select(chbDataBits, settings.DataBits);
  Select(chbParity, settings.Parity);
  Select(chbStopBits, stopBits_);
  // Two flags become one index: hardware 1 with software 0 gives kRtsCts. A value other than 1
  // counts as off.
  const bool hardware = settings.HwHandShaking == 1;
  const bool software = settings.SwHandShaking == 1;
  chbFlowControl->setCurrentIndex(hardware ? (software ? kBoth : kRtsCts) : (software ? kXonXoff : kNone));
}

// Works on a copy of the argument, so the fields this dialog does not show come back unchanged.
DownloaderSettings TfrmComPortProp::Chosen(DownloaderSettings settings) const {
  settings.BitRate = chosen_.BitRate;
  settings.DataBits = chosen_.DataBits;
  settings.Parity = chosen_.Parity;
  settings.HwHandShaking = chosen_.HwHandShaking;
  settings.SwHandShaking = chosen_.SwHandShaking;
  return settings;
}

void TfrmComPortProp::btnOkClick() {
  chosen_.BitRate = Value(chbBaudRate);
  chosen_.DataBits = Value(chbDataBits);
  chosen_.Parity = Value(chbParity);
  stopBits_ = Value(chbStopBits);
  // The reverse of the mapping in FormShow: kBoth sets both flags to 1, kNone sets both to 0.
  const int flow = Value(chbFlowControl);
  chosen_.HwHandShaking = flow == kRtsCts || flow == kBoth;
  chosen_.SwHandShaking = flow == kXonXoff || flow == kBoth;
  done(1);
}
