// A label's automation interface as a client drives it: the installed printers, the collections,
// the printer binding during a session, the dependent files, previews, object visibility, the
// local automation mode, the GS1-128 data variable, the shared DEVMODE over the session bus and
// the label settings, on a virtual label printer.
#include "automation/IVoraLabel.h"
#include "core/TSilentError.h"
#include "functions/TEan128Operator.h"
#include "objects/TGraphics.h"
#include "objects/TRectangle.h"
#include "platform/AutoBusServer.h"
#include "platform/SharedMemory.h"
#include "platform/TStorageDocument.h"
#include "printer/InstalledPrinters.h"
#include "printing/voraClient.h"
#include "storage/voraAppServices.h"
#include "storage/voraDocument.h"
#include "support/AutomationCalls.h"
#include "support/LabelPrinter.h"
#include "support/NamedPrinters.h"
#include "support/ObjectFixture.h"
#include "support/PrivateBus.h"
#include "text/TText.h"
#include "variables/TClockVar.h"
#include "variables/TFormat.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

#include <QDBusVariant>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <cstring>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using namespace automationcalls;

// The application as a label document sees it: a print client.
class PrintingApplication : public voraAppServices {
public:
  voraClient* GetPrintClient() override { return &client; }
  voraClient client;
};

// A label document on the virtual label printer, its label's interface, and a folder for files.
class ILabelMembers : public ::testing::Test, protected ErrorServerSandbox {
protected:
  // The steps build on each other: the services are installed before the document is made, the
  // printer is named before ChangePrinter binds it, and the interface is taken last, from a label
  // that is already bound.
  void SetUp() override {
    ASSERT_TRUE(LoadResourceModule(QStringLiteral("LANGMOD32.DLL")));
    Spooler::clearSources();
    printer = std::make_unique<LabelPrinter>();
    InstallAppServices(&application);
    document = std::make_unique<voraDocument>();
    label().GetPrinter().SetVoraPrinter(QStringLiteral("Tandrel Thermal 203"));
    label().ChangePrinter(false, false, true);
    automation = label().GetUnknown();
  }
  // Takes down in the reverse order of SetUp: the interface goes before the document whose label
  // it speaks for, and the services pointer is cleared while the application object it points to
  // still exists.
  void TearDown() override {
    automation.reset();
    document.reset();
    InstallAppServices(nullptr);
    printer.reset();
    FreeResourceModule();
  }
  TLabel& label() { return *document->GetLabel(); }
  QString path(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }
  // Attaches a fixed picture to the label and hands it back for further changes. The name is built
  // from the ID, so several pictures of one file still have different names; an empty file name
  // gives a picture without a file.
  TGraphics* addPicture(const QByteArray& file, int page = 1) {
    auto* picture = new TGraphics(&label(), label().IncObjectCount());
    picture->FileName = TVoraContents(file);
    picture->Rect = TLRect(0, 0, 3000, 2000);
    picture->Name = "Picture" + QByteArray::number(picture->ID);
    picture->PageNumber = page;
    label().AttachObject(picture);
    return picture;
  }

  // Members are destroyed from the last to the first, so the application, which the installed
  // services pointer refers to, outlives the document and the printer.
  PrintingApplication application;
  std::unique_ptr<LabelPrinter> printer;
  std::unique_ptr<voraDocument> document;
  AutoObjectPtr automation;
  QTemporaryDir folder;
};

