// The status texts the label shows in its view (printer, form, selection) and the control bars
// that follow its selection.

#include "label/TLabel.h"
#include "label/TLabelPrivate.h"

#include "core/ResourceModule.h"
#include "label/LabelBars.h"
#include "objects/TObject.h"
#include "outside/vprint/TVoraBasePrinter.h"
#include "printer/TSVisor.h"
#include "label/TLabelViewData.h"
#include "text/TOnScreenEdit.h"

namespace {
// Language module texts: the header, tail and main part of a label with parts; "objects selected"
// and, after a count of one, "object selected";
// the hint shown while a variable's value is typed on the label.
constexpr int kHeaderPartText = 702;
constexpr int kTailPartText = 703;
constexpr int kMainPartText = 9089;
constexpr int kObjectsSelectedText = 7572, kObjectSelectedText = 7571;
constexpr int kValueEditText = 7819;
// The cut is made after the " (CUPS)" suffix is added, so a very long device name can lose part of
// the suffix.
constexpr int kMaxPrinterText = 255;

// One set of bars serves every label in the program. It stays null until InstallLabelBars is
// called, so each use tests it first; nothing here deletes it.
LabelBars* installedBars = nullptr;

// The selection's colour: the first object's, mixed as soon as another differs.
struct SelectionColor {
  // The first call sets the colour and later calls only compare with it, so color keeps the first
  // object's value even once mixed is set.
  void take(TColor next) {
    if (!counted)
      color = next, counted = true;
    else if (!(next == color))
      mixed = true;
  }
  TColor color = TColor::Black;
  bool counted = false;
  bool mixed = false;
};
}  // namespace

LabelBars* InstalledLabelBars() { return installedBars; }
void InstallLabelBars(LabelBars* bars) { installedBars = bars; }

// An empty device name returns early and leaves the text already in the view, even when
// bNotDefined is set.
void TLabel::ShowPrinter() {
  const QString device = d->Printer.GetSetup().GetDeviceName();
  if (device.isEmpty())
    return;
  QString text = d->bNotDefined ? QStringLiteral("none")
                             : d->Supervisor->IsVoraPrinter() ? device : device + QStringLiteral(" (CUPS)");
  text.truncate(kMaxPrinterText);
  if (d->ViewData)
    d->ViewData->ShowPrinter(text);
}

void TLabel::ShowForm() {
  const TLabelSettings& s = d->Settings;
  QString text;
  if (s.nLabelParts > 1) {
    const bool header = s.bHeaderLabel;
    const bool tail = s.bTailLabel;
    QString part;
    int shown = s.CurrentPart;
    int total = s.nLabelParts;
    // Header and tail count as parts beside the main one, so the total shown is 3 with both and 2
    // with just one, whatever nLabelParts holds.
    const int extraParts = (header && tail) ? 3 : 2;
    // CurrentPart numbers the main part 1, the header 2 and the tail 3, but the text counts in
    // reading order: header, main, tail. With both present, CurrentPart 1 shows as 2/3 and
    // CurrentPart 2 as 1/3. If no branch matches, the plain part number and nLabelParts are shown
    // without a name.
    if (s.CurrentPart == 2 && header) {
      part = ResourceText(kHeaderPartText), shown = 1, total = extraParts;
    } else if (s.CurrentPart == 3 && tail) {
      part = ResourceText(kTailPartText), shown = header ? 3 : 2, total = extraParts;
    } else if (s.CurrentPart == 1 && (header || tail)) {
      part = ResourceText(kMainPartText), shown = header ? 2 : 1, total = extraParts;
    }
    text = QStringLiteral("%1/%2 %3").arg(shown).arg(total).arg(part) +
           (s.bDoubleSided ? QStringLiteral(" ") : QStringLiteral("   "));
  }
  // CurrentSide counts from zero, so side 0 shows as (1/2).
  if (s.bDoubleSided)
    text += QStringLiteral("(%1/2)   ").arg(s.CurrentSide + 1);
  text += QString::fromLocal8Bit(s.FormFileName);
  if (d->ViewData)
    d->ViewData->ShowForm(text);
}

void TLabel::ShowInfo(bool updateBars) {
  QString text;
  SelectionColor color;
  if (d->OnScreenEdit && d->OnScreenEdit->GetMode() == oseVariableValue) {
    text = ResourceText(kValueEditText);
  } else {
    int ungrouped = 0;
    bool grouped = false;
    for (const TObject* object : d->Selection) {
      if (object->IsGrouped())
        grouped = true;
      else
        ++ungrouped;
    }
    // A single ungrouped object is described by its own info string only when nothing grouped is
    // selected with it; otherwise the count is shown. A selection of grouped objects alone leaves
    // the text empty.
    if (ungrouped > 1 || (ungrouped == 1 && grouped))
      text = QStringLiteral("%1 %2").arg(ungrouped).arg(ResourceText(ungrouped == 1 ? kObjectSelectedText : kObjectsSelectedText));
    else if (ungrouped == 1 && GetParent())
      for (TObject* object : d->Selection)
        if (!object->IsGrouped())
          text = object->GetInfoString();
    // Grouped objects contribute their colour too, but only while at least one ungrouped object is
    // selected. Inverse objects are left out.
    if (ungrouped > 0)
      for (const TObject* object : d->Selection)
        if (object->Kind != TObject::KindInverse)
          color.take(object->GetColor());
  }
  if (d->ViewData)
    d->ViewData->ShowInfo(text);
  if (updateBars && GetParent() && installedBars) {
    UpdateBars();
    // With no colour counted, the bars get black and not mixed.
    installedBars->SetSelectedColor(color.counted ? color.color : TColor::Black, color.mixed);
  }
}

void TLabel::UpdateBars() {
  if (GetParent() && installedBars)
    installedBars->SelectionChanged(*this);
}

bool TLabelPrivate::updatesBarsFor(int kind) {
  return kind != TObject::KindRectangle && kind != TObject::KindLine && kind != TObject::KindInverse &&
         kind != TObject::KindEllipse;
}
