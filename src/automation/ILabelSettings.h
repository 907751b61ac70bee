#pragma once
// ILabelSettings: the automation interface of a label's page and paper. Its members read the
// document texts (Title, Description, Author), the measuring unit, the page, label, gap, band,
// corner and paper geometry in label units (0.01 mm) and, through the members whose names begin
// with U, in the label's unit as text ("%.2f" cm, "%.3f" in, "%.0f" dots, "%.1f" mm, always with a
// point), the paper format, the print-pages flag and the default quantity. None can be put:
// SetLabelSize (40) changes the label size and its four margins at once, when the label's printer
// takes the page they give, and binds the printer again to the new page; a refused size is recorded
// for ErrorID, naming the page and the sizes the printer takes. The interface refers to
// the label, which owns its settings; once the label is gone every call answers the empty value.

#include "automation/ModelInterface.h"

class TLabel;

class ILabelSettings : public ModelInterface {
public:
  explicit ILabelSettings(TLabel& label);
};
