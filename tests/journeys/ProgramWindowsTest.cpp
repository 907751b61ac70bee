// The windows the program installs (InstallProgramWindows): in the assembled program no dialog
// interface of the model and of the outside libraries still answers as its base does, with Cancel
// and no window. Each row asks one interface once; a window must show (it is closed at once as by
// its Cancel).
#include "journeys/AssembledProgram.h"

#include "core/ErrorHandler.h"
#include "core/HelpUtilities.h"
#include "dialogs/TDBSelDialog.h"
#include "dialogs/TOpenWizard.h"
#include "dialogs/TZoomDialog.h"
#include "label/LabelDialogs.h"
#include "core/Globals.h"
#include "label/TLabelSettings.h"
#include "objects/TBarcode.h"
#include "objects/TRectangle.h"
#include "outside/barcode/TLabelBarServer.h"
#include "outside/checkdigit/TAlgo.h"
#include "outside/image/PictureDialogs.h"
#include "outside/open/FileDialogs.h"
#include "outside/servers/DatabaseDialogs.h"
#include "outside/vprint/TVoraBasePrinter.h"
#include "outside/vprint/VPrinterDialogs.h"
#include "platform/AutoRegistry.h"
#include "platform/DevMode.h"
#include "platform/MessageBox.h"
#include "printing/TProduction.h"
#include "printing/TSimulateStep.h"
#include "support/AutomationCalls.h"
#include "text/TText.h"

#include <QDialog>
#include <QTimer>

#include <array>
#include <functional>

namespace journeys {
namespace {

using namespace automationcalls;

// Every modal window shown while it lives, by class, each ended at once as by its Cancel.
class ShownWindows {
public:
  // The windows asked for are modal and run their own event loop, which blocks the test's code.
  // The timer fires inside that loop, so a window can be noted and ended while the call that
  // opened it has not yet returned. The object must therefore exist before the interface is asked.
  ShownWindows() {
    QObject::connect(&poll_, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal)
        return;
      // The class is noted before the window is ended. A window still modal at the next tick is
      // listed again, so the list tells whether a window showed, not how many did.
      classes << QLatin1String(modal->metaObject()->className());
      // The qualified call runs QDialog's own done, not an override in the dialog's class, so a
      // dialog that checks its input there cannot stay open. A modal window that is no QDialog is
      // closed in the ordinary way.
      if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->QDialog::done(QDialog::Rejected);
      else
        modal->close();
    });
    // The timer repeats every 5 ms, so a second window that opens after the first is ended as well
    // and cannot leave the test waiting.
    poll_.start(5);
  }
  // Empty as long as no modal window was seen, which is what the test takes as a failure.
  QStringList classes;

private:
  // The slot keeps a pointer to this object. The timer is destroyed with it, which ends the
  // polling, and as a QTimer cannot be copied the object cannot be either.
  QTimer poll_;
};

// What the interfaces are asked about: a new label of the virtual label printer with one object of
// each kind the wizards edit.
struct Subjects {
  // References to locals of the test, valid only while one row is asked.
  TLabel& label;
  TText& text;
  TBarcode& barcode;
  TRectangle& box;
  TRectangle& ellipse;
};

// One row of the table. The name becomes the end of a test's name, so it must be unique and hold
// only letters, digits and underscores. What the interface answers is dropped.
struct Interface {
  const char* name;
  std::function<void(Subjects&)> ask;
};

// Looked up at each call, when a row runs, and not when the table is built, which happens before
// the program is assembled.
LabelDialogs& dialogs() { return CurrentLabelDialogs(); }

