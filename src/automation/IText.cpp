/*
 * Adds the members of a text to those of IObject, each bound to the text's accessors. The kinds
 * built on this interface run this constructor first, so what they register or rename afterwards
 * acts on top of this table. Ids are given out by a running counter, which makes the order of the
 * calls part of what clients depend on.
 */
#include "automation/IText.h"

#include "text/TText.h"

IText::IText(TText& text) : IObject(text) {
  SetInterfaceInfo(QStringLiteral("IText"));
  TText& t = text;
  // Lets the members at the end accept a put without an effect.
  auto ignored = [](long) {};
  // Contents takes 24 and TextDirection 53. A new member belongs at the end, since one placed
  // earlier would shift the ids after it.
  int id = kFirstOwnID;
  AddText("Contents", id++, [&t] { return t.Get_Contents(); });
  // The put tests the setter's result itself and, when the face is not taken, records the request
  // with the name in UTF-8.
  AddText("FontName", id++, [&t] { return t.Get_FontName(); }, [&t](const QString& face) {
    if (!t.Set_FontName(face))
      Refuse("FontName=" + face.toUtf8());
  });
  // The long is passed on as it came, unlike the flags below, which reduce it to on or off first.
  AddLong("IsItalic", id++, [&t] { return t.Get_IsItalic(); }, [&t](long v) { t.Set_IsItalic(v); });
  AddFlag("IsBold", id++, [&t] { return t.Get_IsBold(); }, [&t](long v) { t.Set_IsBold(v != 0); });
  AddFlag("IsInverse", id++, [&t] { return t.Get_IsInverse(); }, [&t](long v) { t.Set_IsInverse(v != 0); });
  AddFlag("IsMirror", id++, [&t] { return t.Get_IsMirror(); }, [&t](long v) { t.Set_IsMirror(v != 0); });
  AddChecked("PtSizeX", id++, [&t] { return t.Get_PtSizeX(); }, [&t](long v) { return t.Set_PtSizeX(v); });
  AddChecked("PtSizeY", id++, [&t] { return t.Get_PtSizeY(); }, [&t](long v) { return t.Set_PtSizeY(v); });
  AddChecked("SpacingX", id++, [&t] { return t.Get_SpacingX(); }, [&t](long v) { return t.Set_SpacingX(v); });
  AddLong("SpacingY", id++, [&t] { return t.Get_SpacingY(); }, [&t](long v) { t.Set_SpacingY(v); });
  // Contents above can only be read; a client changes the text here and gets the model's result as
  // a number.
  AddMethod(QStringLiteral("SetContents"), id++, {AutoIn(AutoType::String, "Value")},
            [&t](AutoArgs& a) { return AutoVariant(static_cast<qint32>(t.SetContents(a[0].ToString()))); });
  AddFlag("IsRTL", id++, [&t] { return t.Get_IsRTL(); }, [&t](long v) { t.Set_IsRTL(v != 0); });
  AddFlag("IsStacked", id++, [&t] { return t.Get_IsStacked(); }, [&t](long v) { t.Set_IsStacked(v != 0); });
  AddChecked("ScaleFactor", id++, [&t] { return t.Get_ScaleFactor(); }, [&t](long v) { return t.Set_ScaleFactor(v); });
  AddText("ContentsMask", id++, [&t] { return t.Get_ContentsMask(); },
          [&t](const QString& mask) { t.Set_ContentsMask(mask); });
  AddLong("CharSet", id++, [&t] { return t.Get_CharSet(); }, [&t](long v) { t.Set_CharSet(v); });
  // IRTFText finds the ids of BestFit, MinSizeY and MaxSizeY by these names and registers them
  // again with its own accessors, so a rename here must be made there too.
  AddFlag("BestFit", id++, [&t] { return t.Get_BestFit(); }, [&t](long v) { t.Set_BestFit(v != 0); });
  AddChecked("MinSizeX", id++, [&t] { return t.Get_MinSizeX(); }, [&t](long v) { return t.Set_MinSizeX(v); });
  AddChecked("MinSizeY", id++, [&t] { return t.Get_MinSizeY(); }, [&t](long v) { return t.Set_MinSizeY(v); });
  AddChecked("MaxSizeX", id++, [&t] { return t.Get_MaxSizeX(); }, [&t](long v) { return t.Set_MaxSizeX(v); });
  AddChecked("MaxSizeY", id++, [&t] { return t.Get_MaxSizeY(); }, [&t](long v) { return t.Set_MaxSizeY(v); });
  AddLong("IsUnderlined", id++, [&t] { return t.Get_IsUnderlined(); }, [&t](long v) { t.Set_IsUnderlined(v); });
  AddLong("IsStrikeOut", id++, [&t] { return t.Get_IsStrikeOut(); }, [&t](long v) { t.Set_IsStrikeOut(v); });
  AddText("MaskCharacter", id++, [&t] { return t.Get_MaskCharacter(); },
          [&t](const QString& character) { t.Set_MaskCharacter(character); });
  AddChecked("Justification", id++, [&t] { return t.Get_Justification(); },
             [&t](long v) { return t.Set_Justification(v); });
  // A put keeps the low 32 bits of the long as the colour value.
  AddLong("Color", id++, [&t] { return static_cast<long>(t.Get_Color().GetValue()); },
          [&t](long v) { t.Set_Color(TColor(static_cast<uint32_t>(v))); });
  AddLong("NumberOfLines", id++, [&t] { return t.Get_NumberOfLines(); });
  // The last three answer -1 and drop what is put, but they must keep their places so that ids 51
  // to 53 exist for a text.
  AddLong("StartAngle", id++, [] { return -1L; }, ignored);
  AddLong("TextAngle", id++, [] { return -1L; }, ignored);
  AddLong("TextDirection", id++, [] { return -1L; }, ignored);
}
