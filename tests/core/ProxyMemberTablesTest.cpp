/*
 * Checks that proxy methods reach their server with the right member id, call kind and argument
 * types. Each table row holds a piece of proxy use and the call it should cause; On() binds a
 * fresh proxy to a recording server and runs that use, and the test then compares what the
 * recorder noted. Members are called by number, so a wrong id would reach a different member
 * without any complaint from the compiler. A separate test at the end follows a text back from the
 * server to the caller.
 */
#include "core/ApplicationProxy.h"
#include "core/DeclaredProxies.h"
#include "core/PerUseProxies.h"
#include "core/SessionProxies.h"
#include "core/StockManagerProxy.h"
#include "database/TIRecordSelectionProxy.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A server that answers every call and notes how it was called: the member id, the call kind and
// the types of the arguments. Out texts come back as "out".
class CallRecorder : public AutoObject {
public:
  // Argument values are not kept, so a row may pass any value that has the right type.
  struct Call {
    int id = 0;
    AutoCallKind kind = AutoCallKind::Method;
    std::vector<AutoType> types;
  };

  // No name is ever resolved here, so a proxy can reach a member only through an id it already
  // knows.
  std::optional<int> GetIDOfName(const QString&) const override { return std::nullopt; }
  // The argument's type is noted before the argument is overwritten. Since the arguments come by
  // reference, writing to them is how an out text travels back. The recorder cannot tell in texts
  // from out texts, so it replaces every String.
  AutoVariant Invoke(int id, AutoCallKind kind, AutoArgs& args) override {
    Call call{id, kind, {}};
    for (AutoVariant& arg : args) {
      call.types.push_back(arg.Type());
      if (arg.Type() == AutoType::String)
        arg = AutoVariant(QStringLiteral("out"));
    }
    // Each call overwrites the one before, so a use that makes several calls is judged by its
    // last.
    last = call;
    return answer;
  }

  // Until a call arrives the id is 0, which no row expects, so a proxy that never calls the server
  // fails the comparison.
  Call last;
  // Stays a default variant unless a test sets it, so the table rows run against a server that
  // returns no useful value.
  AutoVariant answer;
};

using T = AutoType;
// These short names, with the call kinds below, keep a row on few lines: "2, M, {L, O}" is member
// 2, called as a method with a Long and an Object. Bool is written out in the rows that need it.
const T S = T::String, L = T::Long, O = T::Object;
constexpr AutoCallKind M = AutoCallKind::Method, G = AutoCallKind::PropertyGet, P = AutoCallKind::PropertyPut;

// One row of the table. The call takes only the server, so rows for different proxy classes can
// share this type.
struct Expected {
  // Becomes part of the test's name, so it must be unique in the table and made of letters and
  // digits only.
  const char* member;
  std::function<void(AutoObjectPtr)> call;
  int id;
  AutoCallKind kind;
  std::vector<AutoType> types;
};

// Hides the proxy class behind a function that takes just a server. The class cannot be deduced
// from a lambda, so each row names it, as in On<TISessionProxy>. Turning the row's generic lambda
// into the std::function parameter fixes its argument as a const Proxy&, so only const methods can
// be used in a row.
template <class Proxy>
std::function<void(AutoObjectPtr)> On(std::function<void(const Proxy&)> use) {
  // The use is captured by copy because the returned function is stored in the table and runs long
  // after On() has returned.
  return [use](AutoObjectPtr server) {
    Proxy proxy;
    // The proxy has to be bound before the use runs, as the use calls straight through it.
    proxy.Bind(std::move(server));
    use(proxy);
  };
}

class ProxyMemberTable : public ::testing::TestWithParam<Expected> {};

TEST_P(ProxyMemberTable, CallsTheServerMemberById) {
  const Expected& e = GetParam();
  // Each row gets its own recorder, so nothing noted for one row can satisfy the next.
  auto server = std::make_shared<CallRecorder>();
  // The proxy receives a copy of the shared pointer and is gone when this returns; the test's own
  // pointer keeps the recorder alive for the checks.
  e.call(server);
  EXPECT_EQ(server->last.id, e.id);
  EXPECT_EQ(server->last.kind, e.kind);
  EXPECT_EQ(server->last.types, e.types);
}

// Shared target for the out texts in the rows. It lives at namespace scope so that lambdas without
// captures can use it. A row may find "out" left by an earlier one, which does no harm because
// only the argument types are compared.
QString text;