const Interface kInterfaces[] = {
    {"MessageBox", [](Subjects&) { MessageBox(0, QStringLiteral("Go on?"), QStringLiteral("tandrel"), MB_OKCANCEL); }},
    {"ErrorReport", [](Subjects&) { ErrorHandler(voraDocManager::kUnableToOpen); }},
    // Every member of the label's dialogs.
    {"SelectPrinter",
     [](Subjects&) {
       QString device = QStringLiteral("Gone");
       dialogs().SelectPrinter(device, QStringLiteral("winspool"));
     }},
    {"GuideLineDialog",
     [](Subjects&) {
       TGuideLine line;
       dialogs().GuideLineDialog(0, line);
     }},
    {"TextWizard",
     [](Subjects& s) {
       bool fontChanged = false;
       dialogs().TextWizard(s.text, false, fontChanged);
     }},
    {"BarcodeWizard", [](Subjects& s) { dialogs().BarcodeWizard(s.barcode, false, false); }},
    {"RectWizard", [](Subjects& s) { dialogs().RectWizard(s.box, true); }},
    {"EllipseWizard", [](Subjects& s) { dialogs().EllipseWizard(s.ellipse, true); }},
    {"LabelWizard", [](Subjects& s) { dialogs().LabelWizard(s.label, false, false); }},
    {"ExportVariantDialog",
     [](Subjects&) {
       std::array<QByteArray, 8> names{QByteArray("Plain")};
       int chosen = 0;
       dialogs().ExportVariantDialog(0, names, 1, chosen);
     }},
    {"LabelOpenDialog",
     [](Subjects&) {
       QString path;
       dialogs().LabelOpenDialog(QStringLiteral("Labels|*.lbl|"), QString(), path);
     }},
    {"PropertiesDialog",
     [](Subjects& s) {
       const LabelDialogs::PropertiesPage pages[] = {{0, "IDSEC_PROPERTIES_GENERAL", 9126, true}};
       dialogs().PropertiesDialog(0, s.label, pages, false);
     }},
    {"LanguageDialog", [](Subjects&) { dialogs().LanguageDialog(0); }},
    {"PrintToFileDialog",
     [](Subjects&) {
       QString path;
       dialogs().PrintToFileDialog(0, QStringLiteral("Print to file"), QStringLiteral("Print files (*.prn)"),
                                   QStringLiteral("prn"), QString(), path);
     }},
    // The database session's dialogs.
    {"BrowseDatabase",
     [](Subjects&) {
       QString connection, table;
       InstalledDatabaseDialogs()->BrowseDatabase(0, connection, table);
     }},
    {"DefineFields",
     [](Subjects&) {
       QString definitions;
       InstalledDatabaseDialogs()->DefineFields(0, QStringLiteral("items"), QString(), definitions);
     }},
    {"DefineOrder",
     [](Subjects&) {
       QString order;
       InstalledDatabaseDialogs()->DefineOrder(0, QStringLiteral("items"), {QStringLiteral("Code")}, order);
     }},
    {"SelectRecords",
     [](Subjects&) {
       QString selection;
       InstalledDatabaseDialogs()->SelectRecords(0, {{QStringLiteral("Code")}, {{QStringLiteral("1")}}}, false, true,
                                                 selection);
     }},
    // The outside libraries' dialogs.
    {"PictureFile",
     [](Subjects&) {
       QString file;
       vdibl4Open(0, file, QString(), 0, 0x409, 0);
     }},
    {"PictureClipArt",
     [](Subjects&) {
       QString file;
       vdibl4OpenClipart(0, file, 0, 0x409);
     }},
    {"LibraryFileDialog",
     [](Subjects&) {
       TVoraOpenSaveDataExTag data;
       data.filter = QStringLiteral("Labels|*.lbl|");
       VoraOpen::VoraFileOpenDialog(data);
     }},
    {"PrintSetupDialog",
     [](Subjects& s) {
       TPrintSetupChoice choice;
       InstalledPrintSetupDialog()->Choose(0, s.label.GetPrinter().GetSetup(), choice);
     }},
    {"PrinterPropertiesDialog",
     [](Subjects& s) {
       const TPrintSetup& setup = s.label.GetPrinter().GetSetup();
       // A copy, so what is edited is not the label's own setup. The pointer is dereferenced
       // unchecked, so the label needs its printer by then.
       DevMode devMode = *setup.GetDevMode();
       InstalledPrinterPropertiesDialog()->Edit(0, devMode, setup.GetDeviceName());
     }},
    {"AlgorithmDialog", [](Subjects&) { Algo->Manipulate(0, -1); }},
    {"BarcodeDefineDialog",
     [](Subjects& s) {
       std::uint8_t preference = 0;
       // A copy again: the definition is made on it and the barcode shared by the rows stays as
       // built.
       TBarcodeData data = s.barcode.BarcodeData;
       s.label.GetBarServer()->DefineBarcode(s.label.GetPrinterXY(), data, 0, s.label.GetCurrUnit(), preference);
     }},
    {"RichTextEditor",
     [](Subjects&) {
       const AutoObjectPtr editor = AutoRegistry::Instance().Create(QStringLiteral("vRichEdit5.RichTextEditor"));
       Call(editor, "Edit", {Long(0), AutoVariant(QString()), AutoVariant(QString())});
     }},
    // The program's own dialogs behind the model.
    {"ZoomDialog", [](Subjects&) { TZoomDialog(0, true).Execute(); }},
    {"OpenWizard", [](Subjects&) { TOpenWizard::Execute(0, [](const TOpenWizard&) {}); }},
    {"DatabaseWizard", [](Subjects& s) { TDBSelDialog(0, &s.label, nullptr).DefineDatabase(0); }},
    {"SimulateDialog",
     [](Subjects& s) {
       bool delay = false;
       TRect place;
       TProdInfo job;
       job.Quantity = 2;
       TProduction engine{s.label, PrintSimulationStep, job, 4};
       engine.RestoreRunPosition(0, 0, 2);
       engine.SetupLabelsOnPage(1);
       // The step holds the addresses of the label, the job and the engine, so all three must
       // outlive this call.
       GetSimulateDialog()->Execute(0, TSimulateStep{&s.label, 1, 0, 1, true, &job, &engine, PrintSimulationStep},
                                    delay, place);
     }},
};

