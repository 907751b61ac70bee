// The engine's symbology dialog as the wizards call it: without a window it is cancelled and changes
// nothing; an accepted definition hands back the edited record and the dialog's preference byte.
// The definition shows sizes in the label's unit or in dots, and chooses the font through the
// caller's font function.
#include "outside/barcode/BarcodeDefinition.h"
#include "outside/barcode/TLabelBarServer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A transform of a 300 dpi printer, as the engine's templates read it.
struct Printer300 {
  double dDotsPerMmX = 300 / 25.4;
  double dDotsPerMmY = 300 / 25.4;
};

class DefineBarcode : public ::testing::Test {
protected:
  void TearDown() override { TLabelBarServer::SetDefineDialog({}); }

  TBarcodeData code128() {
    TBarcodeData data;
    server.SetDefaults(Printer300{}, data);
    return data;
  }

  TLabelBarServer server{nullptr};
};

TEST_F(DefineBarcode, WithoutADialogItIsCancelledAndChangesNothing) {
  TBarcodeData data = code128();
  uint8_t preference = 0x10;
  EXPECT_EQ(server.DefineBarcode(Printer300{}, data, 0, BarcodeDefinition::Mm, preference),
            TLabelBarServer::kDefineCancelled);
  EXPECT_EQ(data.Symbology, Symbologies::kCode128);
  EXPECT_EQ(preference, 0x10);
}

TEST_F(DefineBarcode, AcceptedHandsBackTheRecordAndThePreference) {
  struct Case {
    const char* name;
    bool accept;
  } cases[] = {{"accepted", true}, {"cancelled", false}};
  for (const Case& c : cases) {
    TLabelBarServer::SetDefineDialog([&](HWND, BarcodeDefinition& definition) {
      definition.SetSymbology(7);  // EAN-13
      definition.SetSizesInDots(true);
      return c.accept;
    });
    TBarcodeData data = code128();
    uint8_t preference = 0;
    EXPECT_EQ(server.DefineBarcode(Printer300{}, data, 0, BarcodeDefinition::Mm, preference) == 0, c.accept) << c.name;
    EXPECT_EQ(data.Symbology, c.accept ? 7 : Symbologies::kCode128) << c.name;
    EXPECT_EQ(data.BarcodeType, c.accept ? "EAN-13" : "Code 128") << c.name;
    // The new symbology brings its fixed length and digits-only format.
    EXPECT_EQ(data.bFixedLength, c.accept) << c.name;
    EXPECT_EQ(data.MaxLength, c.accept ? 12 : 80) << c.name;
    EXPECT_EQ(preference, c.accept ? BarcodeDefinition::kSizesInDots : 0) << c.name;
  }
}

// A GS1-128 symbol has no readable line of its own (the barcode wizard places a text under it); a
// symbology chosen after it, or after any without a line, has its line under the bars again.
TEST_F(DefineBarcode, TheReadableLineComesBackAfterASymbologyWithoutOne) {
  TLabelBarServer::SetDefineDialog([](HWND, BarcodeDefinition& definition) {
    definition.SetSymbology(Symbologies::kGs1_128);
    EXPECT_EQ(definition.Record().TextPosition, TBarcodeData::kNoText);
    definition.SetSymbology(Symbologies::kQrCode);
    definition.SetSymbology(30);  // GS1 DataBar
    return true;
  });
  TBarcodeData data = code128();
  data.TextPosition = TBarcodeData::kTextAbove;
  uint8_t preference = 0;
  ASSERT_EQ(server.DefineBarcode(Printer300{}, data, 0, BarcodeDefinition::Mm, preference), 0);
  EXPECT_EQ(data.TextPosition, TBarcodeData::kTextBelow);
}

