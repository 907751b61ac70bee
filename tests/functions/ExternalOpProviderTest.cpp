// Plug-in providers as the preferences load them: from the registry cache, or bound through the
// automation layer and asked, with the answers written to the cache.

#include "functions/TExternalOpProvider.h"
#include "functions/TIResultVarProxy.h"

#include "core/TRegProfile.h"
#include "platform/AutoObject.h"
#include "platform/AutoRegistry.h"
#include "platform/Registry.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const char* const kProgId = "Maker.Provider";

// A provider server that answers as a plug-in of the given interface version.
class TestProvider : public AutoMemberTable {
public:
  explicit TestProvider(int version) {
    // A first argument of 0 asks for the server's own version; any other value is echoed as the
    // agreed one. A version 9 server answers Init(0) with 9 and Init(6) with 6.
    AddMethod("Init", 1, {AutoIn(AutoType::Long), AutoIn(AutoType::Long), AutoIn(AutoType::Long),
                          AutoIn(AutoType::String)},
              [version](AutoArgs& args) { return AutoVariant(qint32(args[0].ToLong() == 0 ? version : args[0].ToLong())); });
    AddGet("GetFunctionName", 2, [](AutoArgs&) { return AutoVariant(QString("Plain function")); });
    AddGet("GetCPName", 3, [](AutoArgs&) { return AutoVariant(QString("Plain lists")); });
    AddGet("IsFunction", 4, [](AutoArgs&) { return AutoVariant(qint32(1)); });
    AddGet("IsContentsProvider", 5, [](AutoArgs&) { return AutoVariant(qint32(0)); });
    AddGet("GetInternalName", 21, [](AutoArgs&) { return AutoVariant(QString("PLAIN")); });
    AddGet("HasSetup", 24, [](AutoArgs&) { return AutoVariant(qint32(1)); });
    AddGet("GetSetupName", 25, [](AutoArgs&) { return AutoVariant(QString("Plain set-up")); });
    AddGet("NeedsLabelStorage", 26, [](AutoArgs&) { return AutoVariant(qint32(1)); });
    // The Ex members give other texts than the plain ones, so a test can tell from the answer
    // which member was called.
    AddText("GetSetupNameEx", 201, "Set-up");
    AddText("GetFunctionNameEx", 202, "Function");
    AddText("GetCPNameEx", 203, "Lists");
    AddText("GetInternalNameEx", 205, "LISTS");
  }

private:
  // The Ex members hand their text back through an out parameter and return an empty variant,
  // while the plain members above return the value itself.
  void AddText(const char* name, int id, const char* text) {
    AddMethod(name, id, {AutoOut(AutoType::String)}, [text](AutoArgs& args) {
      args[0] = AutoVariant(QString(text));
      return AutoVariant();
    });
  }
};

class ExternalOpProvider : public ::testing::Test {
protected:
  // Both configuration folders are moved into the temporary folder, so the cache a test writes
  // starts empty and stays out of the user's real settings.
  void SetUp() override {
    qputenv("TANDREL_MACHINE_CONFIG_DIR", home_.filePath("machine").toLocal8Bit());
    qputenv("TANDREL_USER_CONFIG_DIR", home_.filePath("user").toLocal8Bit());
    // The machine-wide key may be written and its sections created, as for an administrator.
    bWriteToHKLM = true;
    crOk = 0;
  }
  // The factory holds a pointer to this fixture for its counter, so it has to be unregistered
  // before the fixture is destroyed. The two globals go back to the values the other tests expect.
  void TearDown() override {
    AutoRegistry::Instance().Unregister(kProgId);
    bWriteToHKLM = false;
    crOk = 1;
  }

  // binds_ goes up each time the registry creates a server, which is how a test sees whether the
  // cache spared a bind.
  void Register(int version) {
    AutoRegistry::Instance().RegisterFactory(kProgId, [this, version] {
      ++binds_;
      return std::make_shared<TestProvider>(version);
    });
  }
  static TExternalOpProvider Provider() {
    TExternalOpProvider provider;
    // The number becomes the suffix of the cache entries, such as ExtProviderInternalName3, which
    // Cached() reads back.
    provider.ProviderNumber = 3;
    provider.ClassName = kProgId;
    return provider;
  }
  static QString Cached(const char* name) {
    TRegProfile special("Special");
    // The default text separates an entry that was never written from one stored as empty.
    return QString::fromLatin1(special.GetString((QByteArray(name) + "3").constData(), "<missing>"));
  }

