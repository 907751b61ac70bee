/*
 * Adds a plug-in function's definition text and two read-only facts to IFunction, each fetched at
 * the time of the call.
 */
#include "automation/IExtFunction.h"

#include "automation/AutoValues.h"
#include "functions/TExternalOperator.h"

using namespace autovalues;

IExtFunction::IExtFunction(TExternalOperator& function) : IFunction(function) {
  SetInterfaceInfo(QStringLiteral("IExtFunction"));
  TExternalOperator& f = function;
  // Definition skips Wide and Narrow, so characters outside the ANSI code page are not lost here.
  AddGet("Definition", 12, [&f](AutoArgs&) { return AutoVariant(f.Get_Definition()); });
  AddPut("Definition", 12, AutoType::String, [&f](AutoArgs& a) {
    f.Set_Definition(a[0].ToString());
    return AutoVariant();
  });
  AddGet("ProviderName", 13, [&f](AutoArgs&) { return Wide(f.Get_ProviderName()); });
  AddGet("IsContentsProvider", 14, [&f](AutoArgs&) { return Flag(f.Get_IsContentsProvider()); });
}
