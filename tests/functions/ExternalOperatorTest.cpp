// Plug-in functions evaluated and asked by a real provider library loaded from a plug-in folder.

#include "functions/TExternalOperator.h"

#include "core/ResourceModule.h"
#include "core/TExtVoraError.h"
#include "core/TRegProfile.h"
#include "functions/TExternalOpProvider.h"
#include "outside/common/TIO.h"
#include "platform/AutoRegistry.h"
#include "platform/Registry.h"
#include "support/FunctionSectionForms.h"
#include "text/TText.h"

#include "FunctionTestLabel.h"
#include "QueuedErrors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

// Gives each test a label with one input and one output, an empty plug-in folder and its own
// registry folders. The provider slots, plug-in folder, error queue and registry flags are
// process-wide, so SetUp prepares what the tests need and TearDown puts it back. An operator finds
// its provider by name among the slots, so a test may fill a slot before or after it creates the
// operator.
class ExternalOperator : public FunctionTestLabel {
protected:
  void SetUp() override {
    qputenv("TANDREL_MACHINE_CONFIG_DIR", home_.filePath("machine").toLocal8Bit());
    qputenv("TANDREL_USER_CONFIG_DIR", home_.filePath("user").toLocal8Bit());
    // The machine-wide key may be written and its sections created, as for an administrator.
    bWriteToHKLM = true;
    crOk = 0;
    AutoRegistry::Instance().SetPluginFolder(plugins_.path());
    // Errors queued by an earlier test would otherwise be counted by QueuedErrorIDs.
    ExtVoraError.Done();
  }
  void TearDown() override {
    // Emptying the slots releases the providers, so the next test finds none listed until it fills
    // a slot itself.
    for (auto& slot : ExtOpProviders)
      slot.reset();
    AutoRegistry::Instance().SetPluginFolder(QString());
    bWriteToHKLM = false;
    crOk = 1;
    ExtVoraError.Done();
  }

  // The provider library in the plug-in folder under the ProgID's name.
  QString install(const QString& progId) {
    // The registry looks a plug-in up by file name: the ProgID followed by ".so".
    const QString path = plugins_.filePath(progId + ".so");
    EXPECT_TRUE(QFile::copy(QStringLiteral(TANDREL_TEST_PROVIDER_PATH), path));
    // The mode is set explicitly because a library that the group may write is refused, whatever
    // mode the copied file had.
    chmod(QFile::encodeName(path).constData(), 0755);
    return path;
  }
  // Provider slot 1 as the preferences leave it: facts from the cache, not yet bound.
  TExternalOpProvider& listProvider(int version) {
    // The version is part of the ProgID, so version 9 loads a copy named Tandrel.Provider9.so and
    // different versions can lie side by side in the folder.
    const QString progId = QStringLiteral("Tandrel.Provider%1").arg(version);
    install(progId);
    auto& slot = ExtOpProviders[0];
    slot = std::make_unique<TExternalOpProvider>();
    slot->ProviderNumber = 1;
    slot->ClassName = progId;
    slot->InternalName = QStringLiteral("TESTPROVIDER");
    slot->InterfaceVersion = version;
    return *slot;
  }
  TExternalOperator* function(const char* definition, bool contentsProvider = false) {
    auto* op = link(new TExternalOperator(&label, nextID()), {input}, {output});
    op->Name = "Plug";
    // Lower case here against TESTPROVIDER in the slot: the lookup has to ignore case.
    op->ProviderName = "testprovider";
    op->Definition = definition;
    op->bContentsProvider = contentsProvider;
    return op;
  }
  // Puts a text element on the label that shows the variable. Providers are asked about such an
  // element, and errors of a contents provider name it.
  TText* showing(TVar* var, const char* name) {
    auto* text = new TText(&label, label.IncObjectCount());
    text->Name = name;
    label.AttachObject(text);
    EXPECT_EQ(text->SetVariable(var->ID), 0);
    return text;
  }

  QTemporaryDir home_;
  QTemporaryDir plugins_;
  // These run after the base class is constructed and before SetUp, so the label exists but no
  // provider is listed yet.
  TVar* input = addValue("In", "abc");
  TVar* output = addOutput("Out", 20);
};