TEST_F(ILabelMembers, PrintersListLeavesOutUnusablePrintersAndQuotesNames) {
  // Removes the fixture's own printer as well, so that the expected list holds nothing but the
  // three names added next.
  Spooler::clearSources();
  Spooler::addSource(std::make_shared<NamedPrinters>(
      QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma, Line 2")}));
  GetCXPrinterInfo();
  GetCXPrinterInfo(QStringLiteral("Beta"))->Status = TCXPrinterInfo::kUnusable;
  EXPECT_EQ(Call(automation, "GetPrintersList").ToString(), QStringLiteral("Alpha,\"Gamma, Line 2\""));
}

TEST_F(ILabelMembers, DatabasesIsANewListAtEveryCallAndGlobalVariablesNone) {
  AutoObjectPtr first = Get(automation, "Databases").ToObject();
  const AutoObjectPtr second = Get(automation, "Databases").ToObject();
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  // The weak pointer shows who owns the list: it expires as soon as the client lets go of its
  // reference, so nothing in the label keeps a list alive. The second list is not affected and
  // still answers its Count.
  const std::weak_ptr<AutoObject> released = first;
  first.reset();
  EXPECT_TRUE(released.expired());
  EXPECT_EQ(Get(second, "Count"), Long(0));
  EXPECT_TRUE(Get(automation, "GlobalVariables").IsEmpty());
}

TEST_F(ILabelMembers, PrinterStaysDuringASessionAndSynchronizedPrintingNeedsTheDriver) {
  Spooler::addSource(std::make_shared<NamedPrinters>(QStringList{QStringLiteral("Office Laser")}));
  ASSERT_TRUE(document->SessionStart());
  // Naming the printer that is already bound is no change, so it passes without a report even
  // while the session runs. Only the other printer is refused, with 1663, and the old binding
  // stays.
  Put(automation, "PrinterName", Text("Tandrel Thermal 203"));
  EXPECT_TRUE(reports.empty());
  Put(automation, "PrinterName", Text("Office Laser"));
  EXPECT_EQ(reportedIds(), std::vector<qint32>{1663});
  EXPECT_EQ(Get(automation, "PrinterName").ToString(), QStringLiteral("Tandrel Thermal 203"));
  ASSERT_TRUE(document->SessionEnd());

  // The shipped driver prints no label on its own: false is refused as well.
  label().SetSynchPrint(true);
  // The flag was just set on the label directly, past the interface. The put is refused with 1601,
  // which joins the earlier 1663 because the reports add up within a test, and the member still
  // reads false.
  Put(automation, "SynchronizedPrinting", AutoVariant(false));
  EXPECT_EQ(reportedIds(), (std::vector<qint32>{1663, 1601}));
  EXPECT_EQ(Get(automation, "SynchronizedPrinting"), AutoVariant(false));
}

// The port a client puts is the document's: its prints go there, and an empty put keeps it.
TEST_F(ILabelMembers, PrinterPortIsTheDocumentsAutomationPort) {
  EXPECT_EQ(Get(automation, "PrinterPort").ToString(), GetPrinterPort(QStringLiteral("Tandrel Thermal 203")));
  const QString file = path("port.prn");
  Put(automation, "PrinterPort", AutoVariant(file));
  Put(automation, "PrinterPort", Text(""));
  EXPECT_EQ(Get(automation, "PrinterPort").ToString(), file);
  EXPECT_EQ(document->GetAutoPort(), file);
  // The print is what proves the port: the file is not created by the test, so a size above zero
  // means the document sent its output there.
  ASSERT_TRUE(document->Print(QStringLiteral("1"))) << SilentError.nErrorID;
  EXPECT_GT(QFileInfo(file).size(), 0);
}

// A client that limits a date clock to a maximum already past gets the print refused with the
// limits' error, and the label and its document stay usable.
TEST_F(ILabelMembers, AClockPastTheMaximumAClientSetRefusesThePrint) {
  // The shipped formats, whose date format compares dates.
  TFormats kept;
  // The global formats are exchanged for an empty set before the shipped file is loaded. The guard
  // is made before the first assertion that can leave the test, so the former formats come back on
  // each way out and later tests find them unchanged.
  kept.swap(GlobFormats);
  const auto restore = qScopeGuard([&kept] { kept.swap(GlobFormats); });
  ASSERT_TRUE(LoadGlobFormats(QStringLiteral(TANDREL_SOURCE_DIR "/data/system/FORMATS.DEF")));
  label().UpdateFormats();
  auto* clock = new TClockVar(&label(), NewVarID(label().GetVariables(), 0));
  clock->InputType = InputComputerClock;
  clock->SetNames("Today");
  // The format is chosen before the pictures are taken, and the length of 10 fits a date written
  // like 01.01.2020.
  clock->Set_FormatID(TFormat::kDateFormat);
  clock->TakeNewPictures();
  clock->Length = 10;
  label().GetVariables().Add(clock);
  auto* text = new TText(&label(), label().IncObjectCount(), 500, 500);
  label().AttachObject(text);
  text->LinkVariable(clock);
  const AutoObjectPtr today = clock->GetUnknown();
  // The maximum and the flag that applies it are separate members. Clearing only the flag further
  // down is enough for the same print to succeed, although the past date is still set as the
  // maximum.
  Put(today, "MaxValue", Text("01.01.2020"));
  Put(today, "HasMaxValue", Long(1));
  ASSERT_TRUE(clock->HasMaxValue);
  EXPECT_FALSE(document->Print(QStringLiteral("1")));
  EXPECT_EQ(SilentError.nErrorID, VarOutOfLimits);
  Put(today, "HasMaxValue", Long(0));
  EXPECT_TRUE(document->Print(QStringLiteral("1"))) << SilentError.nErrorID;
}

// A port that names a folder is refused, and the client reads why, as a job file's run says it: at
// every try, not only the first.
TEST_F(ILabelMembers, APrintToAFolderPortTellsTheClientWhy) {
  Put(automation, "PrinterPort", AutoVariant(folder.path()));
  for (const char* attempt : {"first", "again"}) {
    // Cleared in each round, so that the second attempt has to record its own error and cannot
    // pass on the one left by the first.
    SilentError.nErrorID = 0;
    EXPECT_FALSE(document->Print(QStringLiteral("1"))) << attempt;
    EXPECT_NE(SilentError.nErrorID, 0) << attempt;
    EXPECT_TRUE(SilentError.DetailedMessage().contains(folder.path() + QStringLiteral(" is not a file a print may write.")))
        << attempt << ": " << SilentError.nErrorID << ": " << SilentError.DetailedMessage().toStdString();
  }
  EXPECT_TRUE(QFileInfo(folder.path()).isDir());
}

TEST_F(ILabelMembers, LabelStateAsClientsReadIt) {
  struct Revisions {
    std::vector<QByteArray> records;
    int id;
  };
  // The last record decides, by the number in its first field: 3 followed by 12 gives 12, and the
  // quoted comma in the text after it does no harm. No records at all, or a first field that is
  // not a number, give 0.
  for (const Revisions& r : {Revisions{{}, 0}, Revisions{{"3,old", "12,\"Changed, again\",x"}, 12},
                             Revisions{{"\"not a number\",x"}, 0}}) {
    label().GetSettings().RevisionHistory = r.records;
    EXPECT_EQ(Get(automation, "LastRevisionID"), Long(r.id)) << r.records.size();
  }
  // The member is a flag: 5 is taken as set and reads back as 1.
  Put(automation, "AspectRatio", Long(5));
  EXPECT_EQ(Get(automation, "AspectRatio"), Long(1));
  EXPECT_EQ(Call(automation, "GetCurrentState"), Long(0));
  EXPECT_EQ(Call(automation, "GetProdInfoFlags"), Long(0));
  Call(automation, "SetDirty", {AutoVariant(true)});
  EXPECT_TRUE(document->IsDirty());
  EXPECT_EQ(Get(automation, "IsLabelReadOnly"), Long(0));
  // Being read only comes from the mode the document is opened in, so the same label changes its
  // answer from 0 to 1 without any put.
  document->SetOpenMode(TStorageDocument::ofRead);
  EXPECT_EQ(Get(automation, "IsLabelReadOnly"), Long(1));
}

TEST_F(ILabelMembers, DependantFilesListFixedPictureFilesOnceAndTheFormFirst) {
  const QByteArray logo = path("logo.bmp").toUtf8();
  const QByteArray spaced = path("two words.bmp").toUtf8();
  // Six pictures are added but two files are expected. The logo is used twice and listed once,
  // while the picture on a memory card, the one without a file name and the one whose file comes
  // from a variable are left out.
  addPicture(logo);
  addPicture(logo);
  addPicture(spaced);
  addPicture(path("card.bmp").toUtf8())->bMemoryCard = true;
  addPicture(QByteArray());
  addPicture(path("fed.bmp").toUtf8())->SetVariable(label().GetVariables().Create("Fed")->ID);
  // Asked before a form file is set, type 1 gives an empty string, without even a comma.
  EXPECT_EQ(Call(automation, "GetDependantFilesList", {Long(1)}).ToString(), QString());
  label().GetSettings().FormFileName = "form.frm";
  // Each entry ends with a comma, the last one too, and a name with a space is put in quotes. A
  // client that splits the answer at the commas must expect an empty piece at the end.
  const QString pictures = QString::fromUtf8(logo) + ",\"" + QString::fromUtf8(spaced) + "\",";
  struct Case {
    int type;
    QString files;
  };
  // Type 1 asks for the form, 2 for the pictures, 3 finds nothing on this label, and 0 asks for
  // everything, with the form in front of the pictures.
  for (const Case& c : {Case{1, QStringLiteral("form.frm,")}, Case{2, pictures}, Case{3, QString()},
                        Case{0, QStringLiteral("form.frm,") + pictures}})
    EXPECT_EQ(Call(automation, "GetDependantFilesList", {Long(c.type)}).ToString(), c.files) << c.type;
}

TEST_F(ILabelMembers, PreviewShowsThePartAskedForWithinItsBounds) {
  TLabelSettings& settings = label().GetSettings();
  settings.nLabelParts = 2;
  auto* box = new TRectangle(&label(), label().IncObjectCount(), 0, 0, 4000, 3000, false, false, false);
  // The box is on page 2 only, so that ink in a preview tells which page was drawn.
  box->PageNumber = 2;
  label().AttachObject(box);
  box->Update();
  // The one size is passed as both width and height, so each preview is a square; the side counts
  // from 0 for the front.
  const auto preview = [this](const char* file, int width, int kind, int side) {
    return Call(automation, "GetLabelPreviewEx",
                {Text(file), Long(width), Long(width), Long(kind), Long(side), AutoVariant(false)});
  };
  // Each of these four requests has one value out of bounds: side 2 where only 0 and 1 exist, kind
  // 2, a picture one pixel larger than the limit, and a size of 0. They are answered with false
  // rather than an error.
  EXPECT_EQ(preview("side2.png", 100, 1, 2), AutoVariant(false));
  EXPECT_EQ(preview("header.png", 100, 2, 0), AutoVariant(false));
  EXPECT_EQ(preview("huge.png", TLabel::kMaxPreviewSide + 1, 1, 0), AutoVariant(false));
  EXPECT_EQ(preview("none.png", 0, 1, 0), AutoVariant(false));
  // The limit holds for the document's own preview as well, and for each direction by itself: the
  // width is one over it while the height is only 10.
  EXPECT_FALSE(document->GetLabelPreview(path("huge.png"), TLabel::kMaxPreviewSide + 1, 10));
  // The second page, with its box, as the back side of a two-page label; the first page has none.
  const QString front = path("front.png"), back = path("back.png");
  EXPECT_EQ(preview(front.toUtf8().constData(), 100, 1, 0), AutoVariant(true));
  EXPECT_EQ(preview(back.toUtf8().constData(), 100, 1, 1), AutoVariant(true));
  EXPECT_GT(LabelPrinter::InkIn(QImage(back), QRect(0, 0, 100, 100)),
            LabelPrinter::InkIn(QImage(front), QRect(0, 0, 100, 100)));
  // Drawing the back side needs another page for a moment. Afterwards the label must stand on its
  // first part and front side again, or whatever is drawn or edited next would land on the wrong
  // page.
  EXPECT_EQ(settings.CurrentPart, 1);
  EXPECT_EQ(settings.CurrentSide, 0);
}

TEST_F(ILabelMembers, PreviewReplacesALinkInsteadOfWritingThroughIt) {
  const QString target = path("elsewhere.txt"), link = path("link.png");
  QFile kept(target);
  ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
  // The target gets known contents before the link is made, so that a preview written through the
  // link would show as changed bytes at the end. The link itself must have become a plain file
  // holding the 50 x 50 picture.
  kept.write("kept");
  kept.close();
  ASSERT_TRUE(QFile::link(target, link));
  EXPECT_EQ(Call(automation, "GetLabelPreviewEx",
                 {AutoVariant(link), Long(50), Long(50), Long(1), Long(0), AutoVariant(true)}),
            AutoVariant(true));
  EXPECT_FALSE(QFileInfo(link).isSymLink());
  EXPECT_EQ(QImage(link).size(), QSize(50, 50));
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), QByteArray("kept"));
}

