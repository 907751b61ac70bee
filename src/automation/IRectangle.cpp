#include "automation/IRectangle.h"

#include "objects/TRectangle.h"

#include <functional>

IRectangle::IRectangle(TRectangle& shape) : Shape(shape) {
  TRectangle& s = Shape;
  int id = 0;
  // Every member is a property whose put takes a number; flags are true for any non-zero value.
  auto member = [this, &id](const char* name, std::function<AutoVariant()> get, std::function<void(long)> put) {
    ++id;
    AddGet(QString::fromLatin1(name), id, [get](AutoArgs&) { return get(); });
    AddPut(QString::fromLatin1(name), id, AutoType::Long, [put](AutoArgs& a) {
      put(a[0].ToLong());
      return AutoVariant();
    });
  };
  auto number = [](long value) { return AutoVariant(static_cast<qint32>(value)); };
  member("ThicknessX", [&s, number] { return number(s.Get_ThicknessX()); }, [&s](long v) { s.Set_ThicknessX(v); });
  member("ThicknessY", [&s, number] { return number(s.Get_ThicknessY()); }, [&s](long v) { s.Set_ThicknessY(v); });
  member("Radius", [&s, number] { return number(s.Get_Radius()); }, [&s](long v) { s.Set_Radius(v); });
  member("LineStyle", [&s, number] { return number(s.Get_LineStyle()); }, [&s](long v) { s.Set_LineStyle(v); });
  member("FillStyle", [&s, number] { return number(s.Get_FillStyle()); }, [&s](long v) { s.Set_FillStyle(v); });
  member("IsRounded", [&s] { return AutoVariant(s.Get_IsRounded()); }, [&s](long v) { s.Set_IsRounded(v); });
  member("PrintAsGraphics", [&s] { return AutoVariant(s.Get_PrintAsGraphics()); }, [&s](long v) { s.Set_PrintAsGraphics(v); });
  member("FillColor", [&s, number] { return number(s.Get_FillColor()); }, [&s](long v) { s.Set_FillColor(v); });
  member("Color", [&s, number] { return number(static_cast<long>(s.Get_Color().GetValue())); },
         [&s](long v) { s.Set_Color(TColor(static_cast<uint32_t>(v))); });
}
