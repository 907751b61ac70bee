/*
 * Tests automation objects from single values up to shared libraries: conversions, calls on a
 * Counter through its member table, and creation by ProgID through the registry. A call picks a
 * member by id or name, the table checks and converts the arguments, and the member's function
 * receives them as an array in which it fills the out slots. CounterProxy makes such calls from
 * the client's side once Bind has given it an object. The registry tests share one registry
 * instance, so their fixture points it at a temporary folder and puts the former folders back
 * afterwards. Failures arrive as AutoError, which ErrorOf turns into a code to compare.
 */
#include "platform/AutoRegistry.h"
#include "platform/TAutoProxy.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A small server: a counter with a method, a property and an out text.
class Counter : public AutoMemberTable {
public:
  Counter() {
    AddMethod("Add", 1, {AutoIn(AutoType::Long), AutoIn(AutoType::Bool)}, [this](AutoArgs& a) {
      total_ += a[1].ToBool() ? -a[0].ToLong() : a[0].ToLong();
      return AutoVariant(total_);
    });
    // The text goes back through the second slot and the return value stays empty, so a caller has
    // to read its argument array after the call.
    AddMethod("Describe", 2, {AutoIn(AutoType::String), AutoOut(AutoType::String)}, [this](AutoArgs& a) {
      a[1] = AutoVariant(a[0].ToString() + QString::number(total_));
      return AutoVariant();
    });
    AddGet("Total", 3, [this](AutoArgs&) { return AutoVariant(total_); });
    AddPut("Total", 3, AutoType::Long, [this](AutoArgs& a) {
      total_ = a[0].ToLong();
      return AutoVariant();
    });
    // Takes an empty value too, which is converted to a null object reference. The answer tells
    // the caller which of the two arrived.
    AddMethod("Attach", 4, {AutoIn(AutoType::Object)},
              [](AutoArgs& a) { return AutoVariant(a[0].ToObject() != nullptr); });
  }

private:
  // The refused calls below read this back and expect 0, so an Add or a put that had run with a
  // non-zero number would show.
  qint32 total_ = 0;
};

// The numbers in these methods must agree with the ids in Counter's table, as nothing else ties
// the two classes together.
class CounterProxy : public TAutoProxy {
public:
  qint32 Add(qint32 n, bool negate) const { return Call(1, {AutoVariant(n), AutoVariant(negate)}).ToLong(); }
  QString Describe(const QString& prefix) const {
    QString out;
    // Passes the in argument alone; out receives what Counter writes into its second slot.
    CallWithText(2, {AutoVariant(prefix)}, out);
    return out;
  }
  qint32 Total() const { return Get(3).ToLong(); }
  void SetTotal(qint32 n) const { Put(3, AutoVariant(n)); }
};

// Runs the call and gives back the code of the AutoError it raises, which must also carry a text.
// If nothing is raised the test is marked failed, and ServerFailure comes back, a code that no
// caller here expects. Exceptions of other types pass through.
AutoErrorCode ErrorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const AutoError& e) {
    EXPECT_FALSE(e.Text().isEmpty());
    return e.Code();
  }
  ADD_FAILURE() << "no AutoError raised";
  return AutoErrorCode::ServerFailure;
}

TEST(AutoVariantTest, ConvertsNumbersOnlyAmongThemselves) {
  // Rounds to the nearest whole number and does not cut off: 2.6 becomes 3.
  EXPECT_EQ(AutoVariant(2.6).ConvertedTo(AutoType::Long), AutoVariant(qint32(3)));
  EXPECT_EQ(AutoVariant(qint32(0)).ConvertedTo(AutoType::Bool), AutoVariant(false));
  EXPECT_EQ(AutoVariant(true).ConvertedTo(AutoType::Double), AutoVariant(1.0));
  // A refused conversion gives an empty result and does not throw. 1e12 lies beyond the 2147483647
  // a Long can hold. Text and numbers do not convert into each other in either direction, even
  // where the text is all digits.
  EXPECT_FALSE(AutoVariant(1e12).ConvertedTo(AutoType::Long));
  EXPECT_FALSE(AutoVariant(QStringLiteral("12")).ConvertedTo(AutoType::Long));
  EXPECT_FALSE(AutoVariant(qint32(12)).ConvertedTo(AutoType::String));
  EXPECT_FALSE(AutoVariant(QDateTime::currentDateTime()).ConvertedTo(AutoType::Double));
  EXPECT_FALSE(AutoVariant().ConvertedTo(AutoType::Long));
  // An empty value has no number to give, but it does stand for "no object": the conversion
  // succeeds and holds a null reference.
  const auto none = AutoVariant().ConvertedTo(AutoType::Object);
  ASSERT_TRUE(none);
  EXPECT_EQ(none->Type(), AutoType::Object);
  EXPECT_EQ(none->ToObject(), nullptr);
}

