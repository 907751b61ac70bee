/*
 * Provides a combo box that paints colour swatches and two dialogs, one choosing an index into a
 * colour table and one editing three of its entries. Both dialogs hand their result to the
 * caller's index or table in accept. The editing dialog gets each new colour from the installed
 * chooser, which starts as the Qt colour dialog. Tables are held by pointer, not copied, so they
 * must outlive the widgets that use them.
 */
#include "dialogs/ui/ColorControls.h"

#include "core/ResourceModule.h"
#include "dialogs/ui/DialogPlacing.h"
#include "outside/common/ui/TColorButton.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// Paints each item as a swatch of its table entry, inside a 1-pixel frame of the window colour;
// a selected item keeps its swatch.
class SwatchDelegate : public QStyledItemDelegate {
public:
  SwatchDelegate(QObject* parent, const TColor* colors) : QStyledItemDelegate(parent), pColors(colors) {}

  // The row is the table index, so the table needs at least as many entries as the combo has
  // items.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    painter->fillRect(option.rect, option.palette.color(QPalette::Base));
    if (index.row() < 0 || !pColors)
      return;
    painter->fillRect(option.rect.adjusted(1, 1, -1, -1), pColors[index.row()].ToQColor());
  }

private:
  const TColor* pColors;
};

// The colour passed in is the starting choice and stays as it was on a cancel, which Qt reports as
// an invalid colour.
bool QtColorDialog(QWidget* parent, TColor& color) {
  // The custom colours start black each time: choices made there are not kept.
  for (int i = 0; i < TSetColorsDialog::kCustomColorCount; ++i)
    QColorDialog::setCustomColor(i, Qt::black);
  const QColor chosen = QColorDialog::getColor(color.ToQColor(), parent, QString(), QColorDialog::DontUseNativeDialog);
  if (!chosen.isValid())
    return false;
  color = TColor::FromQColor(chosen);
  return true;
}

TSetColorsDialog::Chooser& InstalledChooser() {
  static TSetColorsDialog::Chooser chooser = QtColorDialog;
  return chooser;
}

}  // namespace

TColorComboBox::TColorComboBox(QWidget* parent, int& index, const TColor* colors, int id)
    : QComboBox(parent), Index(index), pColors(colors), ControlId(id) {
  setItemDelegate(new SwatchDelegate(this, colors));
}

TCustomColorDialog::TCustomColorDialog(QWidget* parent, int& colorIndex, int count, const TColor* colors)
    : QDialog(parent), ColorIndex(colorIndex), pCombo(new TColorComboBox(this, colorIndex, colors, kComboId)) {
  setWindowTitle(ResourceText(kCaptionText));
  for (int i = 0; i < count; ++i)
    pCombo->addItem(QString::number(i));
  // An index outside 0 to count - 1 selects nothing; OK without a pick then writes -1 back.
  pCombo->setCurrentIndex(colorIndex >= 0 && colorIndex < count ? colorIndex : -1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pCombo);
  layout->addWidget(OkCancelButtons(this));
  adjustSize();
  CentreOnScreen(*this);
}

void TCustomColorDialog::accept() {
  ColorIndex = pCombo->currentIndex();
  QDialog::accept();
}

// An empty chooser brings back QtColorDialog, so SetColorClicked can call the installed one
// without a test.
void TSetColorsDialog::SetChooser(Chooser chooser) { InstalledChooser() = chooser ? std::move(chooser) : QtColorDialog; }

TSetColorsDialog::TSetColorsDialog(QWidget* parent, TColor* colors) : QDialog(parent), pColors(colors) {
  setWindowTitle(ResourceText(kCaptionText));
  auto* form = new QFormLayout;
  for (int n = 0; n < 3; ++n) {
    // Without a table the three colours start black, and accept writes nothing.
    Working[n] = colors ? colors[kFirstEntry + n] : TColor::Black;
    Buttons[n] = new TColorButton(this, kButtonIds[n]);
    Buttons[n]->SetColor(Working[n]);
    connect(Buttons[n], &QPushButton::clicked, this, [this, n] { SetColorClicked(n); });
    form->addRow(ResourceText(kFirstColorText + n), Buttons[n]);
  }
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(OkCancelButtons(this));
  adjustSize();
  CentreOnScreen(*this);
}

// The new colour reaches only Working and its button here; the caller's table waits for accept.
void TSetColorsDialog::SetColorClicked(int n) {
  TColor color = Working.at(n);
  if (!InstalledChooser()(this, color))
    return;
  Working[n] = color;
  Buttons[n]->SetColor(color);
}

void TSetColorsDialog::accept() {
  if (pColors)
    for (int n = 0; n < 3; ++n)
      pColors[kFirstEntry + n] = Working[n];
  QDialog::accept();
}
