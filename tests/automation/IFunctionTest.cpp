/*
 * Drives one subset function through its automation interface by member name, as a client would,
 * and compares each answer with the C++ fields behind it. The fixture gives the function the ID 3,
 * one input variable holding ABCDEFGH and one output variable. A put goes through the interface
 * and is read back from the function, while Check evaluates the input into the output and sets
 * IsChecked.
 */
#include "automation/IFunction.h"
#include "functions/TSubsetOperator.h"
#include "support/ErrorServerSandbox.h"

#include "../functions/FunctionTestLabel.h"

namespace {

class IFunctionMembers : public FunctionTestLabel, protected ErrorServerSandbox {
protected:
  AutoVariant invoke(const char* name, AutoCallKind kind, AutoArgs args = {}) {
    return function->GetUnknown()->InvokeByName(QString::fromLatin1(name), kind, args);
  }
  AutoVariant get(const char* name) { return invoke(name, AutoCallKind::PropertyGet); }
  void put(const char* name, AutoVariant value) { invoke(name, AutoCallKind::PropertyPut, {std::move(value)}); }

  // Members are built in the order they stand, so both variables must stay above the function,
  // whose initializer links them.
  TVar* input = addValue("In", "ABCDEFGH");
  TVar* output = addOutput("Out");
  TSubsetOperator* function =
      link(new TSubsetOperator(&label, 3, label.GetVariables(), false), {input}, {output});
};

TEST_F(IFunctionMembers, ReadAndWriteTheFunction) {
  EXPECT_EQ(get("ID"), AutoVariant(qint32(3)));
  EXPECT_EQ(get("kind"), AutoVariant(qint32(2)));
  put("Name", AutoVariant(QString(1500, QChar(u'\u00e9'))));
  // The put has 1500 characters; the code page holds this one in a single byte, so 1024 bytes are
  // left.
  EXPECT_EQ(function->Name, QByteArray(1024, '\xe9')) << "cut to 1024 characters, stored in the ANSI code page";
  EXPECT_EQ(get("Name"), AutoVariant(QString(1024, QChar(u'\u00e9'))));
  put("Description", AutoVariant(QStringLiteral("first part")));
  EXPECT_EQ(function->Description, "first part");
  put("ReviewBeforePrint", AutoVariant(qint32(7)));
  EXPECT_TRUE(function->Review);
  EXPECT_EQ(get("ReviewBeforePrint"), AutoVariant(qint32(1))) << "flags are answered as longs";
  EXPECT_THROW(put("Kind", AutoVariant(qint32(1))), AutoError) << "Kind is read only";
}

// Check evaluates once until IsChecked is cleared again.
TEST_F(IFunctionMembers, CheckEvaluatesOnce) {
  function->Offset = 2;
  function->Length = 3;
  EXPECT_EQ(invoke("Check", AutoCallKind::Method), AutoVariant(qint32(0)));
  // Offset counts from 0: 2 skips A and B, and Length 3 takes CDE.
  EXPECT_EQ(output->CurrentValue.GetNarrow(), "CDE");
  EXPECT_EQ(get("IsChecked"), AutoVariant(qint32(1)));
  input->CurrentValue = TVoraContents("12345678");
  invoke("Check", AutoCallKind::Method);
  EXPECT_EQ(output->CurrentValue.GetNarrow(), "CDE") << "already checked";
  put("IsChecked", AutoVariant(qint32(0)));
  invoke("Check", AutoCallKind::Method);
  EXPECT_EQ(output->CurrentValue.GetNarrow(), "345");
  // IsChecked has to be cleared here too, or Check would not evaluate and so would not notice that
  // its input is gone.
  function->InputVars.FlushList();
  put("IsChecked", AutoVariant(qint32(0)));
  EXPECT_EQ(invoke("Check", AutoCallKind::Method), AutoVariant(qint32(TOperator::kMissingVariable)));
}

}  // namespace