TEST(BarcodeName, NamesKnownCodesOnly) {
  const struct {
    int code;
    bool known;
    const char* name;
  } cases[] = {{Symbologies::kCode128, true, "Code 128"}, {Symbologies::kSscc18, true, "SSCC-18"},
               {Symbologies::kGs1DataMatrix, true, "GS1 DataMatrix"}, {0, false, ""}, {999, false, ""}};
  for (const auto& c : cases) {
    QString name = "old";
    EXPECT_EQ(TLabelBarServer::GetBarcodeName(c.code, name), c.known) << c.code;
    EXPECT_EQ(name, c.name) << c.code;
  }
}

// 0.33 mm modules at 300 dpi are 4 dots; each unit shows them in its own terms.
TEST(BarcodeDefinitionSizes, ShowAndTakeSizesInTheUnitShown) {
  const double dotsPerMm = 300 / 25.4;
  const struct {
    const char* name;
    int unit;
    uint8_t preference;
    const char* unitName;
    double shown;  // 4 dots
    double typed;
    int32_t dots;
  } cases[] = {{"mm", BarcodeDefinition::Mm, 0, "mm", 4 / dotsPerMm, 0.5, 6},
               {"cm", BarcodeDefinition::Cm, 0, "cm", 4 / dotsPerMm / 10, 0.05, 6},
               {"inch", BarcodeDefinition::Inch, 0, "in", 4 / dotsPerMm / 25.4, 0.02, 6},
               {"dots by unit", BarcodeDefinition::Dot, 0, "dots", 4, 7, 7},
               {"dots by preference", BarcodeDefinition::Mm, BarcodeDefinition::kSizesInDots, "dots", 4, 7, 7},
               {"never below a dot", BarcodeDefinition::Mm, 0, "mm", 4 / dotsPerMm, 0.001, 1}};
  for (const auto& c : cases) {
    TBarcodeData data;
    data.Symbology = Symbologies::kCode128;
    data.ModuleDots = 4;
    BarcodeDefinition definition(data, dotsPerMm, dotsPerMm, c.unit, c.preference, {});
    EXPECT_EQ(definition.UnitName(), c.unitName) << c.name;
    EXPECT_NEAR(definition.ModuleWidth(), c.shown, 1e-9) << c.name;
    definition.SetModuleWidth(c.typed);
    EXPECT_EQ(definition.Record().ModuleDots, c.dots) << c.name;
  }
}

TEST(BarcodeDefinitionFont, TheFontFunctionChoosesTheTextFont) {
  const double dotsPerMm = 300 / 25.4;
  TBarcodeData data;
  data.Symbology = Symbologies::kCode128;
  data.TextFont.lfHeight = -50;  // 12 pt at 300 dpi
  data.TextFont.SetFaceName("Arial");
  BarcodeFontRecord seen;
  int answer = 1;
  BarcodeDefinition definition(data, dotsPerMm, dotsPerMm, BarcodeDefinition::Mm, 0,
                               [&](int kind, const void* record) {
                                 EXPECT_EQ(kind, BarcodeDefinition::kFontRecordKind);
                                 auto* font = const_cast<BarcodeFontRecord*>(static_cast<const BarcodeFontRecord*>(record));
                                 seen = *font;
                                 font->font.SetFaceName("Courier");
                                 font->sizeTenths = 240;
                                 return answer;
                               });
  EXPECT_TRUE(definition.ChooseFont());
  EXPECT_EQ(seen.flags, BarcodeDefinition::kFontDialogFlags);
  EXPECT_EQ(seen.sizeTenths, 120);
  EXPECT_EQ(seen.font.FaceName(), "Arial");
  EXPECT_EQ(definition.Record().TextFont.FaceName(), "Courier");
  EXPECT_EQ(definition.Record().TextFont.lfHeight, -100);
  // A function that answers 0 chose nothing: the font stays.
  answer = 0;
  EXPECT_FALSE(definition.ChooseFont());
  EXPECT_EQ(definition.Record().TextFont.lfHeight, -100);
  // Without a function there is no font dialog.
  BarcodeDefinition without(data, dotsPerMm, dotsPerMm, BarcodeDefinition::Mm, 0, {});
  EXPECT_FALSE(without.ChooseFont());
}

}  // namespace
