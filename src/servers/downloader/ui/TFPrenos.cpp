/*
 * Edits the settings inside the caller's DownloadJob through a modal form. The constructor builds
 * and translates the controls, fills them from the job and connects them. The port and the serial
 * settings are written to the job at once, while the other two values wait in their controls until
 * OK. Since the results reach the caller through the job, the dialog's return value carries no
 * choice.
 */
#include "servers/downloader/ui/TFPrenos.h"

#include "servers/downloader/ui/TQDPanel.h"
#include "servers/downloader/ui/TfrmComPortProp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TFPrenos::TFPrenos(QWidget* owner, TDictionary* dictionary, DownloadJob& job)
    : TMultiLangForm(owner, dictionary), job_(job) {
  setObjectName(QStringLiteral("TFPrenos"));
  setWindowTitle(QStringLiteral("Preferences"));
  setFixedSize(431, 189);
  cmbPorts = new QComboBox(this);
  cmbPorts->setObjectName(QStringLiteral("cmbPorts"));
  for (int port = 1; port <= DownloaderSettings::kPortCount; ++port)
    cmbPorts->addItem(QStringLiteral("COM%1").arg(port));
  QPushButton* portSettings = NamedButton("btnPortSettings", "Port &Settings");
  chbIncludeComments = new QCheckBox(QStringLiteral("&Include comments into basic (.BAS) file"), this);
  chbIncludeComments->setObjectName(QStringLiteral("chbIncludeComments"));
  sedtUseValFile = new QSpinBox(this);
  sedtUseValFile->setObjectName(QStringLiteral("sedtUseValFile"));
  // The spin box clamps what FormShow puts in: a stored limit of 50 shows as 20, and the job keeps
  // 50 until OK stores the 20.
  sedtUseValFile->setRange(kMinValFileLimit, kMaxValFileLimit);
  QPushButton* ok = NamedButton("btnOK", "&OK");
  ok->setDefault(true);
  QPushButton* cancel = NamedButton("btnCancel", "&Cancel");

  auto* port = new QHBoxLayout;
  auto* portCaption = new QLabel(QStringLiteral("&Port:"), this);
  portCaption->setBuddy(cmbPorts);
  port->addWidget(portCaption);
  port->addWidget(cmbPorts);
  port->addWidget(portSettings);
  auto* valFile = new QHBoxLayout;
  auto* valFileCaption =
      new QLabel(QStringLiteral("&Use VAL file, if number of variables on label is greater than:"), this);
  valFileCaption->setBuddy(sedtUseValFile);
  valFile->addWidget(valFileCaption);
  valFile->addWidget(sedtUseValFile);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(TQDPanel::Header(this, "QDPanel1", "Port Settings"));
  layout->addLayout(port);
  layout->addWidget(TQDPanel::Header(this, "QDPanel2", "Other Settings"));
  layout->addWidget(chbIncludeComments);
  layout->addLayout(valFile);
  layout->addLayout(buttons);
  TranslateForm();

  // Selected before the signal is connected, so clamping does not alter the job: a PortNumber of
  // 40 shows as COM32 but stays 40 until another port is picked.
  cmbPorts->setCurrentIndex(std::clamp(job_.Settings.PortNumber, 0, DownloaderSettings::kPortCount - 1));
  connect(cmbPorts, &QComboBox::currentIndexChanged, this, [this](int index) { job_.Settings.PortNumber = index; });
  connect(portSettings, &QPushButton::clicked, this, [this] { btnPortSettingsClick(); });
  connect(ok, &QPushButton::clicked, this, [this] { btnOKClick(); });
  connect(cancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
  FormShow();
}

// Leaves cmbPorts out, which is why a port change survives Cancel.
void TFPrenos::FormShow() {
  chbIncludeComments->setChecked(job_.Settings.IncludeComments);
  sedtUseValFile->setValue(job_.Settings.ValFileLimit);
}

void TFPrenos::btnOKClick() {
  job_.Settings.IncludeComments = chbIncludeComments->isChecked();
  job_.Settings.ValFileLimit = sedtUseValFile->value();
  SaveDownloaderSettings(job_.OemRow, job_.Settings);
  done(2);
}

// Ends with done, not reject: reject is overridden to call this method and would recurse without
// end.
void TFPrenos::btnCancelClick() {
  FormShow();
  done(2);
}

void TFPrenos::btnPortSettingsClick() {
  // A plain form: its texts stay as designed.
  TfrmComPortProp dialog(this);
  // The stop bits are kept in this form, not read from the job: a reopened dialog starts from the
  // last accepted value, a new preferences form from 0.
  dialog.SetStopBits(stopBits_);
  dialog.FormShow(job_.Settings);
  portDialog_ = &dialog;
  if (dialog.exec() == 1) {
    job_.Settings = dialog.Chosen(job_.Settings);
    stopBits_ = dialog.StopBits();
  }
  // The dialog lives on this call's stack, so the pointer must be cleared before returning or
  // PortDialog would hand out a dangling one.
  portDialog_ = nullptr;
}