  QTemporaryDir home_;
  int binds_ = 0;
};

TEST_F(ExternalOpProvider, VersionSixProviderAnswersThroughTheExMembersAndIsCached) {
  // The version is above 6 on purpose, so that Init has to settle on the smaller number.
  Register(9);
  TExternalOpProvider provider = Provider();
  provider.Init();
  EXPECT_EQ(binds_, 1);
  EXPECT_EQ(provider.InterfaceVersion, 6) << "asked again with the smaller of its version and 6";
  EXPECT_EQ(provider.InternalName, "LISTS");
  EXPECT_EQ(provider.CPName, "Lists");
  EXPECT_EQ(provider.FunctionName, "Function");
  EXPECT_EQ(provider.SetupName, "Set-up");
  EXPECT_TRUE(provider.bHasSetup);
  EXPECT_TRUE(provider.bNeedsLabelStorage);
  EXPECT_TRUE(provider.bIsFunction);
  EXPECT_FALSE(provider.bIsCP);
  EXPECT_EQ(provider.Proxy, nullptr) << "released after the questions";
  EXPECT_EQ(Cached("ExtProviderInternalName"), "LISTS");
  EXPECT_EQ(TRegProfile("Special").GetInt("ExtProviderCacheVersion3", 0), TExternalOpProvider::kCacheVersion);

  // The next start takes the facts from the cache without binding.
  TExternalOpProvider again = Provider();
  // The factory is still registered, so a bind would succeed and raise binds_ to 2; an unchanged 1
  // means the facts came from the cache.
  again.Init();
  EXPECT_EQ(binds_, 1);
  EXPECT_EQ(again.CPName, "Lists");
  EXPECT_EQ(again.InterfaceVersion, 6);
}

TEST_F(ExternalOpProvider, OlderProviderIsNotAskedForSetUpAndStorage) {
  // The server would answer HasSetup and NeedsLabelStorage with 1, so the false values below show
  // that version 3 was not asked. Its names come from the plain members.
  Register(3);
  TExternalOpProvider provider = Provider();
  provider.Init();
  EXPECT_EQ(provider.InterfaceVersion, 3);
  EXPECT_EQ(provider.InternalName, "PLAIN");
  EXPECT_EQ(provider.CPName, "Plain lists");
  EXPECT_FALSE(provider.bHasSetup);
  EXPECT_TRUE(provider.SetupName.isEmpty());
  EXPECT_FALSE(provider.bNeedsLabelStorage);
}

TEST_F(ExternalOpProvider, ProviderThatCannotBeBoundKeepsEmptyFacts) {
  // No factory is registered for the ProgID here, so the bind has nothing to create.
  TExternalOpProvider provider = Provider();
  provider.Init();
  EXPECT_TRUE(provider.InternalName.isEmpty());
  EXPECT_EQ(provider.Proxy, nullptr);
  // A failed bind writes no name to the cache, so an empty fact cannot later pass for a provider's
  // answer.
  EXPECT_EQ(Cached("ExtProviderInternalName"), "<missing>");
}

}  // namespace

namespace {

// A result value: one text property with member id 0.
class ResultValue : public AutoMemberTable {
public:
  ResultValue() {
    // The getter and the setter share member id 0 and are told apart by the kind of access. Both
    // capture this, so the handlers are valid only as long as the object.
    AddGet("Value", 0, [this](AutoArgs&) { return AutoVariant(value_); });
    AddPut("Value", 0, AutoType::String, [this](AutoArgs& a) {
      value_ = a[0].ToString();
      return AutoVariant();
    });
  }

private:
  QString value_;
};

TEST(ResultVarProxy, ValueGoesByMemberZero) {
  TIResultVarProxy proxy;
  proxy.Bind(std::make_shared<ResultValue>());
  // The umlaut and the sharp s would come back changed if the text were narrowed wrongly on the
  // way.
  proxy.SetValue(QStringLiteral("Größe"));
  EXPECT_EQ(proxy.GetValue(), QStringLiteral("Größe"));
}

}  // namespace
