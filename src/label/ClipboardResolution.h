#pragma once
// The printer resolution a clipboard record names: the copying label's, written after the record's
// sections, so that a paste onto a printer of another resolution converts what it pastes.

#include "platform/Geometry.h"

#include <optional>

class TIO;
class TLabel;
class TObject;

namespace ClipboardResolution {

// Writes the label's resolution at the end of the record's current stream.
void Write(TIO& io, const TLabel& label);
// The resolution the record names; none in a record without it (an older one), whose objects
// paste as they are, or with one no printer has.
std::optional<TSize> Read(TIO& io);
// Copied from a label on a printer of another resolution, an object adapts to this printer as it
// does when its label changes printer: it keeps its size in label units, and a barcode takes the
// module width that comes nearest that size here, its dots counted from those of the source.
void AdaptToPrinter(TObject& object, const TSize& source);

}  // namespace ClipboardResolution