TEST_F(ExternalOperator, ProviderComputesTheOutputs) {
  TExternalOpProvider& provider = listProvider(9);
  TExternalOperator* op = function("Ünï");
  EXPECT_EQ(op->F(), 0);
  // The test provider answers with the definition, a colon and the input value, so both have to
  // reach it intact.
  EXPECT_EQ(output->CurrentValue.GetWide(), QStringLiteral("Ünï:abc"));
  EXPECT_TRUE(output->bChanged);
  EXPECT_EQ(provider.InterfaceVersion, 6) << "a provider of version 9 is used as 6";
  // The slot was filled by hand and nothing was cached, so this entry can only come from the bind
  // during F(). The 1 at the end of the key is ProviderNumber.
  EXPECT_EQ(TRegProfile("Special").GetInt("ExtProviderIsCP1", 0), 1) << "the first use refreshes the cache";
}

TEST_F(ExternalOperator, ProviderErrorStopsWithTheDetailOfTheFunctionOrElement) {
  listProvider(6);
  // This definition makes the test provider report an error.
  TExternalOperator* op = function("fail");
  EXPECT_EQ(op->F(), TExternalOperator::kProviderFailed);
  EXPECT_EQ(QueuedErrorIDs(), std::vector<int>{TExternalOperator::kFunctionDetail});
  EXPECT_EQ(QueuedErrorText(0), "FuncName=Plug\r\nFuncProviderName=testprovider\r\n");
  TVoraContents message, caption;
  ExtVoraError.GetMessageA(0, message, caption);
  EXPECT_EQ(message.GetWide(), QStringLiteral("failed with code 7"));
  EXPECT_TRUE(output->bChanged) << "marked changed also after an error";

  // Clears the first error, so that the queue holds only the one from the second run.
  ExtVoraError.Done();
  // The same failure is now reported for the element showing the output and not for the function,
  // so an element has to be attached before F() runs.
  op->bContentsProvider = true;
  showing(output, "Box");
  EXPECT_EQ(op->F(), TExternalOperator::kProviderFailed);
  EXPECT_EQ(QueuedErrorIDs(), std::vector<int>{TExternalOperator::kElementDetail});
  EXPECT_EQ(QueuedErrorText(0), "ElementName=Box\r\n");
}

// The list and fixed-data questions go through the plain members before version 6 and the Ex
// members from it; version 2 is not asked at all.
struct VersionCase {
  const char* name;
  int version;
  const char* list;
  const char* fixed;
  // -1 is the order given when the provider is not asked.
  int order;
};

class ExternalOperatorVersions : public ExternalOperator, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(ExternalOperatorVersions, ListsAndFixedDataFollowTheVersion) {
  const VersionCase& c = GetParam();
  listProvider(c.version);
  TExternalOperator* op = function("x", true);
  TVar* fixedVar = addOutput("Fixed1");
  TText* text = showing(fixedVar, "Element");
  // Starting from "old" shows that the list is emptied even when version 2 is not asked: its
  // expected text is "" and not "old".
  std::string list = "old";
  EXPECT_EQ(op->GetListOfValues(&label, text, fixedVar, &list), c.version >= 3);
  EXPECT_EQ(list, c.list);
  TVoraContents fixed("old");
  EXPECT_EQ(op->GetFixedData(&label, text, fixedVar, &fixed), c.version >= 3 ? 1 : 0);
  EXPECT_EQ(fixed.GetNarrow(), c.fixed);
  EXPECT_EQ(op->GetOrder(), c.order);
  long answer = 0;
  EXPECT_EQ(op->IsDefaultCPForElement(&label, text, fixedVar, &answer), c.version >= 3);
  EXPECT_EQ(answer, c.version >= 3 ? 3 : 0) << "the answer comes back by reference";
  EXPECT_EQ(op->ShowAdditionalPropertyPage(&label, text, fixedVar, 4), c.version >= 3 ? 5 : 0);
  // The last argument is true, so the false result is not just that argument handed back.
  EXPECT_FALSE(op->IsElementCurrentlyFixed(&label, text, output, true)) << "the provider names Fixed* fixed";
}