TEST_F(ILabelMembers, ObjectVisibilityByExactName) {
  TGraphics* picture = addPicture(QByteArray());
  picture->Name = "Logo";
  SilentError = {};
  // Names are compared with their case: logo does not find Logo, the answer is 0 and 1610 is
  // recorded.
  EXPECT_EQ(Call(automation, "SetObjectVisible", {Text("logo"), AutoVariant(false)}), Long(0));
  EXPECT_EQ(SilentError.nErrorID, 1610);
  EXPECT_EQ(Call(automation, "SetObjectVisible", {Text("Logo"), AutoVariant(false)}), Long(1));
  EXPECT_EQ(picture->Status, TObject::kStatusNotShowing);
  // An object that is unfit cannot be shown by a client: the answer is 0 with 1611. Both errors
  // are only recorded for the client to read, and the empty list of reports at the end confirms
  // that no message was raised.
  picture->Status = TObject::kStatusUnfit;
  EXPECT_EQ(Call(automation, "SetObjectVisible", {Text("Logo"), AutoVariant(true)}), Long(0));
  EXPECT_EQ(SilentError.nErrorID, 1611);
  EXPECT_TRUE(reports.empty());
}

// A variable a client gave a value while the mode was off is overloaded (kind 6); switching the
// mode on gives it back its own kind once.
TEST_F(ILabelMembers, LocalActiveXConvertsOverloadedVariablesWhenSwitchedOn) {
  TVar* var = label().GetVariables().CreatePrompted("Batch");
  // Kept before the client's value changes the kind, since this is what switching the mode on has
  // to bring back.
  const int ownKind = var->GetStoredInputType();
  const AutoObjectPtr value = var->GetUnknown();
  Call(value, "SetValue", {Text("7")});
  ASSERT_EQ(var->InputType, InputOverloaded);
  // Putting 0 while the mode is off is no switch, so the variable stays overloaded. The 5 that
  // follows counts as on, reads back as 1 and starts the conversion.
  Put(automation, "LocalActiveX", Long(0));
  EXPECT_EQ(var->InputType, InputOverloaded);
  Put(automation, "LocalActiveX", Long(5));
  EXPECT_EQ(Get(automation, "LocalActiveX"), Long(1));
  EXPECT_EQ(var->InputType, ownKind);
  // Set while the mode is on, the value is resolved at the start of the run, not overloaded.
  Call(value, "SetValue", {Text("8")});
  EXPECT_EQ(var->InputType, InputResolvedAtStart);
  // The mode is on already, so this put converts nothing. If it did, the value the client has just
  // set would lose its kind before the run starts.
  Put(automation, "LocalActiveX", Long(1));
  EXPECT_EQ(var->InputType, InputResolvedAtStart);
}

