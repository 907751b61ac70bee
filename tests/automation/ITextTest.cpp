// Size puts of the text interfaces: a value beyond what the text's record keeps is refused, the error
// recorded for ErrorID, and changes nothing; the largest value kept saves and reads back in every form.
#include "support/ObjectAutomation.h"
#include "support/ParagraphFixture.h"
#include "support/RecordForms.h"

#include "automation/ModelInterface.h"
#include "core/TSilentError.h"
#include "outside/common/TIO.h"
#include "text/TRTFText.h"

#include <limits>
#include <string>

namespace {

using recordforms::Form;

// One size member with the value that must be refused, also tried with its sign turned, and the
// largest value that must survive saving. The name is only for the test's own name.
struct SizePut {
  const char* name;
  const char* member;
  qint32 refused;
  qint32 largest;
};

// GoogleTest finds this by the type of its argument, so it has to stay in the namespace of
// SizePut; failures then show the name instead of raw bytes.
void PrintTo(const SizePut& c, std::ostream* os) { *os << c.name; }

class TextPuts : public ParagraphFixture {};
class TextSizePuts : public TextPuts, public ::testing::WithParamInterface<SizePut> {};

TEST_P(TextSizePuts, BeyondTheRecordAreRefusedAndChangeNothing) {
  TParagraph* paragraph = addParagraph(TVoraContents(QStringLiteral("Sizes")));
  layOut(*paragraph);
  const SizePut& c = GetParam();
  const AutoVariant before = objectautomation::Get(*paragraph, c.member);
  // Taken after the text was laid out, so that a difference later on can only come from a put and
  // not from the first layout.
  const TLRect rect = paragraph->Rect;
  const int undo = label.GetUndoCount();
  // The refused value, its negative and the largest long all have to leave the member, the
  // rectangle and the undo count as they were.
  for (const qint32 value : {c.refused, qint32(-c.refused), std::numeric_limits<qint32>::max()}) {
    SCOPED_TRACE(value);
    SilentError = {};
    EXPECT_NO_THROW(objectautomation::Put(*paragraph, c.member, AutoVariant(value)));
    EXPECT_EQ(SilentError.nErrorID, ModelInterface::kValueRefused);
    EXPECT_EQ(objectautomation::Get(*paragraph, c.member), before);
    EXPECT_EQ(paragraph->Rect, rect);
    EXPECT_EQ(label.GetUndoCount(), undo);
  }
  objectautomation::Put(*paragraph, c.member, AutoVariant(c.largest));
  for (const Form form : {Form::Binary, Form::Text, Form::Xml}) {
    SCOPED_TRACE(recordforms::FormName(form));
    // A fresh paragraph for each form, never attached to the label, so nothing of an earlier round
    // can make the comparison pass.
    TParagraph read(&label, 99);
    EXPECT_NO_THROW(recordforms::RoundTrip(
        form, [&](TIO& io) { paragraph->WriteRecord(io, false); }, [&](TIO& io) { read.ReadRecord(io, false, true); }));
    // Compared with what the saved paragraph answers and not with the number put, so that the
    // check is about saving and reading alone.
    EXPECT_EQ(objectautomation::Get(read, c.member), objectautomation::Get(*paragraph, c.member));
  }
}

// The scale is the odd one: its largest value is 1,000 although the refused one is 100,001 as for
// the others, and nothing between the two is tried. The names hold letters only because GoogleTest
// does not accept spaces or signs in them.
INSTANTIATE_TEST_SUITE_P(
    Members, TextSizePuts,
    ::testing::Values(SizePut{"Height", "PtSizeY", 100'001, 100'000}, SizePut{"Width", "PtSizeX", 100'001, 100'000},
                      SizePut{"Scale", "ScaleFactor", 100'001, 1'000},
                      SizePut{"LargestFitHeight", "MaxSizeY", 100'001, 100'000},
                      SizePut{"SmallestFitWidth", "MinSizeX", 100'001, 100'000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextPuts, ARichTextRefusesAFitSizeBeyondTheLargestPointSize) {
  auto* rich = new TRTFText(&label, label.IncObjectCount(), 1000, 1000);
  label.AttachObject(rich);
  objectautomation::Put(*rich, "MaxSizeY", AutoVariant(qint32(720)));
  // The member counts in tenths of a point, so 720 is a fit size of 72 points.
  EXPECT_EQ(rich->GetMaxFitSize(), 72);
  const std::pair<const char*, qint32> refused[] = {{"MaxSizeY", std::numeric_limits<qint32>::max()},
                                                    {"MinSizeY", -100'010}};
  for (const auto& [member, value] : refused) {
    SilentError = {};
    objectautomation::Put(*rich, member, AutoVariant(qint32(value)));
    EXPECT_EQ(SilentError.nErrorID, ModelInterface::kValueRefused) << member;
  }
  EXPECT_EQ(rich->GetMaxFitSize(), 72);
  // The only put to the smallest size was refused, so it must still have its default, just as the
  // largest size still has the 72 accepted before.
  EXPECT_EQ(rich->GetMinFitSize(), TRTFText::kDefaultMinFitSize);
}

// A spacing beyond the font's range was stored and then brought within it when the label opened
// again: the put refuses it, and a spacing within the range comes back in every form.
TEST_F(TextPuts, ASpacingBeyondTheFontsRangeIsRefused) {
  TParagraph* paragraph = addParagraph(TVoraContents(QStringLiteral("Spaced")));
  layOut(*paragraph);
  for (const qint32 refused : {qint32(100'000), qint32(-100'000), std::numeric_limits<qint32>::max()}) {
    SCOPED_TRACE(refused);
    SilentError = {};
    objectautomation::Put(*paragraph, "SpacingX", AutoVariant(refused));
    EXPECT_EQ(SilentError.nErrorID, ModelInterface::kValueRefused);
    // No spacing has been accepted yet, so 0 is the value from before the puts.
    EXPECT_EQ(objectautomation::Get(*paragraph, "SpacingX"), AutoVariant(qint32(0)));
  }
  objectautomation::Put(*paragraph, "SpacingX", AutoVariant(qint32(50)));
  for (const Form form : {Form::Binary, Form::Text, Form::Xml}) {
    SCOPED_TRACE(recordforms::FormName(form));
    TParagraph read(&label, 99);
    recordforms::RoundTrip(
        form, [&](TIO& io) { paragraph->WriteRecord(io, false); }, [&](TIO& io) { read.ReadRecord(io, false, true); });
    // Works out the limits of the text just read, the step at which a spacing outside the font's
    // range would be changed. 50 must come through it untouched.
    read.GetLimits();
    EXPECT_EQ(objectautomation::Get(read, "SpacingX"), AutoVariant(qint32(50)));
  }
}

// A face that exists nowhere is refused with the put's error: the text keeps its face, bold and
// italic, instead of silently becoming Arial; faces of this computer, the printer's own and the
// default font are taken.
TEST_F(TextPuts, AFontNameThatExistsNowhereIsRefused) {
  TParagraph* paragraph = addParagraph(TVoraContents(QStringLiteral("Face")));
  // A face other than Arial, with bold and italic both set, so that a fall back to the default
  // would show in each of the three.
  objectautomation::Put(*paragraph, "FontName", AutoVariant(QStringLiteral("DejaVu Serif")));
  objectautomation::Put(*paragraph, "IsBold", AutoVariant(qint32(1)));
  objectautomation::Put(*paragraph, "IsItalic", AutoVariant(qint32(1)));
  // Counted after the three accepted puts, so that only the refused names could raise it.
  const int undo = label.GetUndoCount();
  // An unknown face, an empty name and one of blanks only are all refused the same way.
  for (const QString& face : {QStringLiteral("No Such Face"), QString(), QStringLiteral("  ")}) {
    SCOPED_TRACE(face.toStdString());
    SilentError = {};
    objectautomation::Put(*paragraph, "FontName", AutoVariant(face));
    EXPECT_EQ(SilentError.nErrorID, ModelInterface::kValueRefused);
    EXPECT_EQ(objectautomation::Get(*paragraph, "FontName"), AutoVariant(QStringLiteral("DejaVu Serif")));
    EXPECT_EQ(objectautomation::Get(*paragraph, "IsBold"), AutoVariant(qint32(1)));
    EXPECT_EQ(objectautomation::Get(*paragraph, "IsItalic"), AutoVariant(qint32(1)));
    EXPECT_EQ(label.GetUndoCount(), undo);
  }
  // The lower-case arial shows that the case of a face name does not matter. Only the second face
  // is read back, as it replaces the first.
  for (const QString& face : {QStringLiteral("arial"), QStringLiteral("Liberation Sans")}) {
    SilentError = {};
    objectautomation::Put(*paragraph, "FontName", AutoVariant(face));
    EXPECT_EQ(SilentError.nErrorID, 0) << face.toStdString();
  }
  EXPECT_EQ(objectautomation::Get(*paragraph, "FontName"), AutoVariant(QStringLiteral("Liberation Sans")));
  // TT Sans belongs to the printer, so this printer has to be bound before the face is put.
  bindPrinter(QStringLiteral("Tandrel Thermal 300"));
  objectautomation::Put(*paragraph, "FontName", AutoVariant(QStringLiteral("TT Sans")));
  EXPECT_EQ(objectautomation::Get(*paragraph, "FontName"), AutoVariant(QStringLiteral("TT Sans")));
}

}  // namespace
