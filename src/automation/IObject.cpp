/*
 * Binds the members common to label objects to the accessors of one object, which the closures
 * hold by reference. Plain members pass a value straight through, while checked ones use the
 * setter's result to tell whether the put was taken. Move, Resize and SetVariable are methods
 * because they take arguments or give a result beyond a single value.
 */
#include "automation/IObject.h"

#include "automation/AutoValues.h"
#include "objects/TObject.h"
#include "outside/common/TVoraContents.h"
#include "variables/TVar.h"

using namespace autovalues;

IObject::IObject(TObject& object) : ModelInterface(object, "IObject") {
  TObject& o = object;
  const AutoType number = AutoType::Long;
  AddLong("ID", 1, [&o] { return o.Get_ID(); });
  AddLong("Left", 2, [&o] { return o.Get_Left(); });
  AddLong("Top", 3, [&o] { return o.Get_Top(); });
  AddLong("Width", 4, [&o] { return o.Get_Width(); });
  AddLong("Height", 5, [&o] { return o.Get_Height(); });
  AddText("Name", 6, [&o] { return TVoraContents(o.Get_Name()).GetWide(); },
          [&o](const QString& name) { o.Set_Name(TVoraContents(name).GetNarrow()); });
  AddLong("Kind", 7, [&o] { return o.Get_Kind(); });
  // Comparing with 0 makes each nonzero long mean on, so a client that sends -1 for true selects
  // the object just as 1 does.
  AddFlag("Selected", 8, [&o] { return o.Get_Selected(); }, [&o](long on) { o.Set_Selected(on != 0); });
  AddLong("Status", 9, [&o] { return o.Get_Status(); });
  AddLong("RotateFlag", 10, [&o] { return o.Get_RotateFlag(); });
  AddLong("ResizeFlag", 11, [&o] { return o.Get_ResizeFlag(); });
  AddChecked("Rotation", 12, [&o] { return o.Get_Rotation(); }, [&o](long v) { return o.Set_Rotation(v); });
  AddFlag("IsLocked", 13, [&o] { return o.Get_bLocked(); }, [&o](long on) { o.Set_bLocked(on != 0); });
  AddChecked("AnchorPoint", 14, [&o] { return o.Get_AnchorPoint(); }, [&o](long v) { return o.Set_AnchorPoint(v); });
  AddLong("AnchorElementID", 15, [&o] { return o.Get_AnchorElementID(); }, [&o](long v) { o.Set_AnchorElementID(v); });
  AddLong("AnchorLevel", 16, [&o] { return o.Get_AnchorLevel(); }, [&o](long v) { o.Set_AnchorLevel(v); });
  // This member can only be read; a client changes the binding through SetVariable, which takes
  // the variable's ID.
  AddGet("Variable", 17, [&o](AutoArgs&) { return ObjectOf(o.GetVariable()); });
  AddLong("FormatID", 18, [&o] { return o.Get_FormatID(); }, [&o](long v) { o.Set_FormatID(v); });
  AddChecked("ZOrder", 19, [&o] { return o.Get_ZOrder(); }, [&o](long v) { return o.Set_ZOrder(v); });
  AddChecked("PageNumber", 20, [&o] { return o.Get_PageNumber(); }, [&o](long v) { return o.Set_PageNumber(v); });
  // A move or size that would put an edge beyond any label would save a label that does not open.
  AddMethod("Move", 21, {AutoIn(number, "X"), AutoIn(number, "Y")}, [&o](AutoArgs& a) {
    // Move answers false for a position it does not take, and the recorded text then names the
    // request: 100 and 200 give "Move=100,200".
    if (!o.Move(a[0].ToLong(), a[1].ToLong()))
      Refuse("Move=" + QByteArray::number(a[0].ToLong()) + ',' + QByteArray::number(a[1].ToLong()));
    // The answer is empty whether or not the object moved, so a client learns of a refusal from
    // the recorded error.
    return AutoVariant();
  });
  AddMethod("Resize", 22, {AutoIn(number, "Width"), AutoIn(number, "Height")}, [&o](AutoArgs& a) {
    // Works as Move does: a size of 300 by 50 that is not taken is recorded as "Resize=300,50".
    if (!o.Resize(a[0].ToLong(), a[1].ToLong()))
      Refuse("Resize=" + QByteArray::number(a[0].ToLong()) + ',' + QByteArray::number(a[1].ToLong()));
    return AutoVariant();
  });
  // The model's own result goes back to the client as a long, and nothing is recorded here.
  AddMethod("SetVariable", 23, {AutoIn(number, "ID")}, [&o](AutoArgs& a) { return Long(o.SetVariable(a[0].ToLong())); });
}
