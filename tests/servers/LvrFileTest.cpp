// The label-variable export read into the downloader's tables: prompt order, the variables that are
// not prompted, the limit of prompted variables, defaults of the function keys, and the order in
// which the functions are evaluated, with files that can never be ordered refused.

#include "servers/downloader/LvrFile.h"
#include "support/ShownMessages.h"


#include <gtest/gtest.h>

namespace {

// Extra comes last, so its keys join this section, and a "%" in it is not taken for a place
// marker. PromptSection(1, 11, 2) gives [PROMPTVAR1] with ID=11, PromptOrder=2 and Name=v11.
QByteArray PromptSection(int n, int id, int order, const char* extra = "") {
  return QStringLiteral("[PROMPTVAR%1]\nID=%2\nUsed=TRUE\nPromptOrder=%3\nName=v%2\n%4\n")
      .arg(n)
      .arg(id)
      .arg(order)
      .arg(QLatin1String(extra))
      .toLatin1();
}

// Holds the tables a read fills and the messages it shows. Both live for one test, so a test that
// reads twice sees the messages of both reads together.
class LvrFileTest : public ::testing::Test {
protected:
  // The text is handed over directly, and the path serves as the file name that the refusal
  // message quotes.
  bool Read(const QByteArray& text) { return ReadLvrText(text, path, tables, nullptr); }
  // Returns the ids in list order, so one comparison checks both which variables are prompted and
  // in what order.
  QList<int> PromptIds() const {
    QList<int> ids;
    for (const TVarProperty& variable : tables.PromptVars)
      ids.append(variable.ID);
    return ids;
  }
  QList<int> FuncIds() const {
    QList<int> ids;
    for (const TFuncProperty& function : tables.Funcs)
      ids.append(function.ID);
    return ids;
  }
  QString InvalidMessage() const {
    return QStringLiteral("Cannot set variables. Invalid LVR file \"%1\".").arg(path);
  }

