/*
 * Drives a lookup's automation interface by member name, inside the process, and compares the
 * answers with the TSeekOperator behind it. The helpers all pass through InvokeByName with the
 * kind of call, so the lookup of names is tested along with the members. Values go in through the
 * interface and are checked on the model, or the other way round. One test takes the lookup's
 * plain members, the other its list of conditions.
 */
#include "automation/IDatabase.h"
#include "database/TVoraDatabase.h"
#include "functions/TSeekOperator.h"
#include "support/ErrorServerSandbox.h"

#include "../functions/FunctionTestLabel.h"

namespace {

class IDatabaseMembers : public FunctionTestLabel, protected ErrorServerSandbox {
protected:
  AutoVariant invoke(const AutoObjectPtr& object, const char* name, AutoCallKind kind, AutoArgs args = {}) {
    return object->InvokeByName(QString::fromLatin1(name), kind, args);
  }
  AutoVariant get(const AutoObjectPtr& object, const char* name) { return invoke(object, name, AutoCallKind::PropertyGet); }
  void put(const AutoObjectPtr& object, const char* name, AutoVariant value) {
    invoke(object, name, AutoCallKind::PropertyPut, {std::move(value)});
  }
  static AutoVariant Long(int value) { return AutoVariant(static_cast<qint32>(value)); }

  // The order of these two matters: object is initialised from lookup, so lookup must be declared
  // first.
  TSeekOperator* lookup = link(new TSeekOperator(&label, 4), {});
  AutoObjectPtr object = lookup->GetUnknown();
};

TEST_F(IDatabaseMembers, FunctionConnectionAndLookupMembers) {
  EXPECT_EQ(get(object, "Kind"), Long(4));
  lookup->Database->Set_Alias("Stock");
  EXPECT_EQ(get(object, "Alias"), AutoVariant(QStringLiteral("Stock")));
  put(object, "Table", AutoVariant(QStringLiteral("Order Items")));
  EXPECT_EQ(lookup->TableName, "Order Items");
  // The text is set on the model directly, which leaves CustomSQL false. Only a put through the
  // interface with a different text turns it on.
  lookup->SQL = "SELECT 1";
  put(object, "SQL", AutoVariant(QStringLiteral("SELECT 1")));
  EXPECT_FALSE(lookup->CustomSQL) << "the same text changes nothing";
  put(object, "SQL", AutoVariant(QStringLiteral("SELECT 2")));
  EXPECT_TRUE(lookup->CustomSQL);
  EXPECT_THROW(put(object, "QDDSConnection", AutoVariant(QStringLiteral("x"))), AutoError);
  put(object, "Navigation", Long(1));
  EXPECT_EQ(get(object, "SelectedRecordCount"), Long(-1));
  EXPECT_EQ(invoke(object, "SelectRecords", AutoCallKind::Method, {Long(0)}), Long(0));
  EXPECT_EQ(get(get(object, "Fields").ToObject(), "Count"), Long(0));
}

TEST_F(IDatabaseMembers, ConditionsAreMadeFirstAndBoundToVariables) {
  const AutoObjectPtr conditions = get(object, "Parameters").ToObject();
  EXPECT_TRUE(invoke(conditions, "Item", AutoCallKind::Method, {Long(0)}).IsEmpty());
  // "Old" is created first and "Code" second, yet item 1 is then "Code": each new condition goes
  // to the front and moves the others back by one.
  invoke(conditions, "Create", AutoCallKind::Method, {AutoVariant(QStringLiteral("Old"))});
  const AutoObjectPtr made =
      invoke(conditions, "Create", AutoCallKind::Method, {AutoVariant(QStringLiteral("Code"))}).ToObject();
  EXPECT_EQ(get(conditions, "Count"), Long(2));
  // The same condition is now held twice, as made and as first; a variable bound through one must
  // show through the other.
  const AutoObjectPtr first = invoke(conditions, "Item", AutoCallKind::Method, {Long(1)}).ToObject();
  EXPECT_EQ(get(first, "Field"), AutoVariant(QStringLiteral("Code")));
  EXPECT_EQ(get(first, "Relation"), Long(0));
  EXPECT_TRUE(get(first, "Variable").IsEmpty());
  TVar* code = addValue("CodeVar", "A1");
  EXPECT_EQ(invoke(made, "SetVariable", AutoCallKind::Method, {Long(code->ID)}), Long(0));
  EXPECT_EQ(get(get(first, "Variable").ToObject(), "ID"), Long(code->ID));
  // SetVariable reports by its result, 0 for a bind and -1 for an ID it cannot bind, and does not
  // throw.
  EXPECT_EQ(invoke(made, "SetVariable", AutoCallKind::Method, {Long(999)}), Long(-1));
  EXPECT_EQ(lookup->Parameters.Item(1)->Variable, code) << "a failed bind keeps the variable";
}

}  // namespace