// Ids are numbered per interface and so repeat: 201 appears for the stock manager, session,
// database and SAP proxies. A null pointer must still arrive as an Object, as in the StockManage
// row, and an out text counts as a String argument like any other.
INSTANTIATE_TEST_SUITE_P(
    Proxies, ProxyMemberTable,
    ::testing::Values(
        Expected{"StockInit", On<TIStockManagerProxy>([](auto& p) { p.Init(10, 0, "", "", ""); }), 5, M,
                 {L, L, S, S, S}},
        Expected{"StockManage", On<TIStockManagerProxy>([](auto& p) { p.ManageStocks(0, nullptr); }), 2, M, {L, O}},
        Expected{"StockTypes", On<TIStockManagerProxy>([](auto& p) { p.GetAllStockTypes(text); }), 3, M, {S}},
        Expected{"StockDataEx",
                 On<TIStockManagerProxy>([](auto& p) { p.GetStockDataEx("t", "n", "", "", text); }), 201, M,
                 {S, S, S, S, S}},
        Expected{"StockLastErrorID", On<TIStockManagerProxy>([](auto& p) { p.LastErrorID(); }), 9, G, {}},
        Expected{"StockDetailEx", On<TIStockManagerProxy>([](auto& p) { p.LastDetailedErrorMessageEx(text); }),
                 203, M, {S}},
        Expected{"SessionBrowse", On<TISessionProxy>([](auto& p) {
                   // Both texts are passed by reference, so the second needs a variable of its
                   // own.
                   QString table;
                   p.BrowseDB(0, text, table);
                 }),
                 3, M, {L, S, S}},
        Expected{"SessionConnectionEx", On<TISessionProxy>([](auto& p) {
                   // The nine arguments keep their order: three texts, four numbers, the text "h"
                   // and the out text, which gives S, S, S, L, L, L, L, S, S.
                   p.GetConnectionStringEx("a", "b", "c", 1, 2, 3, 4, "h", text);
                 }),
                 201, M, {S, S, S, L, L, L, L, S, S}},
        Expected{"SessionLevel", On<TISessionProxy>([](auto& p) { p.SetLevel(3); }), 11, P, {L}},
        Expected{"SessionUtf8", On<TISessionProxy>([](auto& p) { p.SetUtf8FieldNames(1); }), 206, P, {L}},
        Expected{"SessionProduct", On<TISessionProxy>([](auto& p) { p.SetProduct(2); }), 207, M, {L}},
        Expected{"SessionErrorID", On<TISessionProxy>([](auto& p) { p.ErrorID(); }), 7, G, {}},
        Expected{"DatabaseConnect", On<TIQDDatabaseProxy>([](auto& p) { p.Connect(7); }), 1, M, {L}},
        Expected{"DatabaseDisconnect", On<TIQDDatabaseProxy>([](auto& p) { p.Disconnect(0); }), 2, M, {L}},
        Expected{"DatabaseTableDS", On<TIQDDatabaseProxy>([](auto& p) {
                   // The data set is not an argument of the server call, which carries only the
                   // number and two texts. It would be bound to the returned object, and the
                   // recorder returns none, so an AutoError is tolerated here. The call has been
                   // noted by then, and the row can still be checked.
                   TIQDDataSetProxy set;
                   try { p.GetTableDS(set, 0, "t", ""); } catch (const AutoError&) {}
                 }),
                 5, M, {L, S, S}},
        Expected{"DatabaseQueryDS", On<TIQDDatabaseProxy>([](auto& p) {
                   // As with the table data set, the row looks at the call that was made and not
                   // at the outcome.
                   TIQDDataSetProxy set;
                   try { p.GetQueryDS(set, 0, "SELECT 1", ""); } catch (const AutoError&) {}
                 }),
                 6, M, {L, S, S}},
        Expected{"DatabaseBrowsable", On<TIQDDatabaseProxy>([](auto& p) { p.IsBrowsable(); }), 7, M, {}},
        Expected{"DatabaseFilter", On<TIQDDatabaseProxy>([](auto& p) { p.SupportsFilter(); }), 8, M, {}},
        Expected{"DatabaseText", On<TIQDDatabaseProxy>([](auto& p) { p.IsText(); }), 9, M, {}},
        Expected{"DatabaseCheckTable", On<TIQDDatabaseProxy>([](auto& p) { p.CheckTable("t"); }), 10, M, {S}},
        Expected{"DatabaseFile", On<TIQDDatabaseProxy>([](auto& p) { p.IsFileDatabase(); }), 12, M, {}},
        Expected{"DatabaseDefineFields",
                 On<TIQDDatabaseProxy>([](auto& p) { p.DefineFieldsForTable(0, "t", text); }), 13, M, {L, S, S}},
        Expected{"DatabaseVerifyPaths",
                 On<TIQDDatabaseProxy>([](auto& p) { p.VerifyPaths(0, "t", "/f", 0, text); }), 14, M, {L, S, S, L, S}},
        Expected{"DatabaseBrowseForTables", On<TIQDDatabaseProxy>([](auto& p) { p.GetBrowseForTables(); }), 16, G, {}},
        Expected{"DatabaseOverload", On<TIQDDatabaseProxy>([](auto& p) { p.OverloadDatabase("/p", text); }), 17, M,
                 {S, S}},
        Expected{"DatabaseDefineOrder",
                 On<TIQDDatabaseProxy>([](auto& p) { p.DefineOrderForTable(0, "t", text); }), 18, M, {L, S, S}},
        Expected{"DatabaseTablesEx", On<TIQDDatabaseProxy>([](auto& p) { p.GetTablesEx(0, text); }), 201, M, {L, S}},
        Expected{"DatabaseFieldsEx", On<TIQDDatabaseProxy>([](auto& p) {
                   // The flag is passed by reference, so it needs a variable; it travels as a Long
                   // between the two texts.
                   qint32 flag = 0;
                   p.GetFieldsForTableEx("t", flag, text);
                 }),
                 202, M, {S, L, S}},
        Expected{"DatabasePathEx", On<TIQDDatabaseProxy>([](auto& p) { p.GetDatabasePathEx("t", text); }), 203, M,
                 {S, S}},
        Expected{"DataSetClose", On<TIQDDataSetProxy>([](auto& p) { p.Close(); }), 1, M, {}},
        Expected{"DataSetFirst", On<TIQDDataSetProxy>([](auto& p) { p.First(); }), 4, M, {}},
        Expected{"DataSetNext", On<TIQDDataSetProxy>([](auto& p) { p.Next(); }), 5, M, {}},
        Expected{"DataSetPrior", On<TIQDDataSetProxy>([](auto& p) { p.Prior(); }), 6, M, {}},
        Expected{"DataSetLast", On<TIQDDataSetProxy>([](auto& p) { p.Last(); }), 7, M, {}},
        Expected{"DataSetBOF", On<TIQDDataSetProxy>([](auto& p) { p.IsBOF(); }), 8, M, {}},
        Expected{"DataSetEOF", On<TIQDDataSetProxy>([](auto& p) { p.IsEOF(); }), 9, M, {}},
        Expected{"DataSetGetBookmark", On<TIQDDataSetProxy>([](auto& p) { p.GetBookmark(); }), 10, M, {}},
        Expected{"DataSetGotoBookmark", On<TIQDDataSetProxy>([](auto& p) { p.GotoBookmark(3); }), 11, M, {L}},
        Expected{"DataSetOpen", On<TIQDDataSetProxy>([](auto& p) { p.Open(0, 0); }), 12, M, {L, L}},
        Expected{"DataSetFreeBookmark", On<TIQDDataSetProxy>([](auto& p) { p.FreeBookmark(3); }), 13, M, {L}},
        Expected{"DataSetSelect", On<TIQDDataSetProxy>([](auto& p) { p.SelectRecords(0, 1, 1, text); }), 20, M,
                 {L, L, L, S}},
        Expected{"DataSetEndSelect", On<TIQDDataSetProxy>([](auto& p) { p.EndSelectRecords(); }), 21, M, {}},
        Expected{"DataSetUnicode", On<TIQDDataSetProxy>([](auto& p) { p.IsFieldUnicode("f"); }), 22, M, {S}},
        Expected{"DataSetUnicodeValue", On<TIQDDataSetProxy>([](auto& p) { p.GetFieldUnicodeValue("f", text); }), 23,
                 M, {S, S}},
        Expected{"DataSetValueEx", On<TIQDDataSetProxy>([](auto& p) { p.GetFieldValueEx("f", 0, text); }), 24, M,
                 {S, L, S}},
        Expected{"DataSetValueAsString", On<TIQDDataSetProxy>([](auto& p) {
                   // This method uses the same server member as GetFieldValueEx, id 24, with the
                   // same S, L, S. The third argument is the text that receives the value, so the
                   // status stays on the caller's side and is not sent.
                   short status = 1;
                   p.GetFieldValueAsString("f", 0, status);
                 }),
                 24, M, {S, L, S}},
        Expected{"DataSetGraphics", On<TIQDDataSetProxy>([](auto& p) { p.GetGraphics("f", "/x.png"); }), 25, M,
                 {S, S}},
        Expected{"DataSetBindParameter", On<TIQDDataSetProxy>([](auto& p) { p.BindParameter(1, 1, "v"); }), 202, M,
                 {L, L, S}},
        Expected{"SelectionTable", On<TIRecordSelectionProxy>([](auto& p) {
                   // The enumerator selects the property: TableName has to lead to id 2, written
                   // as a property put with one String.
                   p.SetText(TIRecordSelectionProxy::TableName, "t");
                 }),
                 2, P, {S}},
        Expected{"SelectionPdxPassword", On<TIRecordSelectionProxy>([](auto& p) {
                   // Reading goes through an enumerator as well, but as a property get, which
                   // carries no arguments.
                   p.GetText(TIRecordSelectionProxy::PdxPassword);
                 }),
                 22, G, {}},
        Expected{"SelectionLanguage", On<TIRecordSelectionProxy>([](auto& p) { p.SetLanguage(9); }), 7, P, {L}},
        Expected{"SelectionQuantityColumn",
                 On<TIRecordSelectionProxy>([](auto& p) { p.SetShowQuantityColumn(true); }), 14, P, {T::Bool}},
        Expected{"SelectionShow", On<TIRecordSelectionProxy>([](auto& p) { p.Show(); }), 15, M, {}},
        Expected{"SelectionFieldValue", On<TIRecordSelectionProxy>([](auto& p) {
                   // In contrast to the data set's GetFieldValueAsString, the status is sent here,
                   // and the short is widened to a Long on the way.
                   short status = 0;
                   p.GetFieldValue("f", status);
                 }),
                 21, M, {S, L}},
        Expected{"SelectionOpenSQL", On<TIRecordSelectionProxy>([](auto& p) { p.OpenSQL(); }), 23, M, {}},
        Expected{"SelectionMultiselect", On<TIRecordSelectionProxy>([](auto& p) { p.GetMultiselect(); }), 24, G, {}},
        Expected{"QuickPrintExecute",
                 On<TIQuickPrintDialogProxy>([](auto& p) { p.Execute(0, "job", nullptr, nullptr, 0); }), 2, M,
                 {L, S, O, O, L}},
        Expected{"QuickPrintRecall", On<TIQuickPrintDialogProxy>([](auto& p) { p.SetRecallVaiablesList(nullptr); }),
                 204, M, {O}},
        Expected{"Shortcut", On<TIUtilitiesProxy>([](auto& p) { p.CreateShortCut("a", "b", "", "b", 1, "", 0); }),
                 1, M, {S, S, S, S, L, S, L}},
        Expected{"RichEdit", On<TIRichEditorProxy>([](auto& p) { p.Edit(0, "", text); }), 2, M, {L, S, S}},
        Expected{"RichMultiColor", On<TIRichEditorProxy>([](auto& p) { p.SetMultiColor(1); }), 5, P, {L}},
        Expected{"ApplicationCommand", On<TIApplicationProxy>([](auto& p) { p.GetCommandName(); }), 3, G, {}},
        Expected{"SapNameEx", On<TISAPVarsProxy>([](auto& p) { p.GetSAPNameEx("n", text); }), 201, M, {S, S}},
        Expected{"BrastelAll", On<IBrastel>([](auto& p) { p.GenerateDownloadStreamForAll("a", "b", "c", 1); }), 7,
                 M, {S, S, S, L}},
        Expected{"InspectorDatabase", On<IVORAInspector>([](auto& p) { p.UpdateDatabase(nullptr); }), 18, M, {O}},
        Expected{"InspectorColors", On<IVORAInspector>([](auto& p) { p.UpdateColors("c", true); }), 21, M,
                 {S, T::Bool}},
        Expected{"InspectorFont", On<IVORAInspector>([](auto& p) { p.AddFont("Arial", 0); }), 23, M, {S, L}}),
    [](const auto& info) { return std::string(info.param.member); });

// The table compares only types, so this test covers the other direction: a text changed by the
// server must be copied into the caller's variable after the call.
TEST(ProxyOutTextTest, OutTextsComeBackToTheCaller) {
  auto server = std::make_shared<CallRecorder>();
  // The method's result is taken from this answer, so a number has to be there for the comparison
  // with 0 below.
  server->answer = AutoVariant(qint32(0));
  TIStockManagerProxy proxy;
  proxy.Bind(server);
  QString types;
  EXPECT_EQ(proxy.GetAllStockTypes(types), 0);
  // The variable started empty and only the recorder produces "out", so finding it proves the copy
  // back took place.
  EXPECT_EQ(types, QStringLiteral("out"));
}

} // namespace