  const QString path = QStringLiteral("/exports/label.lvr");
  DownloaderTables tables;
  ShownMessages shown;
};

// Variables 11 and 13 share order 2. The one read later comes first, so 12 with order 1 is
// followed by 13 and then 11.
TEST_F(LvrFileTest, PromptedVariablesTakePromptOrderLaterFirstAmongEquals) {
  ASSERT_TRUE(Read("[GENERAL]\nnPromptVariables=3\n" + PromptSection(1, 11, 2) + PromptSection(2, 12, 1) +
                   PromptSection(3, 13, 2)));
  EXPECT_EQ(PromptIds(), (QList<int>{12, 13, 11}));
  EXPECT_TRUE(shown.texts.isEmpty());
}

TEST_F(LvrFileTest, FlagsAndPromptKindsReadAsTheExportWritesThem) {
  ASSERT_TRUE(Read("[GENERAL]\nnPromptVariables=4\n" +
                   PromptSection(1, 1, 1, "FixedLength=true\nValueRequired=TRUE\nFormatID=257\nDefaultType=2\nPromptType=1") +
                   PromptSection(2, 2, 2, "DefaultType=2\nPromptType=0\nDefaultValue=kept") +
                   "[PROMPTVAR3]\nID=3\nUsed=true\n" + "[PROMPTVAR4]\nID=4\nUsed=no\n"));
  // Variable 3 has no PromptOrder and comes before order 1. Variable 2 is used but has DefaultType
  // 2 with PromptType 0, so it goes to NoPromptVars, and variable 4 with Used=no is in neither
  // list.
  EXPECT_EQ(PromptIds(), (QList<int>{3, 1}));
  const TVarProperty& first = tables.PromptVars[1];
  // The case of the value matters for this key: FixedLength=true reads as false, while Used is
  // accepted as both TRUE and true.
  EXPECT_FALSE(first.FixedLength);
  EXPECT_TRUE(first.ValueRequired);
  // Only the low byte of the number is kept: 257 - 256 = 1.
  EXPECT_EQ(first.FormatID, 1);
  EXPECT_TRUE(first.BarcodeKind.isEmpty());
  // Variable 3 has no Name key and gets "def".
  EXPECT_EQ(tables.PromptVars[0].Name, "def");
  ASSERT_EQ(tables.NoPromptVars.size(), 1);
  EXPECT_EQ(tables.NoPromptVars[0].DefaultValue, "kept");
}

TEST_F(LvrFileTest, TwentyPromptedVariablesAreTheLimit) {
  // A variable that is not prompted does not count.
  QByteArray text = PromptSection(1, 99, 0, "DefaultType=2\nPromptType=0");
  // Sections 2 to 21 are 20 prompted variables, so with the one that is not prompted the file
  // lists 21 and is still accepted. Section 22 makes the 21st prompted one.
  for (int n = 2; n <= 21; ++n)
    text += PromptSection(n, n, n);
  ASSERT_TRUE(Read("[GENERAL]\nnPromptVariables=21\n" + text));
  EXPECT_EQ(tables.PromptVars.size(), 20);
  EXPECT_FALSE(Read("[GENERAL]\nnPromptVariables=22\n" + text + PromptSection(22, 22, 22)));
  // The list covers both reads, so a single entry also proves that the accepted file showed no
  // message.
  EXPECT_EQ(shown.texts, QStringList{"Error reading file! Export is limited to maximum 20 variables."});
}

TEST_F(LvrFileTest, FunctionKeysTakeTheirDefaults) {
  ASSERT_TRUE(Read("[GENERAL]\nnGenVariables=2\nnConcFunctions=1\nnSubsetFunctions=1\n"
                   "[VARIABLE1]\nID=50\nPrompt=ignored\n[VARIABLE2]\nID=51\n"
                   "[CONC1]\nID=7\nOperatorKind=1\nnInputVars=2\nInVar1=1\nInVar2=2\nnOutputVars=1\nOutVar1=50\n"
                   "nVariables=2\nVarID1=1\nVarID2=2\n"
                   "[SUBSET1]\nID=8\nOperatorKind=2\nnInputVars=1\nInVar1=3\nnOutputVars=1\nOutVar1=51\n"
                   "Delimited=true\n"));
  // The Prompt key of a generated variable is not taken over; the value stays "0".
  EXPECT_EQ(tables.GenVars[0].Prompt, "0");
  ASSERT_EQ(FuncIds(), (QList<int>{7, 8}));
  const TFuncProperty& conc = tables.Funcs[0];
  EXPECT_EQ(conc.Separator, "");
  // Id lists are kept as text with a line end after each id, the last one included.
  EXPECT_EQ(conc.VarIDs, "1\r\n2\r\n");
  EXPECT_EQ(conc.InVars, "1\r\n2\r\n");
  EXPECT_EQ(conc.OutVars, "50\r\n");
  const TFuncProperty& subset = tables.Funcs[1];
  // The section has none of the keys for these four values, so they are the defaults: 44, 1, 0 and
  // 1.
  EXPECT_EQ(subset.SeparatorCode, 44);
  EXPECT_EQ(subset.FieldNumber, 1);
  EXPECT_EQ(subset.Offset, 0);
  EXPECT_EQ(subset.Length, 1);
  EXPECT_TRUE(subset.Delimited);
}

// Function lists for the ordering: nConc, nSubset, then the sections.
struct OrderCase {
  const char* name;
  QByteArray sections;
  QList<int> order;  // empty: the file is refused as invalid
};

// LvrFileTest is already a gtest Test, so only the parameter interface is added. TestWithParam
// would bring in a second Test base.
class FunctionOrderTest : public LvrFileTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(FunctionOrderTest, Order) {
  const OrderCase& c = GetParam();
  // The sections of a case start with the count keys, which therefore fall under [GENERAL].
  const bool read = Read("[GENERAL]\n" + c.sections);
  EXPECT_EQ(read, !c.order.isEmpty());
  if (read) {
    EXPECT_EQ(FuncIds(), c.order);
    EXPECT_TRUE(shown.texts.isEmpty());
  } else {
    // A refusal shows exactly one message, and it names the file.
    EXPECT_EQ(shown.texts, QStringList{InvalidMessage()});
  }
}

// Builds one function section whose counts come from the lists. Function("CONC", 1, 5, {"1",
// "51"}, {"50"}) gives nInputVars=2, InVar1=1, InVar2=51, nOutputVars=1 and OutVar1=50. An empty
// list gives the count 0 and no keys.
QByteArray Function(const char* kind, int n, int id, std::initializer_list<const char*> in,
                    std::initializer_list<const char*> out) {
  QByteArray text = QStringLiteral("[%1%2]\nID=%3\nnInputVars=%4\nnOutputVars=%5\n")
                        .arg(QLatin1String(kind))
                        .arg(n)
                        .arg(id)
                        .arg(in.size())
                        .arg(out.size())
                        .toLatin1();
  int i = 0;
  for (const char* input : in)
    text += "InVar" + QByteArray::number(++i) + "=" + input + "\n";
  // The outputs are numbered from 1 again, independently of the inputs.
  i = 0;
  for (const char* output : out)
    text += "OutVar" + QByteArray::number(++i) + "=" + output + "\n";
  return text;
}

// A function has to wait for the one that produces its input: concatenation 5 takes 51, which
// subset 6 puts out, so the order is 6, 5. Input 1051 is compared as 051 and waits in the same
// way. In the circle 5 needs 51 from 6 and 6 needs 50 from 5, so neither can come first. The
// missing section is a count of 2 with only [CONC1] present.
INSTANTIATE_TEST_SUITE_P(
    LvrFile, FunctionOrderTest,
    ::testing::Values(
        OrderCase{"ListOrderWhenIndependent",
                  "nConcFunctions=1\nnSubsetFunctions=1\n" + Function("CONC", 1, 5, {"1"}, {"50"}) +
                      Function("SUBSET", 1, 6, {"2"}, {"51"}),
                  {5, 6}},
        OrderCase{"ConcatenationOfASubsetComesAfterIt",
                  "nConcFunctions=1\nnSubsetFunctions=1\n" + Function("CONC", 1, 5, {"1", "51"}, {"50"}) +
                      Function("SUBSET", 1, 6, {"2"}, {"51"}),
                  {6, 5}},
        OrderCase{"FourDigitInputComparesByItsLastThree",
                  "nConcFunctions=1\nnSubsetFunctions=1\n" + Function("CONC", 1, 5, {"1051"}, {"50"}) +
                      Function("SUBSET", 1, 6, {"2"}, {"51"}),
                  {6, 5}},
        // Without an end to the ordering these would sweep for ever.
        OrderCase{"FunctionWithoutInputsIsRefused",
                  "nConcFunctions=1\n" + Function("CONC", 1, 5, {}, {"50"}), {}},
        OrderCase{"CircleIsRefused",
                  "nConcFunctions=2\n" + Function("CONC", 1, 5, {"51"}, {"50"}) + Function("CONC", 2, 6, {"50"}, {"51"}),
                  {}},
        OrderCase{"InputOfAFunctionWithoutInputsIsRefused",
                  "nConcFunctions=2\n" + Function("CONC", 1, 5, {"51"}, {"50"}) + Function("CONC", 2, 6, {}, {"51"}),
                  {}},
        OrderCase{"MissingSectionIsRefused", "nConcFunctions=2\n" + Function("CONC", 1, 5, {"1"}, {"50"}), {}},
        OrderCase{"IdAbove999IsRefused", "nConcFunctions=1\n" + Function("CONC", 1, 1000, {"1"}, {"50"}), {}},
        OrderCase{"VariableIdAbove999IsRefused", "nGenVariables=1\n[VARIABLE1]\nID=1000\n", {}},
        OrderCase{"MissingPromptSectionIsRefused", "nPromptVariables=1\n", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The result has exactly the asked width for shorter, longer and empty text alike. Text that is
// too long loses characters on the left, so 1234 becomes 234, not 123.
TEST(PadLeftTo, FillsOnTheLeftAndKeepsTheLastCharacters) {
  EXPECT_EQ(PadLeftTo("7", 3, "0"), "007");
  EXPECT_EQ(PadLeftTo("1234", 3, "0"), "234");
  EXPECT_EQ(PadLeftTo("", 3, "0"), "000");
  EXPECT_EQ(RepeatText("ab", 3), "ababab");
}

}  // namespace
