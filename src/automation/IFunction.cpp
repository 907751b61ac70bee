/*
 * Registers the members that label functions of different kinds share, each forwarding to an
 * accessor of the function. Puts go through two local helpers, one for texts and one for flags,
 * while gets are registered directly. IDatabase and IExtFunction continue at id 12, so a member
 * appended here would collide with theirs.
 */
#include "automation/IFunction.h"

#include "automation/AutoValues.h"
#include "functions/TOperator.h"
#include "outside/common/TVoraContents.h"
#include "variables/TVars.h"

#include <functional>

using namespace autovalues;

IFunction::IFunction(TOperator& function) : ModelInterface(function, "IFunction") {
  TOperator& f = function;
  // The handler copies put, because the helper's parameter is gone when the client calls. The
  // lambdas passed in hold only a reference to the function.
  auto putText = [this](const char* name, int id, std::function<void(const QByteArray&)> put) {
    AddPut(QString::fromLatin1(name), id, AutoType::String, [put](AutoArgs& a) {
      put(Narrow(a[0]));
      return AutoVariant();
    });
  };
  auto putFlag = [this](const char* name, int id, std::function<void(qint32)> put) {
    AddPut(QString::fromLatin1(name), id, AutoType::Long, [put](AutoArgs& a) {
      put(a[0].ToLong());
      return AutoVariant();
    });
  };
  // Both halves of a member carry the same id, for example 5 for the get and the put of
  // ReviewBeforePrint.
  AddGet("ID", 1, [&f](AutoArgs&) { return Long(f.Get_ID()); });
  AddGet("Name", 2, [&f](AutoArgs&) { return Wide(f.Get_Name()); });
  putText("Name", 2, [&f](const QByteArray& text) { f.Set_Name(text); });
  AddGet("Description", 3, [&f](AutoArgs&) { return Wide(f.Get_Description()); });
  putText("Description", 3, [&f](const QByteArray& text) { f.Set_Description(text); });
  AddGet("Kind", 4, [&f](AutoArgs&) { return Long(f.Get_Kind()); });
  AddGet("ReviewBeforePrint", 5, [&f](AutoArgs&) { return Long(f.Get_ReviewBeforePrint() ? 1 : 0); });
  putFlag("ReviewBeforePrint", 5, [&f](qint32 on) { f.Set_ReviewBeforePrint(on); });
  AddGet("InputVars", 6, [&f](AutoArgs&) { return AutoVariant(f.Get_InputVars().GetUnknown()); });
  AddGet("OutputVars", 7, [&f](AutoArgs&) { return AutoVariant(f.Get_OutputVars().GetUnknown()); });
  AddGet("Level", 8, [&f](AutoArgs&) { return Long(f.Get_Level()); });
  AddGet("IsChecked", 9, [&f](AutoArgs&) { return Long(f.Get_IsChecked() ? 1 : 0); });
  putFlag("IsChecked", 9, [&f](qint32 on) { f.Set_IsChecked(on); });
  AddMethod("Check", 10, {}, [&f](AutoArgs&) { return Long(f.PerformCheck()); });
  AddGet("IsUsed", 11, [&f](AutoArgs&) { return Long(f.Get_IsUsed() ? 1 : 0); });
}
