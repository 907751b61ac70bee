#pragma once
// IObject: the automation interface of every label object. Its members, in table order, reach the
// object's Get_/Set_ accessors and the methods Move, Resize and SetVariable; member ids are the
// positions in that order, from 1. Texts are passed as wide strings and stored in the ANSI code
// page. An AnchorPoint outside 0-8 is refused with ServerFailure and changes nothing. The
// interface refers to the object; the label keeps owning it.

#include "platform/AutoObject.h"

class TObject;

class IObject : public AutoMemberTable {
public:
  explicit IObject(TObject& object);

private:
  TObject& Object;
};
