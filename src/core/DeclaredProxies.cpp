/*
 * Turns typed method calls into calls by numeric id on an outside server. Each method packs its
 * arguments into AutoVariants, hands them with the member's id to a TAutoProxy helper and converts
 * the returned variant to the declared type. The ids belong to one class each, so the same number
 * names different members in different proxies. Ids, argument order and argument types together
 * form the contract with the server and must change together.
 */
#include "core/DeclaredProxies.h"

namespace {
// Text arguments go through this one helper, so a change in how texts are packed is made here.
AutoVariant WideArg(const QString& text) { return AutoVariant(text); }
} // namespace

// The braces list the arguments in the order of the parameters; the two numbers go as integers and
// the help file as text.
qint32 TISAPVarsProxy::Init(qint32 product, qint32 languageId, const QString& helpFile) const {
  return Call(1, {AutoVariant(product), AutoVariant(languageId), WideArg(helpFile)}).ToLong();
}
void TISAPVarsProxy::AddVar(const QString& name, const QString& value) const { Call(2, {WideArg(name), WideArg(value)}); }
QString TISAPVarsProxy::GetSAPName(const QString& name) const { return Call(3, {WideArg(name)}).ToString(); }
void TISAPVarsProxy::Close() const { Call(4); }
bool TISAPVarsProxy::Show() const { return Call(5).ToBool(); }
// The name does not come back as the return value: CallWithText gets sapName by reference as the
// place for it.
void TISAPVarsProxy::GetSAPNameEx(const QString& name, QString& sapName) const {
  CallWithText(201, {WideArg(name)}, sapName);
}

qint32 IBrastel::SetMemoryCards(const QString& a, const QString& b, const QString& c, const QString& d) const {
  return Call(1, {WideArg(a), WideArg(b), WideArg(c), WideArg(d)}).ToLong();
}
bool IBrastel::Login(const QString& user) const { return Call(2, {WideArg(user)}).ToBool(); }
qint32 IBrastel::GenerateDownloadStream(const QString& a, const QString& b, const QString& c, qint32 d,
                                        const QString& e, const QString& f) const {
  return Call(3, {WideArg(a), WideArg(b), WideArg(c), AutoVariant(d), WideArg(e), WideArg(f)}).ToLong();
}
// The three error members are read with Get, as properties, whereas the methods around them use
// Call.
qint32 IBrastel::LastErrorID() const { return Get(4).ToLong(); }
QString IBrastel::LastErrorMessage() const { return Get(5).ToString(); }
QString IBrastel::LastDetailedErrorMessage() const { return Get(6).ToString(); }
qint32 IBrastel::GenerateDownloadStreamForAll(const QString& a, const QString& b, const QString& c, qint32 d) const {
  return Call(7, {WideArg(a), WideArg(b), WideArg(c), AutoVariant(d)}).ToLong();
}
qint32 IBrastel::SetProperty(const QString& property) const { return Call(8, {WideArg(property)}).ToLong(); }

AutoObjectPtr IVORAInspector::GetLabelItfc() const { return Get(1).ToObject(); }
// Shares id 1 with GetLabelItfc; Put or Get decides the direction. The pointer arrives by value
// and is moved on into the variant.
void IVORAInspector::SetLabelItfc(AutoObjectPtr label) const { Put(1, AutoVariant(std::move(label))); }
qint32 IVORAInspector::CreateInspector(qint32 a, qint32 b, qint32 c) const {
  return Call(2, {AutoVariant(a), AutoVariant(b), AutoVariant(c)}).ToLong();
}
void IVORAInspector::DestroyInspector() const { Call(3); }
void IVORAInspector::ClearItfc() const { Call(4); }
void IVORAInspector::SelectionChangedEx(AutoObjectPtr selection) const { Notify(5, std::move(selection)); }
void IVORAInspector::AddObject(AutoObjectPtr object) const { Notify(6, std::move(object)); }
void IVORAInspector::Refresh() const { Call(7); }
void IVORAInspector::DeleteObject(AutoObjectPtr object) const { Notify(8, std::move(object)); }
void IVORAInspector::AddVariable(AutoObjectPtr variable) const { Notify(9, std::move(variable)); }
void IVORAInspector::DeleteVariable(AutoObjectPtr variable) const { Notify(10, std::move(variable)); }
void IVORAInspector::AddFunction(AutoObjectPtr function) const { Notify(11, std::move(function)); }
void IVORAInspector::DeleteFunction(AutoObjectPtr function) const { Notify(12, std::move(function)); }
void IVORAInspector::AddDatabase(AutoObjectPtr database) const { Notify(13, std::move(database)); }
void IVORAInspector::DeleteDatabase(AutoObjectPtr database) const { Notify(14, std::move(database)); }
void IVORAInspector::UpdateObject(AutoObjectPtr object) const { Notify(15, std::move(object)); }
void IVORAInspector::UpdateVariable(AutoObjectPtr variable) const { Notify(16, std::move(variable)); }
void IVORAInspector::UpdateFunction(AutoObjectPtr function) const { Notify(17, std::move(function)); }
void IVORAInspector::UpdateDatabase(AutoObjectPtr database) const { Notify(18, std::move(database)); }
void IVORAInspector::PositionChanged() const { Call(19); }
void IVORAInspector::UpdateUnits() const { Call(20); }
// The server gets the colours first and the redraw flag second.
void IVORAInspector::UpdateColors(const QString& colors, bool redraw) const {
  Call(21, {WideArg(colors), AutoVariant(redraw)});
}
void IVORAInspector::ClearFontList() const { Call(22); }
void IVORAInspector::AddFont(const QString& face, qint32 flags) const { Call(23, {WideArg(face), AutoVariant(flags)}); }

// Common path of the members that pass one object and expect no answer; the id alone tells them
// apart, and the call's result is dropped.
void IVORAInspector::Notify(int id, AutoObjectPtr item) const { Call(id, {AutoVariant(std::move(item))}); }
