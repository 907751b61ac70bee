#pragma once
// The scratch labels of the set-up's previews and their picture: a label that is not a stock, on a
// copy of a printer's set-up, painted whole onto black, centred in the picture and scaled to fit.

#include <QImage>
#include <QSize>

#include <memory>

class TLabel;
class TPrintSetup;

// A scratch label on the printer of the set-up, its driver supervisor bound to it and asked for
// the capabilities without a device context.
std::unique_ptr<TLabel> MakePreviewLabel(const TPrintSetup& printer);

// The label's page (its page size must be set) in a picture of that size, the label offset kept;
// crossed out in red when the layout does not fit.
QImage PaintLabelPreview(TLabel& label, QSize size, bool crossedOut);