TEST_F(ILabelMembers, GS1FunctionAnswersItsDataVariable) {
  auto* gs1 = new TEan128Operator(&label(), 7, label().GetVariables());
  label().GetOperators().Add(gs1);
  // The function makes two output variables of its own, one for the data and one for the readable
  // text. The interface must answer with the ID of the first; 8 belongs to no function and gives
  // -1.
  ASSERT_TRUE(gs1->OutGen && gs1->OutHuman);
  EXPECT_EQ(Call(automation, "GetGenVariableForFunction", {Long(7)}), Long(gs1->OutGen->ID));
  EXPECT_NE(gs1->OutGen->ID, gs1->OutHuman->ID);
  EXPECT_EQ(Call(automation, "GetGenVariableForFunction", {Long(8)}), Long(-1));
}

TEST_F(ILabelMembers, EarlierPrintJobIsWhatTheClientSaid) {
  EXPECT_EQ(Get(automation, "OriginalPrintID").ToString(), QString());
  Put(automation, "OriginalPrintJobOwner", Text("someone"));
  Put(automation, "OriginalPrintID", Text("J-12"));
  EXPECT_EQ(Get(automation, "OriginalPrintJobOwner").ToString(), QStringLiteral("someone"));
  EXPECT_EQ(Get(automation, "OriginalPrintID").ToString(), QStringLiteral("J-12"));
  // The print job itself answers without identifiers.
  EXPECT_EQ(Call(automation, "PrintAndGetJobID", {Text("1"), Text("ignored")}).ToString(),
            QStringLiteral("Logging Disabled"));
  // Without services there is no print client, so the same call now fails and says so in its text.
  // TearDown clears the services again, which changes nothing.
  InstallAppServices(nullptr);
  EXPECT_EQ(Call(automation, "PrintAndGetJobID", {Text("1"), Text("")}).ToString(), QStringLiteral("Print Failed"));
}

