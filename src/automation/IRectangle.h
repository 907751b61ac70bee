#pragma once
// IRectangle: the automation interface of the shapes. Its members, in table order, reach the
// shape's Get_/Set_ accessors and the object's colour; member ids are the positions in that order,
// from 1. The interface refers to the shape; the label keeps owning it.

#include "platform/AutoObject.h"

class TRectangle;

class IRectangle : public AutoMemberTable {
public:
  explicit IRectangle(TRectangle& shape);

private:
  TRectangle& Shape;
};
