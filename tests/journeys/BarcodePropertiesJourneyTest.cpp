// A barcode of the label edited every way a user opens its editor, ended every way the editor
// ends: Object > Barcode properties... and the pop-up menu's item open the symbology's Define
// dialog at once, whose OK (the symbology changed or not) takes the change and whose Cancel or
// Escape keep the barcode as it was; a double click opens the barcode wizard, whose Finish and
// Cancel do the same. In every row the barcode stays on the label, Edit > Select All selects it,
// and the page printed afterwards reads what was typed, in the symbology the row leaves.
#include "journeys/PrintedJourney.h"

#include "objects/TBarcode.h"
#include "outside/barcode/Symbologies.h"

namespace journeys::barcodeproperties {

const TLPoint kAt(1000, 1000);
// A point inside the barcode placed at kAt, clear of its selection handles.
const TLPoint kOnBarcode(1300, 1300);
constexpr int kCode39 = 1;
constexpr int kCode128 = Symbologies::kCode128;
constexpr const char* kAsTyped = "12345678";
constexpr const char* kWithCheck = "12345678-";

struct EditCase {
  const char* name;
  // Opens the editor on the barcode.
  std::function<void(UserSteps&)> open;
  // What the user does in the editor that opened.
  std::function<void(UserSteps&)> end;
  // The symbology the barcode has afterwards, and what its symbol reads (Code 39 with its check
  // character).
  int symbology;
  const char* read;
};

void PrintTo(const EditCase& edit, std::ostream* out) { *out << edit.name; }

using P = PrintedJourney;

void fromTheMenuBar(UserSteps& user) {
  P::dragOnLabel(user, kOnBarcode, kOnBarcode);
  P::command(user, "Object > Barcode properties...", voraView::CmObjectBarcodePropsId);
}
void fromThePopUpMenu(UserSteps& user) { P::choosePopupItem(user, kOnBarcode, "Barcode properties..."); }
void withADoubleClick(UserSteps& user) { P::doubleClickOnLabel(user, kOnBarcode); }

// In the Define dialog: the symbology chosen (none: as it is), OK.
std::function<void(UserSteps&)> defineOk(const char* symbology) {
  return [symbology](UserSteps& user) {
    user.In("BarcodeDefineDialog", [symbology](QWidget& window) {
      if (symbology)
        P::chooseText(&static_cast<BarcodeDefineDialog&>(window).Symbologies(), QLatin1String(symbology));
      P::clickButtonText(window, "OK");
    });
  };
}
void defineCancel(UserSteps& user) {
  user.In("BarcodeDefineDialog", [](QWidget& window) { P::clickButtonText(window, "Cancel"); });
}
void defineEscape(UserSteps& user) {
  user.In("BarcodeDefineDialog", [](QWidget& window) { QTest::keyClick(&window, Qt::Key_Escape); });
}
// In the barcode wizard: Define, the symbology chosen, OK, then Finish.
void wizardFinish(UserSteps& user) {
  user.In("TBarcodeWizard", [](QWidget& window) {
    P::click(P::buttonOf(static_cast<TVariableWizardWindow&>(window).Control(P::kWizardDefine)));
  });
  defineOk("Code 39")(user);
  user.In("TBarcodeWizard", [](QWidget& window) { P::click(static_cast<TWizzard&>(window).FinishButton()); });
}
void wizardCancel(UserSteps& user) {
  user.In("TBarcodeWizard", [](QWidget& window) { P::clickButtonText(window, "Cancel"); });
}

class BarcodeProperties : public PrintedJourney, public ::testing::WithParamInterface<EditCase> {
protected:
  static const TBarcode* theBarcode() {
    const auto& objects = activeLabel()->GetObjects();
    return objects.size() == 1 ? dynamic_cast<const TBarcode*>(objects.front()) : nullptr;
  }
};

TEST_P(BarcodeProperties, TheBarcodeStaysOnTheLabelWhateverTheEditorsEnd) {
  REQUIRE_TOOL("zbarimg");
  const EditCase& edit = GetParam();
  UserSteps user;
  newLabel(user);
  fixedBarcode(user, kAt, "Code 128", QStringLiteral("12345678"));
  edit.open(user);
  edit.end(user);
  command(user, "Edit > Select All", voraView::CmEditSelectAllId);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  const TBarcode* barcode = theBarcode();
  ASSERT_NE(barcode, nullptr) << "the barcode left the label";
  EXPECT_EQ(activeLabel()->GetSelectedObjects().size(), 1u);
  EXPECT_EQ(barcode->BarcodeData.Symbology, edit.symbology);
  printOne(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_EQ(printedSymbols(), QLatin1String(edit.read));
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    WaysAndEnds, BarcodeProperties,
    ::testing::Values(EditCase{"MenuBarOkUnchanged", fromTheMenuBar, defineOk(nullptr), kCode128, kAsTyped},
                      EditCase{"MenuBarOkChanged", fromTheMenuBar, defineOk("Code 39"), kCode39, kWithCheck},
                      EditCase{"MenuBarCancel", fromTheMenuBar, defineCancel, kCode128, kAsTyped},
                      EditCase{"MenuBarEscape", fromTheMenuBar, defineEscape, kCode128, kAsTyped},
                      EditCase{"PopUpOkChanged", fromThePopUpMenu, defineOk("Code 39"), kCode39, kWithCheck},
                      EditCase{"PopUpCancel", fromThePopUpMenu, defineCancel, kCode128, kAsTyped},
                      EditCase{"DoubleClickFinish", withADoubleClick, wizardFinish, kCode39, kWithCheck},
                      EditCase{"DoubleClickCancel", withADoubleClick, wizardCancel, kCode128, kAsTyped}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace journeys::barcodeproperties