// GetParam may be called only in the TEST_P below; the plain TEST_F on this fixture has no row.
class ProgramWindows : public AssembledProgram, public ::testing::WithParamInterface<Interface> {};

TEST_P(ProgramWindows, ShowAWindow) {
  voraDocManager& manager = *app().GetDocManager();
  // The document is made without a view. The cast gives null for a failed creation as for another
  // kind of document, and the check stops the test before either is used.
  auto* document = dynamic_cast<voraDocument*>(
      manager.CreateDoc(app().GetLabelTemplate(), {}, TDocTemplate::dtNewDoc | TDocTemplate::dtNoAutoView));
  ASSERT_NE(document, nullptr);
  TLabel& label = *document->GetLabel();
  // The printer is set before the objects are built and before a row reads the label's print
  // setup.
  label.GetPrinter().SetVoraPrinter(QStringLiteral("Tandrel Thermal 203"));
  label.ChangePrinter(true, false, true);
  TText text(&label, label.IncObjectCount(), 500, 500);
  TBarcode barcode(&label, label.IncObjectCount(), 500, 1500);
  TRectangle box(&label, label.IncObjectCount(), 500, 500, 1000, 500, false, false, false);
  // Both shapes are a TRectangle; the last argument, true here, makes the ellipse.
  TRectangle ellipse(&label, label.IncObjectCount(), 500, 500, 1000, 1000, false, false, true);
  Subjects subjects{label, text, barcode, box, ellipse};
  {
    // The block ends the polling before the document is closed, so only windows of the interface
    // asked are counted.
    ShownWindows shown;
    GetParam().ask(subjects);
    // An expectation, not an assertion, so the document is closed even when no window showed.
    EXPECT_FALSE(shown.classes.isEmpty()) << GetParam().name << " answered without a window";
  }
  // Marked as unchanged so that closing has nothing to ask about; no timer is left to end such a
  // question.
  document->SetDirty(false);
  manager.CloseDoc(document);
}

// Help shows its pages in the program's help window (HelpJourneysTest.cpp opens its pages).
TEST_F(ProgramWindows, HelpHasItsViewer) { EXPECT_NE(HtmlHelpLib, nullptr); }

// Makes one test per row, such as Interfaces/ProgramWindows.ShowAWindow/MessageBox for the first.
INSTANTIATE_TEST_SUITE_P(Interfaces, ProgramWindows, ::testing::ValuesIn(kInterfaces),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace journeys
