#include "automation/IText.h"

#include "platform/AutoError.h"
#include "text/TText.h"

#include <functional>

IText::IText(TText& text) : IObject(text), Text(text) {
  TText& t = Text;
  int id = kFirstID - 1;
  const auto number = [](long value) { return AutoVariant(static_cast<qint32>(value)); };
  auto property = [this, &id](const char* name, AutoType type, std::function<AutoVariant()> get,
                              std::function<void(const AutoVariant&)> put) {
    ++id;
    AddGet(QString::fromLatin1(name), id, [get](AutoArgs&) { return get(); });
    if (put)
      AddPut(QString::fromLatin1(name), id, type, [put](AutoArgs& a) {
        put(a[0]);
        return AutoVariant();
      });
  };
  auto flag = [&](const char* name, std::function<bool()> get, std::function<void(bool)> put) {
    property(name, AutoType::Bool, [get] { return AutoVariant(get()); },
             [put](const AutoVariant& v) { put(v.ToBool()); });
  };
  auto value = [&](const char* name, std::function<long()> get, std::function<void(long)> put) {
    property(name, AutoType::Long, [get, number] { return number(get()); },
             put ? std::function<void(const AutoVariant&)>([put](const AutoVariant& v) { put(v.ToLong()); })
                 : std::function<void(const AutoVariant&)>());
  };
  auto ignored = [](long) {};
  // A put the object refuses, changing nothing, when the value lies beyond what its record keeps.
  auto bounded = [&](const char* name, std::function<long()> get, std::function<bool(long)> put) {
    value(name, get, [name, put](long v) {
      if (!put(v))
        throw AutoError(AutoErrorCode::ServerFailure, QStringLiteral("%1 %2 is out of range.").arg(QLatin1String(name)).arg(v), 0);
    });
  };
  property("Contents", AutoType::String, [&t] { return AutoVariant(t.Get_Contents()); }, {});
  property("FontName", AutoType::String, [&t] { return AutoVariant(t.Get_FontName()); },
           [&t](const AutoVariant& v) { t.Set_FontName(v.ToString()); });
  flag("IsItalic", [&t] { return t.Get_IsItalic(); }, [&t](bool on) { t.Set_IsItalic(on); });
  flag("IsBold", [&t] { return t.Get_IsBold(); }, [&t](bool on) { t.Set_IsBold(on); });
  flag("IsInverse", [&t] { return t.Get_IsInverse(); }, [&t](bool on) { t.Set_IsInverse(on); });
  flag("IsMirror", [&t] { return t.Get_IsMirror(); }, [&t](bool on) { t.Set_IsMirror(on); });
  bounded("PtSizeX", [&t] { return t.Get_PtSizeX(); }, [&t](long v) { return t.Set_PtSizeX(v); });
  bounded("PtSizeY", [&t] { return t.Get_PtSizeY(); }, [&t](long v) { return t.Set_PtSizeY(v); });
  value("SpacingX", [&t] { return t.Get_SpacingX(); }, [&t](long v) { t.Set_SpacingX(v); });
  value("SpacingY", [&t] { return t.Get_SpacingY(); }, [&t](long v) { t.Set_SpacingY(v); });
  ++id;
  AddMethod(QStringLiteral("SetContents"), id, {AutoIn(AutoType::String)},
            [&t, number](AutoArgs& a) { return number(t.SetContents(a[0].ToString())); });
  flag("IsRTL", [&t] { return t.Get_IsRTL(); }, [&t](bool on) { t.Set_IsRTL(on); });
  flag("IsStacked", [&t] { return t.Get_IsStacked(); }, [&t](bool on) { t.Set_IsStacked(on); });
  bounded("ScaleFactor", [&t] { return t.Get_ScaleFactor(); }, [&t](long v) { return t.Set_ScaleFactor(v); });
  property("ContentsMask", AutoType::String, [&t] { return AutoVariant(t.Get_ContentsMask()); },
           [&t](const AutoVariant& v) { t.Set_ContentsMask(v.ToString()); });
  value("CharSet", [&t] { return t.Get_CharSet(); }, [&t](long v) { t.Set_CharSet(v); });
  flag("BestFit", [&t] { return t.Get_BestFit(); }, [&t](bool on) { t.Set_BestFit(on); });
  bounded("MinSizeX", [&t] { return t.Get_MinSizeX(); }, [&t](long v) { return t.Set_MinSizeX(v); });
  bounded("MaxSizeX", [&t] { return t.Get_MaxSizeX(); }, [&t](long v) { return t.Set_MaxSizeX(v); });
  bounded("MinSizeY", [&t] { return t.Get_MinSizeY(); }, [&t](long v) { return t.Set_MinSizeY(v); });
  bounded("MaxSizeY", [&t] { return t.Get_MaxSizeY(); }, [&t](long v) { return t.Set_MaxSizeY(v); });
  flag("IsUnderlined", [&t] { return t.Get_IsUnderlined(); }, [&t](bool on) { t.Set_IsUnderlined(on); });
  flag("IsStrikeOut", [&t] { return t.Get_IsStrikeOut(); }, [&t](bool on) { t.Set_IsStrikeOut(on); });
  property("MaskCharacter", AutoType::String, [&t] { return AutoVariant(t.Get_MaskCharacter()); },
           [&t](const AutoVariant& v) { t.Set_MaskCharacter(v.ToString()); });
  value("Justification", [&t] { return t.Get_Justification(); }, [&t](long v) { t.Set_Justification(v); });
  value("Color", [&t] { return static_cast<long>(t.Get_Color().GetValue()); },
        [&t](long v) { t.Set_Color(TColor(static_cast<uint32_t>(v))); });
  value("NumberOfLines", [&t] { return t.Get_NumberOfLines(); }, {});
  value("StartAngle", [] { return -1L; }, ignored);
  value("TextAngle", [] { return -1L; }, ignored);
  value("TextDirection", [] { return -1L; }, [&t](long) { t.Update(); });
}