TEST_F(ILabelMembers, NewLabelSettingsAndTheirUnitTexts) {
  const AutoObjectPtr settings = Get(automation, "LabelSettings").ToObject();
  ASSERT_TRUE(settings);
  struct Value {
    const char* member;
    int value;
  };
  for (const Value& v : {Value{"WebX", 1}, Value{"WebY", 1}, Value{"NumberOfBands", 1}, Value{"Overlap", 0},
                         Value{"IsMultiband", 0}, Value{"RadiusX", 200}, Value{"RadiusY", 200}, Value{"PrintPages", 0},
                         Value{"DefaultQuantity", 1}})
    EXPECT_EQ(Get(settings, v.member), Long(v.value)) << v.member;
  TLabelSettings& s = label().GetSettings();
  // Sizes are kept in hundredths of a millimetre, so 5000 reads as 50.0 mm, 5.00 cm or 1.969 inch.
  // The radius text is half of the stored value: RadiusX is 200, which is 2 mm, and reads as 1.0
  // mm or 0.039 inch.
  s.LabelSizeX = 5000;
  struct UnitText {
    int unit;
    const char* width;
    const char* radius;
  };
  for (const UnitText& u : {UnitText{TUnit::Mm, "50.0", "1.0"}, UnitText{TUnit::Inch, "1.969", "0.039"},
                            UnitText{TUnit::Cm, "5.00", "0.10"}}) {
    s.LabelDimensions = u.unit;
    // Has to follow each change of LabelDimensions and come before the texts are read, so that
    // they are written in the new unit with its decimals: one for millimetres, two for
    // centimetres, three for inches.
    s.SetUnits(&label());
    EXPECT_EQ(Get(settings, "ULabelSizeX").ToString().toStdString(), u.width) << u.unit;
    EXPECT_EQ(Get(settings, "URadiusX").ToString().toStdString(), u.radius) << u.unit;
  }
}

