#include "automation/IGraphics.h"

#include "objects/TGraphics.h"

#include <functional>

IGraphics::IGraphics(TGraphics& picture) : Picture(picture) {
  TGraphics& p = Picture;
  auto flag = [this](const char* name, int id, std::function<bool()> get, std::function<void(bool)> put) {
    AddGet(QString::fromLatin1(name), id, [get](AutoArgs&) { return AutoVariant(get()); });
    AddPut(QString::fromLatin1(name), id, AutoType::Long, [put](AutoArgs& a) {
      put(a[0].ToLong() != 0);
      return AutoVariant();
    });
  };
  AddGet(QStringLiteral("FileName"), 1, [&p](AutoArgs&) { return AutoVariant(p.Get_FileName()); });
  flag("HorzMirror", 2, [&p] { return p.Get_HorzMirror(); }, [&p](bool on) { p.Set_HorzMirror(on); });
  flag("VertMirror", 3, [&p] { return p.Get_VertMirror(); }, [&p](bool on) { p.Set_VertMirror(on); });
  flag("OnMemoryCard", 4, [&p] { return p.Get_OnMemoryCard(); }, [&p](bool on) { p.Set_OnMemoryCard(on); });
  AddGet(QStringLiteral("ResizeMode"), 5, [&p](AutoArgs&) { return AutoVariant(static_cast<qint32>(p.Get_ResizeMode())); });
  AddPut(QStringLiteral("ResizeMode"), 5, AutoType::Long, [&p](AutoArgs& a) {
    p.Set_ResizeMode(a[0].ToLong());
    return AutoVariant();
  });
  AddMethod(QStringLiteral("Load"), 6, {AutoIn(AutoType::String)}, [&p](AutoArgs& a) {
    return AutoVariant(static_cast<qint32>(p.Load(a[0].ToString())));
  });
  AddGet(QStringLiteral("ImageType"), 7, [&p](AutoArgs&) { return AutoVariant(static_cast<qint32>(p.Get_ImageType())); });
}
