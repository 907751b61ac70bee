/*
 * Forwards each typed call to the automation server as one request with a numeric member id:
 * properties through Get and Put, methods through Call or Invoke, with the AutoVariant answer
 * converted to the C++ type. No state is kept here, so even the setters are const. The literal ids
 * are ones that TextProperty leaves out.
 */
#include "database/TIRecordSelectionProxy.h"

QString TIRecordSelectionProxy::GetText(TextProperty property) const { return Get(property).ToString(); }
void TIRecordSelectionProxy::SetText(TextProperty property, const QString& value) const { Put(property, AutoVariant(value)); }

qint32 TIRecordSelectionProxy::GetLanguage() const { return Get(7).ToLong(); }
void TIRecordSelectionProxy::SetLanguage(qint32 language) const { Put(7, AutoVariant(language)); }
bool TIRecordSelectionProxy::GetShowQuantityColumn() const { return Get(14).ToBool(); }
void TIRecordSelectionProxy::SetShowQuantityColumn(bool on) const { Put(14, AutoVariant(on)); }
bool TIRecordSelectionProxy::GetMultiselect() const { return Get(24).ToBool(); }
void TIRecordSelectionProxy::SetMultiselect(bool on) const { Put(24, AutoVariant(on)); }

bool TIRecordSelectionProxy::Show() const { return Call(15).ToBool(); }
bool TIRecordSelectionProxy::Next() const { return Call(16).ToBool(); }
bool TIRecordSelectionProxy::Prev() const { return Call(17).ToBool(); }
bool TIRecordSelectionProxy::Open() const { return Call(18).ToBool(); }
bool TIRecordSelectionProxy::Close() const { return Call(19).ToBool(); }
qint32 TIRecordSelectionProxy::GetRecordCount() const { return Call(20).ToLong(); }

QString TIRecordSelectionProxy::GetFieldValue(const QString& field, short& status) const {
  // The status travels both ways: it goes in as a qint32, and args[1] is read back after the call
  // and cut to a short.
  AutoArgs args{AutoVariant(field), AutoVariant(qint32(status))};
  const QString value = Invoke(21, AutoCallKind::Method, args).ToString();
  status = short(args[1].ToLong());
  return value;
}

bool TIRecordSelectionProxy::OpenSQL() const { return Call(23).ToBool(); }
