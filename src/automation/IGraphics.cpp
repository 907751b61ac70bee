/*
 * Exposes a picture's file name, mirroring, storage flag, resize mode, loading and image type,
 * continuing the ids where IObject stops.
 */
#include "automation/IGraphics.h"

#include "objects/TGraphics.h"

IGraphics::IGraphics(TGraphics& picture) : IObject(picture) {
  SetInterfaceInfo(QStringLiteral("IGraphics"));
  TGraphics& p = picture;
  // Ids follow from the order of the calls: FileName takes 24 and ImageType, the seventh, takes
  // 30. A member inserted in between would shift those after it, so new ones belong at the end.
  int id = kFirstOwnID;
  AddText("FileName", id++, [&p] { return p.Get_FileName(); });
  AddFlag("HorzMirror", id++, [&p] { return p.Get_HorzMirror(); }, [&p](long on) { p.Set_HorzMirror(on != 0); });
  AddFlag("VertMirror", id++, [&p] { return p.Get_VertMirror(); }, [&p](long on) { p.Set_VertMirror(on != 0); });
  AddFlag("OnMemoryCard", id++, [&p] { return p.Get_OnMemoryCard(); }, [&p](long on) { p.Set_OnMemoryCard(on != 0); });
  AddLong("ResizeMode", id++, [&p] { return p.Get_ResizeMode(); }, [&p](long mode) { p.Set_ResizeMode(mode); });
  AddMethod(QStringLiteral("Load"), id++, {AutoIn(AutoType::String, "FileName")},
            [&p](AutoArgs& a) { return AutoVariant(static_cast<qint32>(p.Load(a[0].ToString()))); });
  AddLong("ImageType", id++, [&p] { return p.Get_ImageType(); });
}