TEST(AutoDispatchTest, NamesAreFoundWithoutRegardToCaseAndInvokedById) {
  Counter counter;
  EXPECT_EQ(counter.GetIDOfName("describe"), 2);
  EXPECT_EQ(counter.GetIDOfName("TOTAL"), 3);
  // A single lookup answers an unknown name with an empty result, while InvokeByName below raises
  // UnknownName for it.
  EXPECT_FALSE(counter.GetIDOfName("Subtract"));

  AutoArgs args{AutoVariant(qint32(5)), AutoVariant(false)};
  EXPECT_EQ(counter.InvokeByName("add", AutoCallKind::Method, args).ToLong(), 5);
  AutoArgs none;
  EXPECT_EQ(ErrorOf([&] { counter.InvokeByName("Subtract", AutoCallKind::Method, none); }),
            AutoErrorCode::UnknownName);
  // An unknown id and a known id called in the wrong way end in the same error.
  EXPECT_EQ(ErrorOf([&] { counter.Invoke(99, AutoCallKind::Method, none); }), AutoErrorCode::MemberNotFound);
  // A property is not a method.
  EXPECT_EQ(ErrorOf([&] { counter.Invoke(3, AutoCallKind::Method, none); }), AutoErrorCode::MemberNotFound);
}

// A call that must be refused. The argument is the zero-based index of the offending value, or -1
// where the count is wrong and no single value is to blame.
struct BadCall {
  const char* name;
  int id;
  AutoCallKind kind;
  AutoArgs args;
  AutoErrorCode expected;
  int argument;
};

class AutoDispatchBadCall : public ::testing::TestWithParam<BadCall> {};

TEST_P(AutoDispatchBadCall, IsRefusedBeforeTheMemberRuns) {
  Counter counter;
  const BadCall& c = GetParam();
  // Invoke may write into the array, and the parameter is const, so the call works on a copy.
  AutoArgs args = c.args;
  try {
    counter.Invoke(c.id, c.kind, args);
    FAIL() << "call accepted";
  } catch (const AutoError& e) {
    EXPECT_EQ(e.Code(), c.expected);
    EXPECT_EQ(e.Argument(), c.argument);
  }
  AutoArgs none;
  // The total is still 0, so the refused call did not get as far as changing it.
  EXPECT_EQ(counter.Invoke(3, AutoCallKind::PropertyGet, none).ToLong(), 0);
}

