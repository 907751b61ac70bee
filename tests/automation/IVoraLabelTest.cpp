// The label document's automation interface: its own members, and the label's after them.
#include "automation/IVoraLabel.h"

#include "automation/IVoraApp.h"
#include "core/ProgramMode.h"
#include "core/TSilentError.h"

#include "storage/voraDocument.h"

#include <QCoreApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Takes a reference because these tests keep the automation object on the stack, not behind an
// AutoObjectPtr.
AutoVariant CallVoraLabel(IVoraLabel& document, const char* name, AutoCallKind kind, AutoArgs args = {}) {
  return document.InvokeByName(QString::fromLatin1(name), kind, args);
}

TEST(IVoraLabel, ServesTheDocumentAndItsLabel) {
  voraDocument document;
  IVoraLabel automation(document);
  CallVoraLabel(automation, "LabelFileName", AutoCallKind::PropertyPut, {AutoVariant(QStringLiteral("/tmp/a.lbl"))});
  // Reads back with a lower-case name what was put under the mixed-case one.
  EXPECT_EQ(CallVoraLabel(automation, "labelfilename", AutoCallKind::PropertyGet).ToString(), QStringLiteral("/tmp/a.lbl"));
  // Sent as longs: a macro line that ends a job, a pocket export that does nothing.
  EXPECT_EQ(CallVoraLabel(automation, "ExecuteMacro", AutoCallKind::Method, {AutoVariant(QStringLiteral("RETURN"))}),
            AutoVariant(qint32(0)));
  EXPECT_EQ(CallVoraLabel(automation, "ExportToPocket", AutoCallKind::Method, {AutoVariant(QStringLiteral("/tmp"))}),
            AutoVariant(qint32(0)));
  // Without the application's print client a session cannot start.
  EXPECT_EQ(CallVoraLabel(automation, "SessionStart", AutoCallKind::Method), AutoVariant(false));
  // The preview as a file of the pixels asked for.
  QTemporaryDir folder;
  // The folder is deleted with its content when the test ends, so the image has to be read back
  // before that.
  const QString preview = folder.filePath(QStringLiteral("preview.bmp"));
  // 10 is the last id of the document's own members; the label's first member therefore gets 1 +
  // 10 = 11.
  EXPECT_EQ(automation.GetIDOfName(QStringLiteral("GetLabelPreview")), std::optional<int>(10));
  EXPECT_EQ(CallVoraLabel(automation, "GetLabelPreview", AutoCallKind::Method,
                          {AutoVariant(preview), AutoVariant(qint32(64)), AutoVariant(qint32(32))}),
            AutoVariant(true));
  // Loading the file shows that it is a readable image, not merely that the call answered true.
  EXPECT_EQ(QImage(preview).size(), QSize(64, 32));
  // The label's members follow the document's, their ids raised by 10.
  EXPECT_EQ(automation.GetIDOfName(QStringLiteral("Objects")), std::optional<int>(11));
  EXPECT_EQ(automation.GetIDOfName(QStringLiteral("Variables")), std::optional<int>(12));
  // The last row of the label's table, 75 + 10 = 85, shows that the shift holds to its end.
  EXPECT_EQ(automation.GetIDOfName(QStringLiteral("SavedPrinterName")), std::optional<int>(85));
  EXPECT_TRUE(CallVoraLabel(automation, "Variables", AutoCallKind::PropertyGet).ToObject());
}

TEST(IVoraApp, TellsTheLastSilentError) {
  voraDocument document;
  IVoraLabel automation(document);
  const AutoObjectPtr application = CallVoraLabel(automation, "Application", AutoCallKind::PropertyGet).ToObject();
  ASSERT_TRUE(application);
  // Compares the pointers: the document hands out the one served application object, not a new
  // one.
  EXPECT_EQ(application, IVoraApp::Served());
  AutoArgs none;
  // Sets the shared error directly. The number must come out through ErrorID and Internal12, the
  // third field through Internal5.
  SilentError = TSilentError{1275, QStringLiteral("Refused"), QStringLiteral("Refused while a session runs")};
  EXPECT_EQ(application->InvokeByName(QStringLiteral("ErrorID"), AutoCallKind::PropertyGet, none), AutoVariant(qint32(1275)));
  EXPECT_EQ(application->InvokeByName(QStringLiteral("Internal12"), AutoCallKind::PropertyGet, none), AutoVariant(qint32(1275)));
  EXPECT_EQ(application->InvokeByName(QStringLiteral("Internal5"), AutoCallKind::PropertyGet, none),
            AutoVariant(QStringLiteral("Refused while a session runs")));
  // Without an error the detailed text is empty, whatever is still stored.
  SilentError.nErrorID = 0;
  EXPECT_EQ(application->InvokeByName(QStringLiteral("DetailedMessage"), AutoCallKind::PropertyGet, none),
            AutoVariant(QString()));
  EXPECT_EQ(application->GetIDOfName(QStringLiteral("Internal15")), std::optional<int>(18));
  // Leaves no stored error behind for the tests that follow.
  SilentError = TSilentError();
}

