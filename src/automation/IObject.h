#pragma once
// IObject: the automation interface of every label object, members 1 to 23 in table order. The
// interfaces of the object kinds (IText, IRectangle, IGraphics, IBarcode, IOleObject) build on it:
// its members keep their ids there and theirs follow from kFirstOwnID. Flags go out as the longs 0
// and 1. A put the object cannot take (a turn its rotate flag does not allow, an anchor point
// outside 0-8, a z-order position or page the label does not have) and a move or size beyond any
// label change nothing and record the error for ErrorID. The interface refers to the object; the
// label keeps owning it, and once the object is gone every call answers the empty value.

#include "automation/ModelInterface.h"

class TObject;

class IObject : public ModelInterface {
public:
  // The id of the first member of an interface built on IObject.
  static constexpr int kFirstOwnID = 24;

  explicit IObject(TObject& object);
};