// Versions 2 and 3 lie on either side of the first version that is asked. Version 9 is used as 6
// and so takes the Ex members.
INSTANTIATE_TEST_SUITE_P(Versions, ExternalOperatorVersions,
                         ::testing::Values(VersionCase{"two", 2, "", "", -1},
                                           VersionCase{"three", 3, "plain A\r\nplain B", "plain fixed", 5},
                                           VersionCase{"nine", 9, "ex A\r\nex B", "ex fixed", 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExternalOperator, SetFixedDataHandsTheTextOverByVersion) {
  // Each pass replaces slot 0 with a new provider. QFile::copy does not overwrite, but the ProgIDs
  // differ, so the second install succeeds.
  for (int version : {3, 6}) {
    listProvider(version);
    TExternalOperator* op = function("x", true);
    TVar* fixedVar = addOutput("Fixed2");
    TText* text = showing(fixedVar, "Element");
    TVoraContents data(QStringLiteral("new"));
    EXPECT_EQ(op->SetFixedData(&label, text, fixedVar, &data), 1);
    TVoraContents back;
    op->GetFixedData(&label, text, fixedVar, &back);
    // The prefix tells which member answered, and "new" shows that the provider kept the text from
    // SetFixedData: version 3 gives "plain new", version 6 "ex new".
    EXPECT_EQ(back.GetNarrow(), version == 3 ? "plain new" : "ex new") << version;
  }
}

TEST_F(ExternalOperator, MissingOrUnboundProviderChangesNothing) {
  output->CurrentValue = TVoraContents("kept");
  TExternalOperator* op = function("x");
  // Having no provider is not an error: F() returns 0, keeps the old value and still marks the
  // output as changed.
  EXPECT_EQ(op->F(), 0) << "no provider of that name";
  EXPECT_EQ(output->CurrentValue.GetNarrow(), "kept");
  EXPECT_TRUE(output->bChanged);

  // Listed, but its library is not in the plug-in folder: the bind fails once and is not retried.
  auto& slot = ExtOpProviders[0];
  // Filled by hand because listProvider() would also install the library, and this bind has to
  // fail.
  slot = std::make_unique<TExternalOpProvider>();
  slot->ClassName = QStringLiteral("Tandrel.Provider6");
  slot->InternalName = QStringLiteral("TESTPROVIDER");
  slot->InterfaceVersion = 6;
  EXPECT_EQ(op->F(), 0);
  EXPECT_EQ(output->CurrentValue.GetNarrow(), "kept");
  EXPECT_TRUE(slot->bBindTried);
  // The library is there from now on, so a second attempt would succeed. The empty answers below
  // show that bBindTried prevents one.
  install(QStringLiteral("Tandrel.Provider6"));
  std::string list = "old";
  EXPECT_FALSE(op->GetListOfValues(&label, nullptr, output, &list));
  EXPECT_EQ(list, "");
  EXPECT_EQ(op->GetOrder(), -1);
  EXPECT_FALSE(op->HasListOfValues(&label, nullptr, output));
}

TEST_F(ExternalOperator, PluginsLoadOnlyFromATrustedPluginFolder) {
  TExternalOpProvider& provider = listProvider(6);
  const QString library = plugins_.filePath("Tandrel.Provider6.so");
  // Applies the change and then binds through a new proxy, so an earlier success cannot count. A
  // refusal may arrive as an AutoError, which is swallowed because IsBound() already gives the
  // answer.
  const auto bindsAfter = [&](const std::function<void()>& change) {
    change();
    TIVCPLib4Proxy proxy;
    try {
      proxy.BindProvider(provider.ClassName);
    } catch (const AutoError&) {
    }
    return proxy.IsBound();
  };
  // The unchanged set-up has to load first, or the refusals below would prove nothing.
  EXPECT_TRUE(bindsAfter([] {}));
  EXPECT_FALSE(bindsAfter([&] { chmod(QFile::encodeName(library).constData(), 0775); })) << "group-writable library";
  EXPECT_FALSE(bindsAfter([&] {
    // The library gets its accepted mode back before the folder is opened up, so each refusal has
    // a single cause.
    chmod(QFile::encodeName(library).constData(), 0755);
    chmod(QFile::encodeName(plugins_.path()).constData(), 0777);
  })) << "folder others can write";
  chmod(QFile::encodeName(plugins_.path()).constData(), 0700);
  QTemporaryDir elsewhere;
  ASSERT_TRUE(QFile::copy(library, elsewhere.filePath("Tandrel.Provider6.so")));
  // QFile::link does not replace an existing file, so the real library has to go before the link
  // can take its name.
  QFile::remove(library);
  EXPECT_FALSE(bindsAfter([&] {
    QFile::link(elsewhere.filePath("Tandrel.Provider6.so"), library);
  })) << "a link to a library outside the folder";
  // Names with a path separator or a leading dot throw from CreatePlugin itself.
  for (const char* name : {"../Tandrel.Provider6", "/tmp/Tandrel.Provider6", ".hidden", "a/b"})
    EXPECT_THROW(AutoRegistry::Instance().CreatePlugin(QString::fromLatin1(name)), AutoError) << name;
}

// The folders above the plug-in folder: a plug-in folder in a folder that others may change could
// be swapped for another; a sticky folder keeps others from touching a folder of ours in it.
struct ParentCase {
  const char* name;
  // The modes are listed from the outside in: the temporary folder first, then the folder that
  // directly holds the plug-in folder.
  mode_t grandparent, parent;
  bool loads;
};

class PluginFolderParents : public ExternalOperator, public ::testing::WithParamInterface<ParentCase> {};

TEST_P(PluginFolderParents, LoadOnlyWhenNoOtherUserMayChangeThem) {
  const ParentCase& c = GetParam();
  QTemporaryDir grandparent;
  const QString parent = grandparent.filePath("parent");
  const QString folder = parent + "/plugins";
  ASSERT_TRUE(QDir().mkpath(folder));
  ASSERT_TRUE(QFile::copy(QStringLiteral(TANDREL_TEST_PROVIDER_PATH), folder + "/Tandrel.Provider6.so"));
  chmod(QFile::encodeName(folder + "/Tandrel.Provider6.so").constData(), 0755);
  // The library and its folder have an accepted mode in every case, so only the two folders above
  // decide the result.
  chmod(QFile::encodeName(folder).constData(), 0755);
  chmod(QFile::encodeName(parent).constData(), c.parent);
  chmod(QFile::encodeName(grandparent.path()).constData(), c.grandparent);
  // Replaces the folder chosen in SetUp; TearDown clears it again.
  AutoRegistry::Instance().SetPluginFolder(folder);
  TIVCPLib4Proxy proxy;
  try {
    proxy.BindProvider(QStringLiteral("Tandrel.Provider6"));
  } catch (const AutoError&) {
  }
  EXPECT_EQ(proxy.IsBound(), c.loads);
  // Puts the private mode back before QTemporaryDir removes the tree.
  chmod(QFile::encodeName(grandparent.path()).constData(), 0700);
}

// Each refused case opens only one of the two folders, so a failure points to the level that was
// not checked. The sticky case has the same write bits as the refused 0777 and differs only in the
// leading 1.
INSTANTIATE_TEST_SUITE_P(Modes, PluginFolderParents,
                         ::testing::Values(ParentCase{"PrivateParents", 0700, 0755, true},
                                           ParentCase{"ParentOthersMayWrite", 0700, 0777, false},
                                           ParentCase{"ParentGroupMayWrite", 0700, 0775, false},
                                           ParentCase{"GrandparentOthersMayWrite", 0777, 0755, false},
                                           ParentCase{"StickyParentOverOurFolder", 0700, 01777, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExternalOperator, CopyMakesOwnOutputsAndIsNoContentsProvider) {
  TExternalOperator* source = function("def", true);
  TExternalOperator copy(&label, nextID());
  // Assignment takes the definition and the provider name but drops the contents provider flag,
  // although the source has it set.
  copy = *source;
  EXPECT_FALSE(copy.bContentsProvider);
  EXPECT_EQ(copy.Definition, "def");
  EXPECT_EQ(copy.ProviderName, "testprovider");
  ASSERT_EQ(copy.OutputVars.GetItemsInContainer(), 1);
  // The copy must not write into the source's output, so it gets a new variable with its own name.
  // The length of 20 is carried over, and the variable is registered with the label.
  TVar* made = copy.OutputVars[0];
  EXPECT_NE(made, output);
  EXPECT_NE(made->LongName, output->LongName);
  EXPECT_EQ(made->Length, 20);
  EXPECT_EQ(made->InputType, InputFunctionOutput);
  EXPECT_TRUE(label.GetVariables().FindByID(made->ID));
}

TEST_F(ExternalOperator, PasteTakesTheFixedDataOfTheElements) {
  listProvider(6);
  TVar* fixedVar = addOutput("Fixed3");
  TExternalOperator* op = link(new TExternalOperator(&label, nextID()), {}, {fixedVar});
  op->ProviderName = "TESTPROVIDER";
  showing(fixedVar, "Element");
  // The two calls belong together: PrepareForPaste comes first, and after AfterPaste bPasting has
  // to be false again.
  op->PrepareForPaste();
  op->AfterPaste();
  // The provider's text goes into the current value and the last set value alike; the Ex member
  // supplies it because the version is 6.
  EXPECT_EQ(fixedVar->CurrentValue.GetNarrow(), "ex fixed");
  EXPECT_EQ(fixedVar->LastSetValue.GetNarrow(), "ex fixed");
  EXPECT_FALSE(op->bPasting);
}

TEST_F(ExternalOperator, CreatedByTheListWithTheLowestFreeID) {
  // IDs 1 and 3 are taken, so the new function fills the gap with 2 and does not continue with 4.
  // Its default name carries the same number.
  link(new TExternalOperator(&label, 1), {});
  link(new TExternalOperator(&label, 3), {});
  TOperator* made = label.GetOperators().CreateExternalFunction();
  EXPECT_EQ(made->ID, 2);
  EXPECT_EQ(made->Kind, OperatorExternal);
  EXPECT_EQ(made->Name, "ContentsProvider 2");
  EXPECT_FALSE(made->IsSetAtStart());
  // No slot is filled in this test, so the lookup by name gives -1.
  EXPECT_EQ(GetExtProviderInx("x"), -1);
}

TEST_F(ExternalOperator, StatusTextNamesTheRegisteredProvider) {
  // The phrase checked below comes from the language module, so it has to be loaded first.
  ASSERT_TRUE(LoadResourceModule(QStringLiteral("LANGMOD32.DLL")));
  function("x");
  TText* text = showing(output, "Box");
  EXPECT_TRUE(text->GetInfoString().contains(QStringLiteral(" (Box)"))) << "not registered";
  // The same element gives another text once the slot is filled, so the provider is looked up at
  // each call and not remembered by the element.
  listProvider(6).CPName = QStringLiteral("Test lists");
  EXPECT_TRUE(text->GetInfoString().contains(QStringLiteral("Contents from Test lists"))) << text->GetInfoString().toStdString();
  // A contents variable is described by its provider.
  output->InputType = InputRichText;
  output->Description = "own";
  EXPECT_EQ(output->Get_Description(), "Test lists");
}

// The XML form keeps no plug-in functions.
TEST_F(ExternalOperator, RecordComesBackInTheBinaryAndTextForms) {
  TExternalOperator* op = function("Grüße", true);
  // Greek and Chinese together fit no single Western code page, so the definition survives only if
  // it is stored as Unicode.
  op->Set_Definition(QStringLiteral("Ωμέγα 中文"));
  for (recordforms::Form form : {recordforms::Form::Binary, recordforms::Form::Text}) {
    // Loading into a fresh label means that whatever is found afterwards came from the record.
    TLabel loaded;
    ASSERT_EQ(RoundTripFunctions(form, label, loaded), 0);
    ASSERT_EQ(loaded.GetOperators().GetItemsInContainer(), 1);
    auto* back = dynamic_cast<TExternalOperator*>(*loaded.GetOperators().begin());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Get_Definition(), QStringLiteral("Ωμέγα 中文"));
    EXPECT_EQ(back->ProviderName, "testprovider");
    EXPECT_TRUE(back->bContentsProvider);
    // The output is reached through the loaded operator, so its link to the variable was restored
    // as well as its own fields.
    EXPECT_EQ(back->OutputVars[0]->LongName, "Out");
  }
}

}  // namespace
