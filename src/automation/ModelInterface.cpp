/*
 * Calls into a model-backed interface pass a liveness check before they reach the member table,
 * which runs the lambdas that the Add helpers registered. Those lambdas convert between automation
 * values and longs or strings. A checked put that answers false ends in Refuse, which leaves its
 * trace in the shared SilentError; the next outside put or method wipes that trace before it runs.
 */
#include "automation/ModelInterface.h"

#include "core/TSilentError.h"
#include "platform/AutoError.h"
#include "variables/SilentReport.h"

AutoVariant ModelInterface::Invoke(int id, AutoCallKind kind, AutoArgs& args) {
  if (IsStale())
    return {};
  return AutoMemberTable::Invoke(id, kind, args);
}

AutoVariant ModelInterface::Dispatch(int id, unsigned flags, AutoCall& call) {
  if (IsStale())
    return {};
  // A dead object has already returned above, so a call on it leaves the recorded error as it was.
  ClearErrorBeforeCall(*this, id, flags);
  return AutoMemberTable::Dispatch(id, flags, call);
}

void ModelInterface::ClearErrorBeforeCall(const AutoMemberTable& table, int id, unsigned flags) {
  const std::optional<AutoCallKind> kind = table.CallKindOf(id, flags);
  // An id and flags that match no kind of call clear nothing either.
  if (kind && *kind != AutoCallKind::PropertyGet)
    SilentError.nErrorID = 0;
}

void ModelInterface::AddLong(const char* name, int id, LongGet get, LongPut put) {
  const QString member = QString::fromLatin1(name);
  AddGet(member, id, [get](AutoArgs&) { return AutoVariant(static_cast<qint32>(get())); });
  if (put)
    AddPut(member, id, AutoType::Long, [put](AutoArgs& a) {
      put(a[0].ToLong());
      return AutoVariant();
    });
}

void ModelInterface::AddFlag(const char* name, int id, std::function<bool()> get, LongPut put) {
  AddLong(name, id, [get] { return get() ? 1L : 0L; }, std::move(put));
}

void ModelInterface::AddChecked(const char* name, int id, LongGet get, CheckedPut put) {
  // put must not be empty: this wrapper is never empty, so AddLong registers it regardless and
  // calling an empty put would throw. name is kept as a bare pointer and must outlive the table,
  // as a string literal does.
  AddLong(name, id, std::move(get), [name, put](long value) {
    if (!put(value))
      Refuse(name, value);
  });
}

void ModelInterface::AddText(const char* name, int id, TextGet get, TextPut put) {
  const QString member = QString::fromLatin1(name);
  AddGet(member, id, [get](AutoArgs&) { return AutoVariant(get()); });
  if (put)
    AddPut(member, id, AutoType::String, [put](AutoArgs& a) {
      put(a[0].ToString());
      return AutoVariant();
    });
}

void ModelInterface::Refuse(const QByteArray& what) {
  try {
    ReportSilently(kValueRefused, what);
  } catch (const AutoError&) {
    // Without the error server the refusal is still recorded for the client.
    SilentError.nErrorID = kValueRefused;
  }
}

void ModelInterface::Refuse(const char* member, long value) {
  Refuse(QByteArray(member) + '=' + QByteArray::number(static_cast<qlonglong>(value)));
}
