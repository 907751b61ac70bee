#pragma once
// IOleObject: the automation interface an OLE object hands out as its own. It answers exactly the
// members of IObject, at the same member ids; its name tells a client the object's kind.

#include "automation/IObject.h"

class IOleObject : public IObject {
public:
  explicit IOleObject(TObject& object) : IObject(object) { SetInterfaceInfo(QStringLiteral("IOleObject")); }
};
