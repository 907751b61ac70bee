/*
 * Builds the controls of the multiband dialog around a TMultibandDlg model, which takes the window
 * as its host. Control events call the model's handlers. TransferData moves values between the
 * controls and the model's record, in the direction its argument gives, and ViewChanged applies
 * the model's enabled states, ranges and preview image to the controls.
 */
#include "dialogs/ui/TMultibandDlgWindow.h"

#include "core/ResourceModule.h"
#include "dialogs/ui/LabelButtons.h"
#include "outside/common/ui/TNumEdit.h"
#include "outside/common/ui/TSeparator.h"
#include "outside/common/ui/TUnitEdit.h"
#include "outside/common/ui/TemplateTexts.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
constexpr int kSeparators[] = {985, 1004};
constexpr QSize kPreviewSize(180, 140);
}  // namespace

// The model gets the window as its host before any control exists. Its constructor must therefore
// not call TransferData or ViewChanged, which use the controls.
TMultibandDlgWindow::TMultibandDlgWindow(QWidget* parent, const TMultibandSettings& settings, TLabelDialogXfer& hostXfer,
                                         const TVoraPrinter& printer)
    : THelpDialog(parent), model(*this, settings, hostXfer, printer) {
  using M = TMultibandDlg;
  const TemplateTexts texts(ResourceModule, M::kTemplate);
  setWindowTitle(texts.Caption());
  multiband = new QCheckBox(texts.Item(M::kMultiband), this);
  multiband->setObjectName(QString::number(M::kMultiband));
  // clicked is emitted for the user's clicks but not for setChecked, so TransferData can set the
  // box without running the handler.
  connect(multiband, &QCheckBox::clicked, this, [this] { model.CBMultibandClicked(); });
  bands = new TNumEdit(this, M::kBands, TNumEdit::kNoLimit, M::kMaxBands);
  connect(bands, &QLineEdit::editingFinished, this, [this] { model.BandDimChanged(); });
  auto* form = new QFormLayout;
  // The order of the ids is the order of the form's rows. The bands value is a plain number
  // without a unit, so its row takes the edit made above and gets no entry in units.
  for (int id : {M::kLabelWidth, M::kLabelHeight, M::kBands, M::kBandWidth, M::kBandOverlap}) {
    if (id == M::kBands) {
      form->addRow(texts.Item(id), bands);
      continue;
    }
    units[id] = new TUnitEdit(this, id, false, TUnitEdit::kNoLimit, TUnitEdit::kNoLimit, 0);
    // Only the band width has a handler of its own; the other unit edits share BandDimChanged with
    // the band count. The id is captured by value, because the loop variable is gone when the
    // signal arrives.
    connect(units[id], &QLineEdit::editingFinished, this,
            [this, id] { id == M::kBandWidth ? model.BandWidthChanged() : model.BandDimChanged(); });
    form->addRow(texts.Item(id), units[id]);
  }
  preview = new TLabelButton(this);
  preview->setObjectName(QString::number(M::kPreview));
  preview->setFixedSize(kPreviewSize);
  preview->setFocusPolicy(Qt::NoFocus);
  // The model is told the same size that the button is fixed to, so the two must change together.
  model.SetPreviewSize(kPreviewSize);

  auto* buttons = new QDialogButtonBox(this);
  texts.AddOkCancel(*buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &TMultibandDlgWindow::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TMultibandDlgWindow::reject);
  auto* columns = new QHBoxLayout;
  auto* values = new QVBoxLayout;
  values->addWidget(new TSeparator(this, kSeparators[0], texts.Item(1)));
  values->addWidget(multiband);
  values->addLayout(form);
  columns->addLayout(values);
  auto* picture = new QVBoxLayout;
  picture->addWidget(new TSeparator(this, kSeparators[1], texts.Item(2)));
  picture->addWidget(preview);
  columns->addLayout(picture);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns);
  layout->addWidget(buttons);
}

void TMultibandDlgWindow::SetupWindow() { model.SetupWindow(); }

bool TMultibandDlgWindow::CanClose() {
  const bool closes = THelpDialog::CanClose();
  model.CanClose();
  return closes;
}

void TMultibandDlgWindow::TransferData(bool get) {
  TMultibandDlgXfer& x = model.Xfer();
  // The two arrays run in parallel: entry i of ids names the edit for entry i of fields. Another
  // unit value needs an entry in both, and both loops' count of 4 raised.
  TUnit* fields[] = {&x.LabelWidth, &x.LabelHeight, &x.BandWidth, &x.BandOverlap};
  const int ids[] = {TMultibandDlg::kLabelWidth, TMultibandDlg::kLabelHeight, TMultibandDlg::kBandWidth,
                     TMultibandDlg::kBandOverlap};
  if (get) {
    x.Multiband = multiband->isChecked() ? 1 : 0;
    double typed = 0;
    // Text that cannot be read leaves the record's band count as it was. The cast drops a
    // fraction, so 2.7 becomes 2.
    if (bands->GetValue(typed))
      x.Bands = static_cast<int32_t>(typed);
    for (int i = 0; i < 4; ++i)
      units[ids[i]]->GetUnit(*fields[i]);
    return;
  }
  multiband->setChecked(x.Multiband != 0);
  bands->SetValue(x.Bands);
  for (int i = 0; i < 4; ++i)
    units[ids[i]]->SetUnit(*fields[i]);
}

void TMultibandDlgWindow::ViewChanged() {
  // The bands edit is not in units, so it is enabled apart, and its limits stay those given in the
  // constructor.
  bands->setEnabled(model.View(TMultibandDlg::kBands).enabled);
  for (auto& [id, edit] : units) {
    const TLabelSetupControlView& view = model.View(id);
    edit->setEnabled(view.enabled);
    // A view without a range leaves the edit's earlier range in force.
    if (view.hasRange)
      edit->SetRange(view.rangeMin, view.rangeMax);
  }
  preview->SetMemDC(model.PreviewImage(), model.PreviewImage().size());
}
