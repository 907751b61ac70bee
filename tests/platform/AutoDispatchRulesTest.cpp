// The rules of calls from outside clients: invoke flags, argument counts, named arguments, the put
// value, conversions to text and names compared without case and marks.
#include "platform/AutoObject.h"

#include <QLocale>

#include <functional>

#include <gtest/gtest.h>

namespace {

// A till: a method with named arguments, a text method, a get/put property and a get-only one.
class Till : public AutoMemberTable {
public:
  // The functions capture this, so calls through the table change the total of the very till that
  // built it. The ids given here are the ones the rows further down call by.
  Till() {
    SetInterfaceInfo(QStringLiteral("ITill"), QStringLiteral("A till"));
    // Both arguments carry names, so a client may give them by position, by name or mixed. With
    // Negate true the amount is taken off: 10 and an Amount of 4 give 6.
    AddMethod("Add", 1, {AutoIn(AutoType::Long, QStringLiteral("Amount")), AutoIn(AutoType::Bool, QStringLiteral("Negate"))},
              [this](AutoArgs& a) {
                total_ += a[1].ToBool() ? -a[0].ToLong() : a[0].ToLong();
                return AutoVariant(total_);
              });
    AddMethod("Describe", 2, {AutoIn(AutoType::String, QStringLiteral("Prefix"))},
              [](AutoArgs& a) { return AutoVariant(a[0].ToString()); });
    // The get and the put below share name and id 3, and the table joins them into one member with
    // two kinds. The flags of a call then choose which function runs.
    AddGet("Total", 3, [this](AutoArgs&) { return AutoVariant(total_); });
    // The new value arrives as a[0], already converted to the declared Long, so a put of 7.4
    // stores 7. This holds whether the client sent it by position or under kAutoPutValueId.
    AddPut("Total", 3, AutoType::Long, [this](AutoArgs& a) {
      total_ = a[0].ToLong();
      return AutoVariant();
    });
    AddGet("Count", 4, [](AutoArgs&) { return AutoVariant(qint32(1)); });
    SetMemberDoc(4, QStringLiteral("How many tills"));
  }
  qint32 total() const { return total_; }

private:
  // Starts at 10 and not at 0, so a read gives a value that differs from an empty result, and a
  // refused call can be seen to leave it alone.
  qint32 total_ = 10;
};

using NamedArgs = std::vector<std::pair<int, AutoVariant>>;

// One call and what must come of it. Where error is set to something other than TypeMismatch,
// result is not looked at and the rows leave it empty.
struct OutsideCall {
  const char* name;
  int id;
  unsigned flags;
  AutoArgs positional;
  // The number in a pair is the zero-based position of the parameter, or kAutoPutValueId for the
  // value of a put.
  NamedArgs named;
  std::optional<AutoErrorCode> error; // else the call runs
  AutoVariant result;                 // the call's result, or the error's argument index as a long
  qint32 totalAfter;
};

// Asks for a method or a property read at once, for callers that cannot tell the two apart. Both
// Add and the property Count accept it.
constexpr unsigned kMethodGet = kAutoInvokeMethod | kAutoInvokeGet;
const AutoVariant kNone;
AutoVariant L(qint32 n) { return AutoVariant(n); }
AutoVariant T(const char* text) { return AutoVariant(QString::fromUtf8(text)); }

class AutoOutsideCall : public ::testing::TestWithParam<OutsideCall> {};

TEST_P(AutoOutsideCall, FollowsTheDispatchRules) {
  // The default locale makes numbers turn into text the German way, so 1.5 must come out as "1,5".
  // It is set for the whole process, hence the return to the C locale at the end of the test.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  const OutsideCall& c = GetParam();
  Till till;
  AutoCall call{c.positional, c.named};
  try {
    const AutoVariant result = till.Dispatch(c.id, c.flags, call);
    // Reached when the call came back normally, so a row that expects an error fails here.
    EXPECT_FALSE(c.error) << "call accepted";
    EXPECT_EQ(result, c.result);
  } catch (const AutoError& e) {
    ASSERT_TRUE(c.error) << e.what();
    EXPECT_EQ(e.Code(), *c.error);
    // Of the errors in the table, only a mismatch is checked for an argument index, which the row
    // keeps in result as a long.
    if (e.Code() == AutoErrorCode::TypeMismatch) {
      EXPECT_EQ(e.Argument(), c.result.ToLong());
    }
  }
  // Checked after success and after refusal alike: a refused call must leave the 10 the till began
  // with, which shows that it had no effect.
  EXPECT_EQ(till.total(), c.totalAfter);
  QLocale::setDefault(QLocale::c());
}

// Named arguments are placed by their number and not by their order: AllNamed sends position 1
// before position 0 and still computes 10 - 4 = 6. In NamedTextForBool one positional argument
// comes before the named one, so the bad value has index 1 + 0 = 1. A missing argument is
// ParamNotOptional here, while a surplus one is BadParamCount.
INSTANTIATE_TEST_SUITE_P(
    Calls, AutoOutsideCall,
    ::testing::Values(
        // Invoke flags share a bit with the member's kind.
        OutsideCall{"MethodAsMethodAndGet", 1, kMethodGet, {L(5), AutoVariant(false)}, {}, {}, L(15), 15},
        OutsideCall{"MethodAsPureGet", 1, kAutoInvokeGet, {L(5), AutoVariant(false)}, {}, AutoErrorCode::MemberNotFound, kNone, 10},
        OutsideCall{"PropertyAsPureMethod", 3, kAutoInvokeMethod, {}, {}, AutoErrorCode::MemberNotFound, kNone, 10},
        OutsideCall{"GetOnlyAsMethodAndGet", 4, kMethodGet, {}, {}, {}, L(1), 10},
        OutsideCall{"GetOnlyPut", 4, kAutoInvokePut, {}, {{kAutoPutValueId, L(2)}}, AutoErrorCode::MemberNotFound, kNone, 10},
        OutsideCall{"Hole", 9, kMethodGet, {}, {}, AutoErrorCode::MemberNotFound, kNone, 10},
        OutsideCall{"GetAndPutFlagsRead", 3, kAutoInvokeGet | kAutoInvokePut, {}, {}, {}, L(10), 10},
        // The put value.
        OutsideCall{"PutNamedValue", 3, kAutoInvokePut, {}, {{kAutoPutValueId, L(7)}}, {}, kNone, 7},
        OutsideCall{"PutPositionalValue", 3, kAutoInvokePut, {AutoVariant(7.4)}, {}, {}, kNone, 7},
        OutsideCall{"PutWithoutValue", 3, kAutoInvokePut, {}, {}, AutoErrorCode::ParamNotOptional, kNone, 10},
        OutsideCall{"PutWithTwoValues", 3, kAutoInvokePut, {L(1), L(2)}, {}, AutoErrorCode::BadParamCount, kNone, 10},
        // Counts and named arguments.
        OutsideCall{"OneTooMany", 1, kMethodGet, {L(1), AutoVariant(true), L(1)}, {}, AutoErrorCode::BadParamCount, kNone, 10},
        OutsideCall{"OneTooFew", 1, kMethodGet, {L(1)}, {}, AutoErrorCode::ParamNotOptional, kNone, 10},
        OutsideCall{"AllNamed", 1, kAutoInvokeMethod, {}, {{1, AutoVariant(true)}, {0, L(4)}}, {}, L(6), 6},
        OutsideCall{"NamedAfterPositional", 1, kAutoInvokeMethod, {L(4)}, {{1, AutoVariant(true)}}, {}, L(6), 6},
        OutsideCall{"NamedPositionNotDeclared", 1, kAutoInvokeMethod, {L(4)}, {{2, L(1)}}, AutoErrorCode::ParamNotFound, kNone, 10},
        OutsideCall{"PutValueForAMethod", 2, kAutoInvokeMethod, {T("a")}, {{kAutoPutValueId, L(1)}}, AutoErrorCode::BadParamCount, kNone, 10},
        // Conversions; a mismatch tells its index in the call's array (positional, then named).
        OutsideCall{"TextForLong", 1, kMethodGet, {T("twelve"), AutoVariant(true)}, {}, AutoErrorCode::TypeMismatch, L(0), 10},
        OutsideCall{"NamedTextForBool", 1, kMethodGet, {L(1)}, {{1, T("yes")}}, AutoErrorCode::TypeMismatch, L(1), 10},
        OutsideCall{"DoubleAsLocaleText", 2, kMethodGet, {AutoVariant(1.5)}, {}, {}, T("1,5"), 10},
        OutsideCall{"LongAsTextWithoutGroups", 2, kMethodGet, {L(1234567)}, {}, {}, T("1234567"), 10},
        OutsideCall{"TruthAsText", 2, kMethodGet, {AutoVariant(true)}, {}, {}, T("True"), 10},
        OutsideCall{"EmptyForText", 2, kMethodGet, {kNone}, {}, AutoErrorCode::TypeMismatch, L(0), 10}),
    [](const auto& info) { return std::string(info.param.name); });

// The third spelling is an o followed by a combining acute accent, the fourth a single accented
// letter. Both must match Total, so the comparison has to take composed letters apart before it
// drops the marks.
TEST(AutoOutsideNames, IgnoreCaseAndNonSpacingMarksAndNameArguments) {
  Till till;
  for (const QString& name : {QStringLiteral("total"), QStringLiteral("TOTAL"), QStringLiteral("To\u0301tal"),
                             QStringLiteral("T\u00d3TAL")})
    EXPECT_EQ(till.GetIDsOfNames({name}), std::vector<int>{3}) << name.toStdString();
  // The first name is looked up among the members and gives an id, the rest among that member's
  // parameters and give positions: Add has id 1, Negate is at 1 and Amount at 0.
  EXPECT_EQ(till.GetIDsOfNames({QStringLiteral("add"), QStringLiteral("NEGATE"), QStringLiteral("amount")}),
            (std::vector<int>{1, 1, 0}));
  // Prefix does exist, but as a parameter of Describe. Asked for together with Add it is as
  // unknown as a member that does not exist.
  for (const QStringList& names : {QStringList{QStringLiteral("Subtract")},
                                  QStringList{QStringLiteral("Add"), QStringLiteral("Prefix")}}) {
    try {
      till.GetIDsOfNames(names);
      ADD_FAILURE() << names.join(',').toStdString();
    } catch (const AutoError& e) {
      EXPECT_EQ(e.Code(), AutoErrorCode::UnknownName);
    }
  }
}

TEST(AutoOutsideNames, TypeInformationComesFromTheTable) {
  // The till is gone at the end of this statement, so the information must not depend on it.
  const AutoTypeInfo info = Till().GetTypeInfo();
  EXPECT_EQ(info.name, QStringLiteral("ITill"));
  // Five registrations give four members, since the get and the put of Total are one. A wrong size
  // stops the test before the indexing below.
  ASSERT_EQ(info.members.size(), 4u);
  EXPECT_EQ(info.members[0].params[1].name, QStringLiteral("Negate"));
  EXPECT_EQ(info.members[2].kinds, unsigned(kAutoInvokeGet | kAutoInvokePut));
  // The value of a put is not listed as a parameter of the property.
  EXPECT_TRUE(info.members[2].params.empty());
  EXPECT_EQ(info.members[3].kinds, unsigned(kAutoInvokeGet));
  EXPECT_EQ(info.members[3].doc, QStringLiteral("How many tills"));
}

// A shop whose own member comes first and whose till's members follow from id 11, as IVoraLabel
// takes ILabel's.
class Shop : public AutoMemberTable {
public:
  // By the time this body runs till_ is built and its table filled, so Inherit finds its members.
  // They answer at their own id plus 10: Total, 3 in the till, is 13 here.
  Shop() {
    AddGet("Name", 1, [](AutoArgs&) { return AutoVariant(QStringLiteral("Corner")); });
    Inherit(10, till_);
  }

private:
  // Its functions captured its address, so the inherited ids work on this object and it has to
  // live as long as the shop.
  Till till_;
};

// A refused id is named as the caller gave it, also where an inherited table would have answered.
TEST(AutoOutsideInherited, RefusalsNameTheIdTheCallerGave) {
  Shop shop;
  AutoCall none;
  EXPECT_EQ(shop.Dispatch(13, kMethodGet, none), L(10));
  // Three ways to be refused: 99999 belongs to nobody, 14 is Count, which has no put, and 12 is
  // Describe, a method that a pure get does not reach.
  for (const std::pair<int, unsigned>& refused :
       std::vector<std::pair<int, unsigned>>{{99999, kMethodGet}, {14, kAutoInvokePut}, {12, kAutoInvokeGet}}) {
    const int id = refused.first;
    const unsigned flags = refused.second;
    AutoCall call{{}, {{kAutoPutValueId, L(1)}}};
    AutoArgs args;
    // Both ways into the table are tried. Invoke asks for a put whatever the flags say, and none
    // of the three ids has one.
    for (const auto& attempt : std::vector<std::function<void()>>{[&] { shop.Dispatch(id, flags, call); },
                                                                  [&] { shop.Invoke(id, AutoCallKind::PropertyPut, args); }}) {
      try {
        attempt();
        ADD_FAILURE() << id;
      } catch (const AutoError& e) {
        EXPECT_EQ(e.Code(), AutoErrorCode::MemberNotFound);
        // The text must show 14 and not the till's own 4. The space after the number keeps a
        // longer number with the same beginning from passing.
        EXPECT_TRUE(e.Text().contains(QStringLiteral("id %1 ").arg(id))) << e.Text().toStdString();
      }
    }
  }
}

} // namespace
