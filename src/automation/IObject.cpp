#include "automation/IObject.h"

#include "automation/AutoValues.h"
#include "objects/TObject.h"
#include "outside/common/TVoraContents.h"
#include "variables/TVar.h"

#include <functional>

using namespace autovalues;

IObject::IObject(TObject& object) : Object(object) {
  TObject& o = Object;
  const AutoType number = AutoType::Long;
  auto readOnly = [this](const char* name, int id, std::function<int()> get) {
    AddGet(QString::fromLatin1(name), id, [get](AutoArgs&) { return Long(get()); });
  };
  auto readWrite = [this, number](const char* name, int id, std::function<AutoVariant()> get,
                                  std::function<void(qint32)> put) {
    AddGet(QString::fromLatin1(name), id, [get](AutoArgs&) { return get(); });
    AddPut(QString::fromLatin1(name), id, number, [put](AutoArgs& a) {
      put(a[0].ToLong());
      return AutoVariant();
    });
  };
  readOnly("ID", 1, [&o] { return o.Get_ID(); });
  readOnly("Left", 2, [&o] { return o.Get_Left(); });
  readOnly("Top", 3, [&o] { return o.Get_Top(); });
  readOnly("Width", 4, [&o] { return o.Get_Width(); });
  readOnly("Height", 5, [&o] { return o.Get_Height(); });
  AddGet("Name", 6, [&o](AutoArgs&) { return AutoVariant(TVoraContents(o.Get_Name()).GetWide()); });
  AddPut("Name", 6, AutoType::String, [&o](AutoArgs& a) {
    o.Set_Name(TVoraContents(a[0].ToString()).GetNarrow());
    return AutoVariant();
  });
  readOnly("Kind", 7, [&o] { return o.Get_Kind(); });
  readWrite("Selected", 8, [&o] { return AutoVariant(o.Get_Selected()); }, [&o](qint32 v) { o.Set_Selected(v); });
  readOnly("Status", 9, [&o] { return o.Get_Status(); });
  readOnly("RotateFlag", 10, [&o] { return o.Get_RotateFlag(); });
  readOnly("ResizeFlag", 11, [&o] { return o.Get_ResizeFlag(); });
  readWrite("Rotation", 12, [&o] { return Long(o.Get_Rotation()); }, [&o](qint32 v) { o.Set_Rotation(v); });
  readWrite("IsLocked", 13, [&o] { return AutoVariant(o.Get_bLocked()); }, [&o](qint32 v) { o.Set_bLocked(v); });
  readWrite("AnchorPoint", 14, [&o] { return Long(o.Get_AnchorPoint()); }, [&o](qint32 v) {
    if (!o.Set_AnchorPoint(v))
      throw AutoError(AutoErrorCode::ServerFailure, QStringLiteral("AnchorPoint must be 0 to 8."), 0);
  });
  readWrite("AnchorElementID", 15, [&o] { return Long(o.Get_AnchorElementID()); },
            [&o](qint32 v) { o.Set_AnchorElementID(v); });
  readWrite("AnchorLevel", 16, [&o] { return Long(o.Get_AnchorLevel()); }, [&o](qint32 v) { o.Set_AnchorLevel(v); });
  AddGet("Variable", 17, [&o](AutoArgs&) { return autovalues::ObjectOf(o.GetVariable()); });
  readWrite("FormatID", 18, [&o] { return Long(o.Get_FormatID()); }, [&o](qint32 v) { o.Set_FormatID(v); });
  readWrite("ZOrder", 19, [&o] { return Long(o.Get_ZOrder()); }, [&o](qint32 v) { o.Set_ZOrder(v); });
  readWrite("PageNumber", 20, [&o] { return Long(o.Get_PageNumber()); }, [&o](qint32 v) { o.Set_PageNumber(v); });
  AddMethod("Move", 21, {AutoIn(number), AutoIn(number)}, [&o](AutoArgs& a) {
    if (!o.Move(a[0].ToLong(), a[1].ToLong()))
      throw AutoError(AutoErrorCode::ServerFailure, QStringLiteral("Move would put the object beyond any label."), 0);
    return AutoVariant();
  });
  AddMethod("Resize", 22, {AutoIn(number), AutoIn(number)}, [&o](AutoArgs& a) {
    if (!o.Resize(a[0].ToLong(), a[1].ToLong()))
      throw AutoError(AutoErrorCode::ServerFailure, QStringLiteral("Resize would stretch the object beyond any label."), 0);
    return AutoVariant();
  });
  AddMethod("SetVariable", 23, {AutoIn(number)}, [&o](AutoArgs& a) { return Long(o.SetVariable(a[0].ToLong())); });
}
