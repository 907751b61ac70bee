/*
 * Extends the common object members with those of a drawn shape, bound directly to the shape's
 * accessors. The base constructor runs first, so the name set here replaces the one it gave.
 */
#include "automation/IRectangle.h"

#include "objects/TRectangle.h"

IRectangle::IRectangle(TRectangle& shape) : IObject(shape) {
  SetInterfaceInfo(QStringLiteral("IRectangle"));
  TRectangle& s = shape;
  // Ids follow the order of the calls, from ThicknessX at 24 to FillColor at 32. Inserting or
  // moving a line renumbers those after it and breaks clients that call by id.
  int id = kFirstOwnID;
  AddLong("ThicknessX", id++, [&s] { return s.Get_ThicknessX(); }, [&s](long v) { s.Set_ThicknessX(v); });
  AddLong("ThicknessY", id++, [&s] { return s.Get_ThicknessY(); }, [&s](long v) { s.Set_ThicknessY(v); });
  AddLong("Radius", id++, [&s] { return s.Get_Radius(); }, [&s](long v) { s.Set_Radius(v); });
  AddChecked("LineStyle", id++, [&s] { return s.Get_LineStyle(); }, [&s](long v) { return s.Set_LineStyle(v); });
  AddChecked("FillStyle", id++, [&s] { return s.Get_FillStyle(); }, [&s](long v) { return s.Set_FillStyle(v); });
  AddFlag("IsRounded", id++, [&s] { return s.Get_IsRounded(); }, [&s](long v) { s.Set_IsRounded(v); });
  AddFlag("PrintAsGraphics", id++, [&s] { return s.Get_PrintAsGraphics(); }, [&s](long v) { s.Set_PrintAsGraphics(v); });
  // The colour crosses as a plain number and is rebuilt from its low 32 bits on a put.
  AddLong("Color", id++, [&s] { return static_cast<long>(s.Get_Color().GetValue()); },
          [&s](long v) { s.Set_Color(TColor(static_cast<uint32_t>(v))); });
  AddLong("FillColor", id++, [&s] { return s.Get_FillColor(); }, [&s](long v) { s.Set_FillColor(v); });
}
