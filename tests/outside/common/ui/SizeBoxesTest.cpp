// The boxes in which a user types a size read it as the user meant it in the desktop's locale: the
// locale's decimal separator, and a point that cannot group digits where it stands read as the
// decimal point ("0.025" under German is not 25). Each row is typed into the barcode dialog's module
// width (a SizeSpinBox) and into a unit edit (a label's sizes), as a user types it.
#include "outside/barcode/BarcodeDefinition.h"
#include "outside/barcode/ui/BarcodeDefineDialog.h"
#include "outside/common/ui/TUnitEdit.h"

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QLocale>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

struct TypedSize {
  const char* name;
  QLocale::Language language;
  QLocale::Territory territory;
  const char* typed;
  double value;
};

void PrintTo(const TypedSize& c, std::ostream* os) { *os << c.name; }

// The default locale for the life of the case.
class DesktopLocale {
public:
  explicit DesktopLocale(const QLocale& locale) { QLocale::setDefault(locale); }
  ~DesktopLocale() { QLocale::setDefault(before_); }
  DesktopLocale(const DesktopLocale&) = delete;
  DesktopLocale& operator=(const DesktopLocale&) = delete;

private:
  QLocale before_;
};

// Types the text over the box's text, as a user does, and leaves the box.
void typeOver(QLineEdit& edit, const char* text) {
  edit.selectAll();
  QTest::keyClick(&edit, Qt::Key_Delete);
  QTest::keyClicks(&edit, QString::fromLatin1(text));
  QTest::keyClick(&edit, Qt::Key_Tab);
}

class SizeBoxes : public ::testing::TestWithParam<TypedSize> {};

TEST_P(SizeBoxes, ReadATypedSizeAsTheUserMeantIt) {
  const TypedSize& c = GetParam();
  const DesktopLocale locale(QLocale(c.language, c.territory));
  const struct {
    const char* name;
    std::function<double(const char*)> typeIn;
  } boxes[] = {
      {"BarcodeModuleWidth",
       [](const char* text) {
         TBarcodeData data;
         BarcodeDefinition definition(data, 300 / 25.4, 300 / 25.4, BarcodeDefinition::Mm, 0, {});
         BarcodeDefineDialog dialog(definition);
         dialog.show();
         QDoubleSpinBox& width = dialog.ModuleWidth();
         typeOver(*width.findChild<QLineEdit*>(), text);
         return width.value();
       }},
      {"UnitEdit",
       [](const char* text) {
         TUnitEdit edit(nullptr, 1, false, TUnitEdit::kNoLimit, TUnitEdit::kNoLimit, 3);
         edit.SetUnit(TUnit(TUnit::Mm, 1.0, 300));
         edit.show();
         typeOver(edit, text);
         TUnit read;
         return edit.GetUnit(read) ? read.GetValue() : -1.0;
       }},
  };
  for (const auto& box : boxes) {
    SCOPED_TRACE(box.name);
    EXPECT_DOUBLE_EQ(box.typeIn(c.typed), c.value) << c.typed;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Typed, SizeBoxes,
    ::testing::Values(
        // German and Turkish write 1.234,5: a point groups three digits after a first group of one
        // to three that is not led by a zero, and is the decimal point anywhere else.
        TypedSize{"GermanDecimals", QLocale::German, QLocale::Germany, "0,025", 0.025},
        TypedSize{"GermanPointBeforeAZeroLedGroup", QLocale::German, QLocale::Germany, "0.025", 0.025},
        TypedSize{"GermanPointBeforeAShortGroup", QLocale::German, QLocale::Germany, "1.2", 1.2},
        TypedSize{"GermanGroupingPoint", QLocale::German, QLocale::Germany, "1.500", 1500.0},
        TypedSize{"TurkishPoint", QLocale::Turkish, QLocale::Turkey, "0.025", 0.025},
        TypedSize{"TurkishDecimals", QLocale::Turkish, QLocale::Turkey, "1,2", 1.2},
        // English writes 1,234.5.
        TypedSize{"EnglishPoint", QLocale::English, QLocale::UnitedStates, "0.025", 0.025}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