// Invoke is stricter than a call through Dispatch: a missing argument is BadParamCount, and a
// number is not turned into text. LongForOutText shows that an out slot is checked as well: it
// must hold text or be empty, and a number there is refused at index 1.
INSTANTIATE_TEST_SUITE_P(
    Calls, AutoDispatchBadCall,
    ::testing::Values(
        BadCall{"TooFew", 1, AutoCallKind::Method, {AutoVariant(qint32(1))}, AutoErrorCode::BadParamCount, -1},
        BadCall{"TooMany", 1, AutoCallKind::Method,
                {AutoVariant(qint32(1)), AutoVariant(true), AutoVariant(true)}, AutoErrorCode::BadParamCount, -1},
        BadCall{"PutWithoutValue", 3, AutoCallKind::PropertyPut, {}, AutoErrorCode::BadParamCount, -1},
        BadCall{"TextForLong", 1, AutoCallKind::Method,
                {AutoVariant(QStringLiteral("1")), AutoVariant(true)}, AutoErrorCode::TypeMismatch, 0},
        BadCall{"LongForText", 2, AutoCallKind::Method,
                {AutoVariant(qint32(1)), AutoVariant(QString())}, AutoErrorCode::TypeMismatch, 0},
        BadCall{"LongForOutText", 2, AutoCallKind::Method,
                {AutoVariant(QString()), AutoVariant(qint32(1))}, AutoErrorCode::TypeMismatch, 1},
        BadCall{"DoubleOutOfRange", 3, AutoCallKind::PropertyPut, {AutoVariant(1e20)}, AutoErrorCode::TypeMismatch, 0},
        BadCall{"TextForObject", 4, AutoCallKind::Method, {AutoVariant(QStringLiteral("x"))},
                AutoErrorCode::TypeMismatch, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AutoDispatchTest, ConvertsArgumentsAndWritesOutArgumentsBack) {
  Counter counter;
  // 4.4 is rounded to 4 and the Long 0 becomes false, so Add adds 4.
  AutoArgs add{AutoVariant(4.4), AutoVariant(qint32(0))};
  EXPECT_EQ(counter.Invoke(1, AutoCallKind::Method, add).ToLong(), 4);
  EXPECT_EQ(add[0], AutoVariant(4.4)); // in arguments stay as the caller gave them
  // An empty value is good enough for an out slot. The member appends the 4 left by the call above
  // to the prefix.
  AutoArgs describe{AutoVariant(QStringLiteral("total ")), AutoVariant()};
  counter.Invoke(2, AutoCallKind::Method, describe);
  EXPECT_EQ(describe[1].ToString(), QStringLiteral("total 4"));
  AutoArgs attach{AutoVariant()};
  EXPECT_FALSE(counter.Invoke(4, AutoCallKind::Method, attach).ToBool());
}

// Tests with the shared registry. Its folders are saved before and restored after each test, so
// nothing set here reaches other tests.
class AutoRegistryTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    saved = registry().ServerFolders();
    // The temporary folder becomes the one place where libraries are looked for, so a test decides
    // what can be found.
    registry().SetServerFolders({folder.path()});
  }
  void TearDown() override {
    registry().SetServerFolders(saved);
    // Runs also after tests that registered nothing under this ProgID, so removing an unknown one
    // must do no harm.
    registry().Unregister(kProgId);
  }
  static AutoRegistry& registry() { return AutoRegistry::Instance(); }
  static constexpr const char* kProgId = "Tandrel.TestCounter";
  QTemporaryDir folder;
  QStringList saved;
};

TEST_F(AutoRegistryTest, ProxyBindsByProgIdAndCallsById) {
  // A factory needs no library file. The ProgID is then found in any mix of upper and lower case,
  // both by IsRegistered and by Bind.
  registry().RegisterFactory(kProgId, [] { return std::make_shared<Counter>(); });
  EXPECT_TRUE(registry().IsRegistered("tandrel.testcounter"));
  CounterProxy proxy;
  EXPECT_EQ(ErrorOf([&] { proxy.Total(); }), AutoErrorCode::NotBound);
  proxy.Bind(QStringLiteral("TANDREL.TESTCOUNTER"));
  EXPECT_EQ(proxy.Add(7, false), 7);
  // The proxy keeps its object between calls: 7 from the call above less 2 is 5.
  EXPECT_EQ(proxy.Add(2, true), 5);
  proxy.SetTotal(11);
  EXPECT_EQ(proxy.Total(), 11);
  EXPECT_EQ(proxy.Describe("n="), QStringLiteral("n=11"));
  proxy.Unbind();
  EXPECT_EQ(ErrorOf([&] { proxy.Total(); }), AutoErrorCode::NotBound);
}

// A failed Bind must leave no half-bound proxy behind.
TEST_F(AutoRegistryTest, UnregisteredProgIdLeavesTheProxyUnbound) {
  CounterProxy proxy;
  EXPECT_EQ(ErrorOf([&] { proxy.Bind(QStringLiteral("Nobody.Here")); }), AutoErrorCode::ClassNotRegistered);
  EXPECT_FALSE(proxy.IsBound());
}