TEST(IVoraLabel, AnswersOutsideClientsFromItsTables) {
  voraDocument document;
  IVoraLabel automation(document);
  // Both kinds are sent together, so Dispatch has to pick the one that the member has; Variables,
  // for instance, is a property.
  const unsigned methodGet = kAutoInvokeMethod | kAutoInvokeGet;
  AutoCall none;
  // The label's members follow the document's, also for names and arguments of outside clients.
  EXPECT_EQ(automation.GetIDsOfNames({QStringLiteral("VARIABLES")}), std::vector<int>{12});
  EXPECT_TRUE(automation.Dispatch(12, methodGet, none).ToObject());
  // The first name is looked up as a member, the others as its arguments, answered by position
  // whatever order they are asked in: FileName 0, Width 1, Height 2.
  EXPECT_EQ(automation.GetIDsOfNames({QStringLiteral("GetLabelPreview"), QStringLiteral("height"), QStringLiteral("FileName")}),
            (std::vector<int>{10, 2, 0}));
  const AutoTypeInfo info = automation.GetTypeInfo();
  EXPECT_EQ(info.name, QStringLiteral("IVoraLabel"));
  const auto variables = std::find_if(info.members.begin(), info.members.end(),
                                      [](const AutoMemberInfo& member) { return member.id == 12; });
  // Has to stop the test here, since the next line dereferences the iterator.
  ASSERT_NE(variables, info.members.end());
  EXPECT_EQ(variables->name, QStringLiteral("Variables"));

  const std::shared_ptr<IVoraApp> application = IVoraApp::Served();
  for (const char* name : {"errorid", "ERRORID", "ErrorId"})
    EXPECT_EQ(application->GetIDsOfNames({QString::fromLatin1(name)}), std::vector<int>{19}) << name;
  // The value of a put travels in the second list under the reserved id kAutoPutValueId; the first
  // list stays empty.
  AutoCall put{{}, {{kAutoPutValueId, AutoVariant(qint32(1))}}};
  // Caught by hand because the error's code is checked, not only that something was thrown.
  try {
    application->Dispatch(19, kAutoInvokePut, put);
    ADD_FAILURE() << "ErrorID was put";
  } catch (const AutoError& e) {
    EXPECT_EQ(e.Code(), AutoErrorCode::MemberNotFound);
  }
  const AutoTypeInfo app = application->GetTypeInfo();
  EXPECT_EQ(app.doc, QStringLiteral("VORA Label Application Object"));
  // Taken by position: Quit has to stay the second entry of the application's table.
  EXPECT_EQ(app.members[1].doc, QStringLiteral("Quit application"));
}

TEST(IVoraLabel, AnswersEmptyOnceTheDocumentIsGone) {
  // Held by a pointer so that the document can go while the automation object lives on.
  auto document = std::make_unique<voraDocument>();
  IVoraLabel automation(*document);
  document.reset();
  const unsigned methodGet = kAutoInvokeMethod | kAutoInvokeGet;
  // 1 and 3 are the document's own ids, 12 is passed on to the label; both ways must notice that
  // the document is gone.
  for (const int id : {1, 3, 12}) {
    AutoCall none;
    EXPECT_TRUE(automation.Dispatch(id, methodGet, none).IsEmpty()) << id;
  }
  AutoArgs quantity{AutoVariant(QStringLiteral("1"))};
  EXPECT_TRUE(automation.Invoke(4, AutoCallKind::Method, quantity).IsEmpty());
}

TEST(IVoraApp, QuitEndsOnlyAProgramAClientStarted) {
  // The loop ends with 0 when Quit ended it (the application asks its windows first), else with 7
  // from the timer that comes a second later.
  for (const bool startedByClient : {false, true}) {
    bRealAutomation = startedByClient;
    QTimer fallback;
    fallback.setSingleShot(true);
    QObject::connect(&fallback, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    // Runs once exec() has started its loop; an exit asked for before that would have no effect.
    QTimer::singleShot(0, [&fallback] {
      AutoCall none;
      // Id 2 is Quit.
      IVoraApp::Served()->Dispatch(2, kAutoInvokeMethod, none);
      // Started only after Quit has returned. If Quit ended the loop, the timer goes out of scope
      // with this pass and cannot end the next one.
      fallback.start(1000);
    });
    EXPECT_EQ(QCoreApplication::exec(), startedByClient ? 0 : 7) << startedByClient;
  }
  // The flag is global, so it goes back to false for later tests.
  bRealAutomation = false;
}

} // namespace