TEST_F(ILabelMembers, SetLabelSizeRefusesNegativeSizesAndRebindsAnAcceptedOne) {
  const AutoObjectPtr settings = Get(automation, "LabelSettings").ToObject();
  DevMode* mode = label().GetPrinter().GetSetup().GetDevMode();
  mode->setPaperSize(256);
  label().ChangePrinter(false, false, true);
  const int32_t width = label().GetSettings().LabelSizeX;
  // A copy and not a pointer, because the printer's own block is compared with it after the
  // refused call to show that not a single field was touched.
  const DevMode before = *label().GetPrinter().GetSetup().GetDevMode();
  const auto size = [&](int w, int h) {
    return Call(settings, "SetLabelSize", {Long(w), Long(h), Long(100), Long(100), Long(100), Long(100)});
  };
  EXPECT_EQ(size(-1, 3000), Long(0));
  EXPECT_EQ(label().GetSettings().LabelSizeX, width);
  EXPECT_EQ(*label().GetPrinter().GetSetup().GetDevMode(), before);
  EXPECT_EQ(size(6000, 3000), Long(1));
  EXPECT_EQ(Get(settings, "LabelSizeX"), Long(6000));
  // The page is wider than the label, and the DEVMODE counts in tenths of a millimetre: 6000
  // becomes 600, and a margin of 100 on the left and on the right adds 10 each, which makes 620.
  EXPECT_EQ(label().GetPrinter().GetSetup().GetDevMode()->paperWidth(), 620);
}

// The 203-dpi printer takes pages from 15 x 10 mm, smaller than any of its papers: a 50 x 30 mm label
// is made on it, and a size it cannot take is refused with an error that names the page.
TEST_F(ILabelMembers, SetLabelSizeTakesThePrintersSmallestPageAndNamesWhatItRefuses) {
  const AutoObjectPtr settings = Get(automation, "LabelSettings").ToObject();
  // The four margins are 0 here, so the page is exactly the label: a height of 3000 gives a paper
  // length of 300.
  const auto size = [&](int w, int h) {
    SilentError.nErrorID = 0;
    return Call(settings, "SetLabelSize", {Long(w), Long(h), Long(0), Long(0), Long(0), Long(0)});
  };
  EXPECT_EQ(size(5000, 3000), Long(1)) << SilentError.DetailedMessage().toStdString();
  EXPECT_EQ(SilentError.nErrorID, 0);
  EXPECT_EQ(Get(settings, "LabelSizeX"), Long(5000));
  EXPECT_EQ(label().GetPrinter().GetSetup().GetDevMode()->paperLength(), 300);
  struct Refused {
    const char* name;
    int width, height;
    const char* named;  // in the detailed message
  };
  // The negative size is named in the numbers the client sent, the others as a page in
  // millimetres. 1000 is 10.00 mm and falls short of the 15 mm the printer needs, and 2000000000
  // still fits a 32-bit long, so it reaches the check unchanged. After each refusal the label
  // keeps the width of 5000 accepted before.
  for (const Refused& r : {Refused{"negative", -5000, 3000, "-5000 x 3000"},
                           Refused{"below the smallest page", 1000, 3000, "10.00 x 30.00 mm"},
                           Refused{"huge", 2000000000, 2000000000, "20000000.00 x 20000000.00 mm"}}) {
    EXPECT_EQ(size(r.width, r.height), Long(0)) << r.name;
    EXPECT_EQ(SilentError.nErrorID, ModelInterface::kValueRefused) << r.name;
    EXPECT_TRUE(SilentError.DetailedMessage().contains(QLatin1String(r.named)))
        << r.name << ": " << SilentError.DetailedMessage().toStdString();
    EXPECT_EQ(Get(settings, "LabelSizeX"), Long(5000)) << r.name;
  }
  // Asked once more because the loop ended with the huge size, whose message has replaced this
  // one. The text also has to tell the client which smallest page would be taken.
  size(1000, 3000);
  EXPECT_TRUE(SilentError.DetailedMessage().contains(QLatin1String("the printer takes 15.00 x 10.00 mm")))
      << SilentError.DetailedMessage().toStdString();
}

