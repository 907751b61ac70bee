#pragma once
// IRectangle: the automation interface of rectangles, lines, ellipses and inverse areas: IObject's
// members 1-23, then the shape's own at 24-32 (thicknesses, radius, line and fill style, rounding,
// print as picture, the two colours). A line or fill style the drawing does not know is refused:
// nothing changes and the error is recorded for ErrorID. The label keeps owning the shape.

#include "automation/IObject.h"

class TRectangle;

class IRectangle : public IObject {
public:
  explicit IRectangle(TRectangle& shape);
};
