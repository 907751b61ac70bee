// The text wizard's font: the dialog on the working font, the size kept to what the printer's font
// offers, and the contents kept to what the font's format takes.
#include "wizards/TTextWizardModel.h"

#include "core/ControlCharNotation.h"
#include "core/ErrorHandler.h"
#include "label/TLabel.h"
#include "platform/CodePages.h"
#include "platform/TXOwl.h"
#include "text/TText.h"
#include "variables/CharacterSet.h"
#include "variables/TFormat.h"

#include <algorithm>

namespace {

// Tenths of a point in an inch (72 x 10), so dots * 720 / dpi is a size in tenths: 40 dots at 203
// dpi give 141, that is 14.1 points.
constexpr int kPointsPerInchTenths = 720;

int wholePoints(int tenths) { return (tenths + 5) / 10; }

}  // namespace

// Sizes are tenths of a point in ascending order; an empty list means no restriction. With {60,
// 141, 283}, a size of 100 moves up to 141 and 300 falls back to 283.
int TTextWizardModel::SnapFontSize(int size, const std::vector<int>& sizes) {
  if (sizes.empty())
    return size;
  if (wholePoints(size) < wholePoints(sizes.front()))
    return sizes.front();
  // A size within the same whole point as a listed one stays as chosen: 145 is kept beside a
  // listed 141.
  for (const int listed : sizes)
    if (size / 10 == listed / 10)
      return size;
  for (size_t i = 1; i < sizes.size(); ++i)
    if (wholePoints(sizes[i]) >= wholePoints(size))
      return sizes[i];
  return sizes.back();
}

// Works on a copy, so a trial layout leaves the wizard's own text alone. Without a label there is
// nothing to lay out against.
std::unique_ptr<TText> TTextWizardModel::textWithChosenFont() const {
  auto copy = std::make_unique<TText>(GetText());
  if (bFontChanged) {
    copy->LogFont = Font.font;
    copy->PtSizeY = Font.size;
    copy->PtSizeX = 0;
  }
  if (!copy->GetLabel())
    return copy;
  try {
    copy->GetLimits();
    copy->Update();
  } catch (const TXOwl&) {
    // A size the printer's font lacks: the copy keeps what it could lay out.
  }
  return copy;
}

// Reads the axis factors that the layout leaves in the text, so the text must be laid out first.
// An empty result lets SnapFontSize accept any size.
std::vector<int> TTextWizardModel::offeredSizes(const TText& laidOut) const {
  std::vector<int> sizes;
  const TAxisData& axis = laidOut.ResizeData.AxisY;
  const TLabel* label = laidOut.GetLabel();
  if (!label || laidOut.FontKind == TText::kDeviceFont || laidOut.FontKind == TText::kTrueTypeFont)
    return sizes;
  for (int i = 0; i < axis.nFactors; ++i) {
    const int dots = axis.pFactors[size_t(i)] * axis.nMin;
    sizes.push_back(dots * kPointsPerInchTenths / std::max(label->GetResY(), 1));
  }
  return sizes;
}

void TTextWizardModel::filterContentsByFormat() {
  if (!TextFormat || !Choices.Fixed)
    return;
  const QString contents = EncodeContents(Xfer.Contents, false).GetWide().left(TTextWizardXfer::kMaxContents);
  const CharacterSet allowed = TextFormat->EditCharacters(true);
  QString kept;
  bool dropped = false;
  bool droppedOnLine = false;
  for (const QChar ch : contents) {
    const bool lineBreak = ch == u'\r' || ch == u'\n';
    // Breaks pass whatever the format allows, except where they would leave an empty first line:
    // with digits only, "ab\n12" becomes "12".
    if (lineBreak) {
      if (!(droppedOnLine && kept.isEmpty()))
        kept.append(ch);
      droppedOnLine = false;
      continue;
    }
    const QByteArray narrow = CodePages::toNarrow(QString(ch));
    if (narrow.size() == 1 && allowed.Contains(static_cast<unsigned char>(narrow[0]))) {
      kept.append(ch);
    } else {
      dropped = true;
      droppedOnLine = true;
    }
  }
  // Nothing dropped leaves Xfer.Contents exactly as entered, without the length cut made above.
  if (!dropped)
    return;
  const bool onlyBreaks = kept.trimmed().isEmpty();
  Xfer.Contents = onlyBreaks ? TVoraContents(QString()) : DecodeContents(TVoraContents(kept), true, false);
  ErrorHandler(kFormatDropped, Owner);
}

// The order matters: the layout supplies the sizes to snap to and the format, and the format must
// be set before the contents are filtered by it.
void TTextWizardModel::FontSelectClicked() {
  Font.flags = TFontChoice::kFlags;
  if (SelectFont)
    SelectFont(Font);
  // The dialog's answer is not asked: whatever it did, the font counts as chosen.
  bFontChanged = true;
  Font.size = std::max(Font.size, int(kSmallestSize));
  std::unique_ptr<TText> laidOut = textWithChosenFont();
  Font.size = SnapFontSize(Font.size, offeredSizes(*laidOut));
  Xfer.FontText = FontText(Font.font.FaceName(), Font.size);
  TextFormat = laidOut->GetFormat();
  filterContentsByFormat();
  setupInverse(*laidOut);
  FormatContentsEdit();
  if (Controls.HWIncrement && !CanHWIncrement())
    Controls.HWIncrement = 0;
}
