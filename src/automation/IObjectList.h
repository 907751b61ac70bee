#pragma once
// IObjectList: the automation interface of a label's object list: Count, and Item from 1 in the
// list's order, an index of 1 or less giving the first object and one past the end the empty value.
// Each object goes out under the interface its kind code selects (InterfaceOfKind). The interface
// refers to the label, which keeps owning its objects.

#include "automation/ModelInterface.h"

class TLabel;
class TObject;

class IObjectList : public ModelInterface {
public:
  explicit IObjectList(TLabel& label);
};

// The object's automation interface by its kind code: IText (301), IRectangle (302, 305, 306, 313),
// IGraphics (303), IBarcode (304), IParagraph (309), IRTFText (312), ICurvedText (320), IObject for
// every other kind (an OLE object and a group among them); the empty value for none.
AutoVariant InterfaceOfKind(TObject* object);
