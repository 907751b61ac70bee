/*
 * Shows the export's label and folder in a modal window and runs the download from it. The form
 * works directly on the job of the request, so the check box here and the preferences dialog
 * change the same settings that TDownloader saves afterwards. The download runs synchronously
 * inside the button's click handler and reports its progress through a callback into SetStatus.
 * InstallDownloaderForm makes this form the window that TDownloader::Download opens, and the
 * result of exec becomes that call's answer.
 */
#include "servers/downloader/ui/TfMainDLL.h"

#include "platform/ui/WidgetHandles.h"
#include "servers/downloader/SerialDownload.h"
#include "servers/downloader/ui/TFPrenos.h"
#include "servers/downloader/ui/TQDPanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit* ReadOnlyEdit(QWidget* parent, const char* name, const QString& text) {
  auto* edit = new QLineEdit(text, parent);
  edit->setObjectName(QLatin1String(name));
  edit->setReadOnly(true);
  return edit;
}

}  // namespace

// Only a reference to the job is kept, so the request's job must be non-null and outlive the form.
TfMainDLL::TfMainDLL(QWidget* owner, const DownloaderRequest& request)
    : TMultiLangForm(owner, request.dictionary), job_(*request.job) {
  setObjectName(QStringLiteral("TfMainDLL"));
  setWindowTitle(QStringLiteral("Gantrel"));
  setFixedSize(425, 192);
  auto* header = new TQDPanel(this);
  header->setObjectName(QStringLiteral("QDPanel1"));
  header->SetTitle(QStringLiteral("Label Settings"));
  header->SetDescription(QStringLiteral(" "));
  auto* fields = new QFormLayout(header);
  // The top margin of 24 pixels keeps the rows below the header's title, which the panel paints
  // itself from y 8 and which the layout knows nothing of.
  fields->setContentsMargins(2 * TQDPanel::kMargin, 3 * TQDPanel::kMargin, TQDPanel::kMargin, 0);
  const auto addField = [header, fields](const char* caption, QLineEdit* edit) {
    auto* label = new QLabel(QString::fromLatin1(caption), header);
    // The buddy lets the letter marked with & in the caption move the focus to the edit.
    label->setBuddy(edit);
    fields->addRow(label, edit);
  };
  addField("&Label:", ReadOnlyEdit(header, "eLabelName", job_.LabelName));
  addField("Label di&rectory:", ReadOnlyEdit(header, "eLabelPath", job_.LabelFolder));
  cbDelete = new QCheckBox(QStringLiteral("Delete &temporary files after download"), header);
  cbDelete->setObjectName(QStringLiteral("cbDelete"));
  cbDelete->setChecked(job_.Settings.DeleteFiles);
  fields->addRow(cbDelete);

  sbProgress = new QLabel(this);
  sbProgress->setObjectName(QStringLiteral("sbProgress"));
  QPushButton* preferences = NamedButton("Button3", "&Preferences...");
  btnDownload = NamedButton("btnDownload", "&Download");
  bCancle = NamedButton("bCancle", "&Cancel");
  auto* status = new QHBoxLayout;
  status->addWidget(new QLabel(QStringLiteral("Status:"), this));
  status->addWidget(sbProgress, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(preferences);
  buttons->addStretch();
  buttons->addWidget(btnDownload);
  buttons->addWidget(bCancle);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(header, 1);
  layout->addLayout(status);
  layout->addLayout(buttons);
  TranslateForm();

  // Goes into the job at once, without waiting for a download, so the choice is saved even when
  // the window is then cancelled.
  connect(cbDelete, &QCheckBox::toggled, this, [this](bool checked) { job_.Settings.DeleteFiles = checked; });
  connect(preferences, &QPushButton::clicked, this, [this] { Button3Click(); });
  connect(btnDownload, &QPushButton::clicked, this, [this] { btnDownloadClick(); });
  connect(bCancle, &QPushButton::clicked, this, &TfMainDLL::reject);
}

QString TfMainDLL::StatusText() const { return sbProgress->text(); }

void TfMainDLL::SetStatus(const QString& text) {
  sbProgress->setText(text);
  // The send blocks the event loop: show the text now.
  repaint();
}

void TfMainDLL::btnDownloadClick() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Blocks a second start while a download is running; it is enabled again after a failure too, so
  // the user can retry.
  btnDownload->setEnabled(false);
  // The temporary TerminalDownload lives until the end of this statement, which covers the whole
  // run; its callback may therefore capture this form.
  const bool complete = TerminalDownload(job_, [this](const QString& text) { SetStatus(text); }).DownloadFiles();
  btnDownload->setEnabled(true);
  // Restored before the result is checked, because each override cursor needs its own restore and
  // the failure path returns early.
  QApplication::restoreOverrideCursor();
  if (!complete)
    return;
  // Translated here because TranslateForm ran in the constructor, before this caption was set.
  bCancle->setText(Translate(QStringLiteral("&Close")));
  closeResult_ = TDownloader::kClosedAfterDownload;
}

// The result of exec is not needed: TFPrenos writes its changes into the shared job. preferences_
// is set only while the dialog on this stack exists.
void TfMainDLL::Button3Click() {
  TFPrenos dialog(this, GetDictionary(), job_);
  preferences_ = &dialog;
  dialog.exec();
  preferences_ = nullptr;
}

// Replaces QDialog's own handling, which would go through reject; done ends exec with kCancelled.
void TfMainDLL::closeEvent(QCloseEvent* event) {
  event->accept();
  done(TDownloader::kCancelled);
}

void InstallDownloaderForm() {
  TDownloader::SetWindow([](const DownloaderRequest& request) {
    // Built anew for each request and destroyed when exec returns, so no form outlives the job it
    // refers to.
    TfMainDLL form(OwnerWidget(request.owner), request);
    return form.exec();
  });
}