TEST_F(AutoRegistryTest, MissingOrForeignLibrariesGiveClearErrors) {
  // Registration does not look for the file, so a missing library is noticed when an object is
  // asked for. Registering the same ProgID again below replaces the entry.
  registry().RegisterLibrary(kProgId, QStringLiteral("libmissing.so"));
  EXPECT_EQ(ErrorOf([&] { registry().Create(kProgId); }), AutoErrorCode::ServerLoadFailed);

  // Not a shared library at all.
  QFile junk(folder.filePath(QStringLiteral("libjunk.so")));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  // The string is split because the E would otherwise be read as a further hex digit of the
  // escape. The file has the right first four bytes, so loading has to fail on what follows them.
  junk.write("\x7f" "ELF but not really");
  junk.close();
  registry().RegisterLibrary(kProgId, QStringLiteral("libjunk.so"));
  EXPECT_EQ(ErrorOf([&] { registry().Create(kProgId); }), AutoErrorCode::ServerLoadFailed);

  // A real shared library that is no automation server.
  const QString system = QStringLiteral("/usr/lib/x86_64-linux-gnu/libz.so.1");
  // This step is left out on systems that keep the library elsewhere. It loads without trouble but
  // lacks the function that hands out objects, hence a different error from the two above.
  if (QFile::exists(system)) {
    ASSERT_TRUE(QFile::copy(system, folder.filePath(QStringLiteral("libplain.so"))));
    registry().RegisterLibrary(kProgId, QStringLiteral("libplain.so"));
    EXPECT_EQ(ErrorOf([&] { registry().Create(kProgId); }), AutoErrorCode::EntryPointMissing);
  }
}

TEST_F(AutoRegistryTest, LibrariesAreNeverTakenFromOutsideTheServerFolders) {
  // Names that lead out of the folder are refused at registration, before any file is touched, and
  // the refused entry is not kept.
  for (const char* name : {"/usr/lib/x86_64-linux-gnu/libz.so.1", "../libz.so", "..", ""})
    EXPECT_EQ(ErrorOf([&] { registry().RegisterLibrary(kProgId, QString::fromLatin1(name)); }),
              AutoErrorCode::ServerLoadFailed)
        << name;
  EXPECT_FALSE(registry().IsRegistered(kProgId));
  // A bare name that only the system's library path knows is not found.
  registry().RegisterLibrary(kProgId, QStringLiteral("libz.so.1"));
  // A plain name passes registration, but Create must look in the server folders and not let the
  // system loader search its own path.
  EXPECT_EQ(ErrorOf([&] { registry().Create(kProgId); }), AutoErrorCode::ServerLoadFailed);
}

TEST_F(AutoRegistryTest, ServerLibrariesAreLoadedFromTheServerFolders) {
  // The path comes from the build as a macro. The library is copied because it has to lie in the
  // one folder the registry searches.
  ASSERT_TRUE(QFile::copy(QStringLiteral(TANDREL_TEST_SERVER_PATH), folder.filePath(QStringLiteral("libtestserver.so"))));

  registry().RegisterLibrary(kProgId, QStringLiteral("libtestserver.so"));
  AutoObjectPtr first = registry().Create(QStringLiteral("tandrel.testcounter"));
  AutoObjectPtr second = registry().Create(kProgId);
  AutoArgs none;
  EXPECT_EQ(first->Invoke(1, AutoCallKind::Method, none).ToLong(), 42);
  AutoArgs count{AutoVariant(true)};
  // With both objects alive the answer is 2, and after second is released it is 1, so dropping the
  // last pointer really destroys the object inside the library.
  EXPECT_EQ(first->Invoke(2, AutoCallKind::Method, count).ToLong(), 2);
  second.reset();
  EXPECT_EQ(first->Invoke(2, AutoCallKind::Method, count).ToLong(), 1);

  // The library serves only its own ProgID.
  registry().RegisterLibrary(QStringLiteral("Tandrel.Other"), QStringLiteral("libtestserver.so"));
  // The registry knows this ProgID and the library loads; it is the library that declines to
  // create the object.
  EXPECT_EQ(ErrorOf([&] { registry().Create(QStringLiteral("Tandrel.Other")); }), AutoErrorCode::ClassNotRegistered);
  // TearDown removes kProgId alone, so this second entry has to be taken out here.
  registry().Unregister(QStringLiteral("Tandrel.Other"));
}

} // namespace
