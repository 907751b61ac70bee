/*
 * Publishes a database lookup to automation clients on top of what IFunction registers. The
 * constructor lets IFunction fill ids 1 to 11, sets the interface name, then adds the connection
 * members and the lookup's own. Handlers keep a reference to the lookup and query it at each call,
 * so no value is cached here. Texts go in through Narrow and, for the most part, come out through
 * Wide.
 */
#include "automation/IDatabase.h"

#include "automation/AutoValues.h"
#include "automation/IFieldList.h"
#include "automation/IParameterList.h"
#include "database/TVoraDatabase.h"
#include "functions/TSeekOperator.h"

#include <functional>

using namespace autovalues;

namespace {

using ConnectionTextGet = std::function<QByteArray(const TVoraDatabase&)>;
using ConnectionTextPut = std::function<void(TVoraDatabase&, const QByteArray&)>;

}  // namespace

IDatabase::IDatabase(TSeekOperator& lookup) : IFunction(lookup) {
  SetInterfaceInfo(QStringLiteral("IDatabase"));
  addConnection(lookup);
  addLookup(lookup);
}

// The members act on the connection the lookup holds when the call comes; without one a get is
// empty and a put changes nothing.
void IDatabase::addConnection(TSeekOperator& lookup) {
  // Since l is a reference, [&l] binds to the lookup itself and stays valid after this method
  // returns; a local copy captured this way would dangle.
  TSeekOperator& l = lookup;
  // The accessors arrive as member pointers, which std::function turns into calls on the
  // connection passed at call time. The handlers copy get and put because the helper's parameters
  // end with the helper call.
  auto text = [this, &l](const char* name, int id, ConnectionTextGet get, ConnectionTextPut put) {
    AddGet(QString::fromLatin1(name), id,
           [&l, get](AutoArgs&) { return l.Database ? Wide(get(*l.Database)) : AutoVariant(QString()); });
    AddPut(QString::fromLatin1(name), id, AutoType::String, [&l, put](AutoArgs& a) {
      if (l.Database)
        put(*l.Database, Narrow(a[0]));
      return AutoVariant();
    });
  };
  text("DriverType", 12, &TVoraDatabase::Get_DriverType, &TVoraDatabase::Set_DriverType);
  text("Alias", 13, &TVoraDatabase::Get_Alias, &TVoraDatabase::Set_Alias);
  // Without a connection this reads 0, the same as for a connection that is not delimited.
  AddGet("IsDelimited", 14, [&l](AutoArgs&) { return Flag(l.Database && l.Database->Get_bDelimited()); });
  AddPut("IsDelimited", 14, AutoType::Long, [&l](AutoArgs& a) {
    if (l.Database)
      l.Database->Set_bDelimited(a[0].ToLong());
    return AutoVariant();
  });
  text("Delimiter", 15, &TVoraDatabase::Get_Delimiter, &TVoraDatabase::Set_Delimiter);
  text("Separator", 16, &TVoraDatabase::Get_Separator, &TVoraDatabase::Set_Separator);
  text("DBPassword", 17, &TVoraDatabase::Get_DBPassword, &TVoraDatabase::Set_DBPassword);
}

// These members act on the lookup itself, so unlike the connection members they need no test for a
// connection.
void IDatabase::addLookup(TSeekOperator& lookup) {
  TSeekOperator& l = lookup;
  const AutoType number = AutoType::Long;
  AddGet("Table", 18, [&l](AutoArgs&) { return Wide(l.Get_Table()); });
  AddPut("Table", 18, AutoType::String, [&l](AutoArgs& a) {
    l.Set_Table(Narrow(a[0]));
    return AutoVariant();
  });
  AddGet("Order", 19, [&l](AutoArgs&) { return Wide(l.Get_Order()); });
  AddPut("Order", 19, AutoType::String, [&l](AutoArgs& a) {
    l.Set_Order(Narrow(a[0]));
    return AutoVariant();
  });
  // Each get builds a new IFieldList over the lookup's own array, so two reads give two interfaces
  // that see the same fields. Parameters works the same way.
  AddGet("Fields", 20, [&l](AutoArgs&) { return AutoVariant(std::make_shared<IFieldList>(l.Get_Fields())); });
  AddGet("Navigation", 21, [&l](AutoArgs&) { return Long(l.Get_Navigation()); });
  AddPut("Navigation", 21, number, [&l](AutoArgs& a) {
    l.Set_Navigation(a[0].ToLong());
    return AutoVariant();
  });
  AddGet("Parameters", 22,
         [&l](AutoArgs&) { return AutoVariant(std::make_shared<IParameterList>(l.Get_Parameters())); });
  AddGet("SQL", 23, [&l](AutoArgs&) { return Wide(l.Get_SQL()); });
  AddPut("SQL", 23, AutoType::String, [&l](AutoArgs& a) {
    l.Set_SQL(Narrow(a[0]));
    return AutoVariant();
  });
  AddGet("QDDSConnection", 24, [&l](AutoArgs&) { return Wide(l.Get_QDDSConnection()); });
  AddGet("HasFilter", 25, [&l](AutoArgs&) { return Flag(l.Get_bUseFilter()); });
  AddPut("HasFilter", 25, number, [&l](AutoArgs& a) {
    l.Set_bUseFilter(a[0].ToLong());
    return AutoVariant();
  });
  AddGet("SelectedRecordCount", 26, [&l](AutoArgs&) { return Long(l.GetSelectedRecordCount()); });
  AddMethod("SelectRecords", 27, {AutoIn(number, "Parent")},
            // The dialog takes our main window as its owner, never a window a client names.
            [&l](AutoArgs&) { return Long(l.DoSelectRecords(HWND{})); });
}
