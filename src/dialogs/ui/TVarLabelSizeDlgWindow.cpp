/*
 * Shows a check box, a length edit, a description and a preview for a model that holds the record
 * and the rules. TransferData moves values between the controls and the model's record, a click on
 * the check box goes to the model, and ViewChanged copies the model's view state back into the
 * controls and redraws the preview.
 */
#include "dialogs/ui/TVarLabelSizeDlgWindow.h"

#include "core/ResourceModule.h"
#include "dialogs/ui/LabelButtons.h"
#include "dialogs/ui/SetupPictures.h"
#include "outside/common/ui/TSeparator.h"
#include "outside/common/ui/TUnitEdit.h"
#include "outside/common/ui/TemplateTexts.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr int kSeparator = 1557;
// The texts of the box and the length edit.
constexpr int kVarLabelSizeText = 97060;
constexpr int kLengthText = 97061;
constexpr QSize kPictureSize(180, 140);
}  // namespace

// The model receives this window before any control exists, so it must not call back into it while
// being constructed.
TVarLabelSizeDlgWindow::TVarLabelSizeDlgWindow(QWidget* parent, const TMultibandSettings& settings,
                                               TLabelDialogXfer& hostXfer)
    : THelpDialog(parent), model(*this, settings, hostXfer) {
  using M = TVarLabelSizeDlg;
  const TemplateTexts texts(ResourceModule, M::kTemplate);
  setWindowTitle(texts.Caption());
  varSize = new QCheckBox(ResourceText(kVarLabelSizeText), this);
  varSize->setObjectName(QString::number(M::kVarLabelSize));
  // clicked is sent for the user's action only, so setChecked in TransferData doesn't run the
  // model's handler.
  connect(varSize, &QCheckBox::clicked, this, [this] { model.CBVarLabelSizingClicked(); });
  length = new TUnitEdit(this, M::kLength, true, TUnitEdit::kNoLimit, TUnitEdit::kNoLimit, 0);
  description = new QLabel(this);
  description->setObjectName(QString::number(M::kDescription));
  description->setWordWrap(true);
  preview = new TLabelButton(this);
  preview->setObjectName(QString::number(M::kPreview));
  preview->setFixedSize(kPictureSize);
  preview->setFocusPolicy(Qt::NoFocus);

  auto* buttons = new QDialogButtonBox(this);
  texts.AddOkCancel(*buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &TVarLabelSizeDlgWindow::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TVarLabelSizeDlgWindow::reject);
  auto* form = new QFormLayout;
  form->addRow(ResourceText(kLengthText), length);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new TSeparator(this, kSeparator, texts.Item(1)));
  layout->addWidget(varSize);
  layout->addLayout(form);
  layout->addWidget(description);
  layout->addWidget(preview, 0, Qt::AlignHCenter);
  layout->addWidget(buttons);
}

void TVarLabelSizeDlgWindow::SetupWindow() { model.SetupWindow(); }

// The base class alone decides the answer; the model's CanClose runs even when the base refuses.
bool TVarLabelSizeDlgWindow::CanClose() {
  const bool closes = THelpDialog::CanClose();
  model.CanClose();
  return closes;
}

// With get true the controls are read into the record, otherwise the record is shown in the
// controls.
void TVarLabelSizeDlgWindow::TransferData(bool get) {
  TVarLabelSizeDlgXfer& x = model.Xfer();
  if (get) {
    x.VarLabelSize = varSize->isChecked() ? 1 : 0;
    length->GetUnit(x.Length);
    return;
  }
  varSize->setChecked(x.VarLabelSize != 0);
  length->SetUnit(x.Length);
}

// The length edit keeps its earlier range when the view has none.
void TVarLabelSizeDlgWindow::ViewChanged() {
  const TLabelSetupControlView& view = model.View(TVarLabelSizeDlg::kLength);
  length->setEnabled(view.enabled);
  if (view.hasRange)
    length->SetRange(view.rangeMin, view.rangeMax);
  description->setText(model.View(TVarLabelSizeDlg::kDescription).caption);
  UpdatePreview();
}

// The orientation's picture on a white strip along the feed, on black: the strip runs down the
// middle in landscape and across it in portrait, as wide as the picture.
void TVarLabelSizeDlgWindow::UpdatePreview() {
  // A 60 by 80 picture in the 180 by 140 area gives a landscape strip from x = 90 - 30 = 60, 60
  // wide and full height, or a portrait strip from y = 70 - 40 = 30, 80 high and full width.
  const int w = kPictureSize.width(), h = kPictureSize.height();
  // A null picture has size 0, so the strip vanishes and the preview stays black. Otherwise the
  // colour of its pixel (1, 1) is treated as transparent and lets the strip show through.
  const QImage bitmap = ModulePicture(model.PreviewPicture());
  const int bw = bitmap.width(), bh = bitmap.height();
  picture = QImage(w, h, QImage::Format_RGB32);
  picture.fill(Qt::black);
  QPainter painter(&picture);
  if (model.IsLandscape())
    painter.fillRect(QRect(w / 2 - bw / 2, 0, bw, h), Qt::white);
  else
    painter.fillRect(QRect(0, h / 2 - bh / 2, w, bh), Qt::white);
  if (!bitmap.isNull())
    TransparentBlt(painter, w / 2 - bw / 2, h / 2 - bh / 2, bw, bh, bitmap, 0, 0, bitmap.pixelColor(1, 1));
  // Painting has to be finished before the image is handed to the button.
  painter.end();
  preview->SetMemDC(picture, kPictureSize);
}
