/*
 * Feeds faces to the two font enumeration callbacks, TextFontEnumer and TextFontScriptEnumer, and
 * checks what they gather in a TTextFontEnumStruct. The table cases call a callback directly with
 * made-up fonts; the later tests let the virtual printer's device context enumerate, with Visor
 * and PrintDC set on the list beforehand. Names and Values run in parallel: a value holds the font
 * type from bit 16 up and the character set in its low byte. The script callback also depends on
 * DeskTop.bShowCodepages, which the whole program shares.
 */
#include "text/TextFontLists.h"

#include "core/TDeskTop.h"
#include "support/LabelPrinter.h"
#include "support/TextFixture.h"

namespace {

LOGFONT Face(const char* name, int charSet) {
  LOGFONT font;
  font.SetFaceName(QString::fromLatin1(name));
  font.lfCharSet = static_cast<uint8_t>(charSet);
  return font;
}

constexpr int kTrueType = Gdi::TRUETYPE_FONTTYPE;

struct Offered {
  const char* face;
  int charSet;
};

struct ListCase {
  const char* name;
  bool script;  // the second callback
  bool showCodepages;
  std::vector<Offered> offered;
  QStringList names;
  std::vector<uint32_t> values;
};

class TextFontLists : public ::testing::TestWithParam<ListCase> {
protected:
  // The setting outlives the test, so a case that turned it on would change the lists of the tests
  // run after it.
  void TearDown() override { DeskTop.bShowCodepages = false; }
};

TEST_P(TextFontLists, ListEachFaceAsTheCallbackSays) {
  const ListCase& c = GetParam();
  DeskTop.bShowCodepages = c.showCodepages;
  TTextFontEnumStruct list;
  for (const Offered& o : c.offered) {
    // The answer is whether to go on enumerating. It stays true even for a face that adds nothing
    // to the list, such as a repeated one.
    const bool goOn = c.script ? TextFontScriptEnumer(Face(o.face, o.charSet), TEXTMETRIC(), kTrueType, list)
                               : TextFontEnumer(Face(o.face, o.charSet), TEXTMETRIC(), kTrueType, list);
    EXPECT_TRUE(goOn);
  }
  EXPECT_EQ(list.Names, c.names);
  EXPECT_EQ(list.Values, c.values);
}

constexpr uint32_t kType = static_cast<uint32_t>(kTrueType) << 16;

// With scripts on, Sans in set 204 is offered twice but listed once, as type | 0x0400 | 0xCC.
// Serif comes in set 161 only and keeps its bare name and a value without the 0x0400. The face in
// set 77 is left out by the script callback whether scripts are on or off.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextFontLists,
    ::testing::Values(
        ListCase{"EachFaceOnceWithItsSet", false, false, {{"Sans", 0}, {"Sans", 204}, {"Serif", 161}},
                 {"Sans", "Serif"}, {kType | 0, kType | 161}},
        ListCase{"ScriptsOff", true, false, {{"Sans", 0}, {"Sans", 204}, {"Mac", 77}}, {"Sans"}, {kType}},
        ListCase{"ScriptsOn", true, true, {{"Sans", 0}, {"Sans", 204}, {"Sans", 204}, {"Serif", 161}, {"Mac", 77}},
                 {"Sans (Western)", "Sans (Cyrillic)", "Serif"},
                 {kType | (4 << 8) | 0, kType | (4 << 8) | 204, kType | 161}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextFontListFind, FindModeTakesTheFirstFontAndStops) {
  TTextFontEnumStruct list;
  // In find mode the face goes to Found instead of Names, and the false answer ends the
  // enumeration.
  list.bFind = true;
  EXPECT_FALSE(TextFontEnumer(Face("First", 0), TEXTMETRIC(), kTrueType, list));
  EXPECT_TRUE(list.bFound);
  EXPECT_EQ(list.Found.FaceName(), QStringLiteral("First"));
  EXPECT_TRUE(list.Names.isEmpty());
}

// Enumerated on the 203-dpi virtual printer: its resident faces come as device fonts, the system's
// TrueType faces after them.
using TextFontListOnPrinter = TextFixture;

TEST_F(TextFontListOnPrinter, ThePrintersResidentFacesAreListedAsDeviceFonts) {
  bindPrinter(QStringLiteral("Tandrel Thermal 203"));
  TTextFontEnumStruct list;
  list.Visor = &label.GetSupervisor();
  list.PrintDC = label.GetPrnDC();
  label.GetPrnDC()->EnumFontFamilies(QString(), [&](const LOGFONT& font, const TEXTMETRIC& tm, int type) {
    return TextFontEnumer(font, tm, type, list);
  });
  for (const char* face : {"TT Sans", "TT Mono", "TT Scalable"}) {
    const qsizetype at = list.Names.indexOf(QString::fromLatin1(face));
    ASSERT_GE(at, 0) << face;
    // Tests the one bit, as a device font's type may carry others too; the system face below has
    // to match exactly.
    EXPECT_TRUE((list.Values[static_cast<size_t>(at)] >> 16) & Gdi::DEVICE_FONTTYPE) << face;
  }
  const qsizetype liberation = list.Names.indexOf(QStringLiteral("Liberation Sans"));
  ASSERT_GE(liberation, 0);
  EXPECT_EQ(list.Values[static_cast<size_t>(liberation)] >> 16, static_cast<uint32_t>(kTrueType));
  // removeDuplicates returns how many entries it took out, so 0 means each name was listed once.
  // It can change Names, which would break the pairing with Values, so it comes last.
  EXPECT_EQ(list.Names.removeDuplicates(), 0);
}

}  // namespace

namespace {

// The script list of the printer's fonts, each resident face asked of the driver.
TTextFontEnumStruct ScriptListOn(LabelPrinter& printer, TLabel& label) {
  TTextFontEnumStruct list;
  list.Visor = &label.GetSupervisor();
  list.PrintDC = &printer.dc();
  printer.dc().EnumFontFamilies(QString(), [&](const LOGFONT& font, const TEXTMETRIC& tm, int type) {
    return TextFontScriptEnumer(font, tm, type, list);
  });
  return list;
}

// A resident face whose font query answers with the status word's top bit set stays out of the list.
using HiddenFontList = ObjectFixture;

TEST_F(HiddenFontList, AFaceTheDriverHidesIsLeftOut) {
  LabelPrinter printer({{QStringLiteral("Fonts/Font2"), QStringLiteral("TT Mono|2|8x12|1 2 3 4|1 2 3 4|B|0x0001|0||1")}});
  printer.bind(label);
  const TTextFontEnumStruct list = ScriptListOn(printer, label);
  EXPECT_FALSE(list.Names.contains(QStringLiteral("TT Mono")));
  EXPECT_TRUE(list.Names.contains(QStringLiteral("TT Sans")));
  EXPECT_GE(printer.logOf(7).size(), 3) << "each resident face was asked about";
}

// From interface version 5 on the driver says which resident faces are raster fonts: their type
// carries it, and the list notes that the printer has one.
TEST_F(HiddenFontList, AVersion5DriverNamesItsRasterFaces) {
  LabelPrinter printer({{QStringLiteral("Printer/Version"), QStringLiteral("5")}});
  printer.bind(label);
  const TTextFontEnumStruct list = ScriptListOn(printer, label);
  const auto typeOf = [&](const char* face) {
    const qsizetype at = list.Names.indexOf(QString::fromLatin1(face));
    // A face that is not listed gives -1, which matches no type, instead of an index outside
    // Values.
    return at < 0 ? -1 : static_cast<int>(list.Values[static_cast<size_t>(at)] >> 16);
  };
  EXPECT_EQ(typeOf("TT Sans"), Gdi::DEVICE_FONTTYPE | Gdi::RASTER_FONTTYPE);
  EXPECT_EQ(typeOf("TT Scalable"), Gdi::DEVICE_FONTTYPE);
  EXPECT_EQ(list.FontType, 1);
  EXPECT_EQ(list.PitchAndFamily.size(), list.Values.size());
}

}  // namespace