// A client on the session bus shares the label's DEVMODE: it opens the block by its name, turns the
// page, and the label takes it back.
TEST_F(ILabelMembers, SharedDevModeOverTheBus) {
  PrivateBus bus;
  ASSERT_TRUE(bus.IsRunning()) << "dbus-daemon did not start";
  const QString service = QStringLiteral("com.quendal.DevModeTest");
  // Server and client have separate connections to a bus of their own, so the calls really travel
  // as messages and do not touch the user's session bus.
  AutoBusServer server(bus.Connect(QStringLiteral("server")), service);
  server.ServeFixed(QStringLiteral("/Label"), document->GetUnknown());
  QString why;
  ASSERT_TRUE(server.Start(&why)) << why.toStdString();
  const QDBusConnection client = bus.Connect(QStringLiteral("client"));
  // Sends InvokeByName without arguments and unwraps the answer from the variant in the reply. A
  // reply without arguments gives an invalid variant, which turns into an empty name or a size of
  // 0 and is stopped by the assertions below.
  const auto call = [&](const char* member, int flags) {
    QDBusMessage message = QDBusMessage::createMethodCall(service, QStringLiteral("/Label"),
                                                          QLatin1String(kAutoBusObjectInterface), QStringLiteral("InvokeByName"));
    message.setArguments({QLatin1String(member), flags, PrivateBus::Positional({})});
    return PrivateBus::Call(client, message).arguments().value(0).value<QDBusVariant>().variant();
  };
  const QString name = call("OpenDEVMODE", kAutoInvokeMethod).toString();
  const int size = call("DEVMODESize", kAutoInvokeGet).toInt();
  ASSERT_TRUE(name.startsWith(QStringLiteral("DEVMODE_")));
  ASSERT_GT(size, 0);
  {
    // The interface gives the bare name, while POSIX shared memory wants it with a leading slash.
    const int fd = ::shm_open(("/" + name.toUtf8()).constData(), O_RDWR, 0);
    ASSERT_GE(fd, 0);
    // The mapping stays valid after the descriptor is closed, so only the block itself has to be
    // released at the end.
    void* block = ::mmap(nullptr, static_cast<size_t>(size), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ::close(fd);
    ASSERT_NE(block, MAP_FAILED);
    // The block is copied out, changed and copied back with the same size. Orientation 2 is
    // landscape; the label learns of it through UpdateDEVMODE, not from the write itself.
    DevMode shared = *DevMode::fromBytes(QByteArray(static_cast<const char*>(block), size));
    shared.setOrientation(2);
    std::memcpy(block, shared.bytes().constData(), static_cast<size_t>(size));
    ::munmap(block, static_cast<size_t>(size));
  }
  EXPECT_EQ(call("UpdateDEVMODE", kAutoInvokeMethod), QVariant(true));
  EXPECT_EQ(label().GetPrinter().GetSetup().GetDevMode()->orientation(), 2);
  EXPECT_TRUE(label().IsLandscape());
  EXPECT_EQ(call("CloseDEVMODE", kAutoInvokeMethod), QVariant(true));
  // Closing also removes the name, so no block stays behind on the computer once the client is
  // done.
  EXPECT_FALSE(SharedMemory::Exists(name));
}

}  // namespace
