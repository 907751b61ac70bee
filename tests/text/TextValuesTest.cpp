/*
 * Checks how a text takes, refuses, saves and hands out its value, including through formats, the
 * clipboard and automation calls by name. A value passes the text's format before it replaces the
 * contents, and a refusal leaves a reason in the global ExtVoraError queue only while a
 * TProduction exists. Tests that fill the queue therefore empty it with Done at the end. The
 * format lives in the fixture and is only listed in the label, so it is taken out again in
 * TearDown.
 */
#include "automation/IText.h"
#include "core/TExtVoraError.h"
#include "printing/TProduction.h"
#include "support/LabelLinks.h"
#include "support/TextFixture.h"
#include "variables/TFormat.h"

#include <QMimeData>

namespace {

class TextValues : public TextFixture {
protected:
  // A format that takes digits only, given to the text.
  void useDigitsFormat(TText& text) {
    digits.ID = 5;
    digits.Name = TVoraContents("Digits");
    // Starting from the empty set means that whatever is not added below, such as a letter, is
    // refused.
    digits.CharSet = CharacterSet::None();
    for (int c = '0'; c <= '9'; ++c)
      digits.CharSet.Add(c);
    // The text is given only the number 5, so the format has to be in the label's list for
    // GetFormat to find it.
    label.GetFormats().push_back(&digits);
    text.SetFormatID(5);
    ASSERT_EQ(text.GetFormat(), &digits);
  }
  void TearDown() override {
    // The label's list holds the address of a member of this fixture, so the entry is removed
    // before either goes away. For tests that never listed the format this does nothing.
    std::erase(label.GetFormats(), &digits);
    TextFixture::TearDown();
  }
  TFormat digits;
};

// A refused value keeps the contents. Its reason is queued for the run's report; outside a run,
// as the design view shows samples, nothing reports it and it would ride along on the next message
// the program shows, so nothing is queued.
TEST_F(TextValues, ARefusedValueKeepsTheContentsAndQueuesItsReasonOnlyInARun) {
  TText* text = addText(TVoraContents("123"));
  useDigitsFormat(*text);
  // Empties the queue first, so that the counts below belong to this test alone.
  ExtVoraError.Done();
  EXPECT_FALSE(text->SetCurrentValue(TVoraContents("12a"), -1, -1));
  EXPECT_EQ(ExtVoraError.GetErrorCount(), 0);
  EXPECT_EQ(text->Contents.GetWide(), QStringLiteral("123"));
  EXPECT_TRUE(text->SetCurrentValue(TVoraContents("456"), -1, -1));
  EXPECT_EQ(text->Contents.GetWide(), QStringLiteral("456"));

  TProdInfo job;
  // The object only has to exist for a run to be under way. The same refused call as before now
  // queues one error, while the contents stay at the last accepted value, 456.
  TProduction production(label, PrintInteractive, job, 1);
  EXPECT_FALSE(text->SetCurrentValue(TVoraContents("12a"), -1, -1));
  ASSERT_EQ(ExtVoraError.GetErrorCount(), 1);
  int id = 0;
  TVoraContents detail;
  ExtVoraError.GetError(id, detail, 0);
  EXPECT_EQ(id, TText::kValueRefused);
  EXPECT_EQ(detail.GetWide(), QStringLiteral("FormatName=Digits\r\nValue=12a"));
  EXPECT_EQ(text->Contents.GetWide(), QStringLiteral("456"));
  ExtVoraError.Done();
}

TEST_F(TextValues, TheSameValueForTheSameStampAndPageIsNotLaidOutAgain) {
  TText* text = addText(TVoraContents("old"));
  text->PageValues.resize(2);
  // Page 1 needs an entry in the index, hence two of them. They start at -1, which points at no
  // stored value, so the first call has to take its value as new.
  text->PageValueIndex.assign(2, -1);
  TProdInfo job;
  TProduction production(label, PrintInteractive, job, 1);
  EXPECT_TRUE(text->SetCurrentValue(TVoraContents("new"), 7, 1));
  EXPECT_EQ(text->Contents.GetWide(), QStringLiteral("new"));
  EXPECT_TRUE(text->bValueChanged);
  text->NumberOfLines = 0;  // a layout would rebuild the lines
  // Skipping the layout still counts as success: the call returns true, as it did the first time.
  EXPECT_TRUE(text->SetCurrentValue(TVoraContents("new"), 7, 1));
  EXPECT_EQ(text->NumberOfLines, 0);
}

// The argument is the number of characters. Without a format they are question marks; the digits
// format does not take those, so a 9 is used instead.
TEST_F(TextValues, DefaultValuesUseACharacterTheFormatTakes) {
  TText* text = addText(TVoraContents());
  text->SetDefaultValue(3);
  EXPECT_EQ(text->Contents.GetWide(), QStringLiteral("???"));
  useDigitsFormat(*text);
  text->SetDefaultValue(3);
  EXPECT_EQ(text->Contents.GetWide(), QStringLiteral("999"));
}

TEST_F(TextValues, SaveAndRestoreKeepTheLayoutOfASingleLine) {
  TText* text = addText(TVoraContents("before"));
  text->Update();
  const TLRect rect = text->Rect;
  const int width = text->LineWidth[0];
  text->SaveVarData();
  text->Contents = TVoraContents("a much longer value");
  text->Update();
  // Guards the test itself: if both values were equally wide, finding the old width after the
  // restore would prove nothing.
  ASSERT_NE(text->LineWidth[0], width);
  // Update is not called after this, so the rectangle, the line width and the six advances, one
  // for each letter of "before", must come from the saved data.
  text->RestoreVarData();
  EXPECT_EQ(text->Contents.GetWide(), QStringLiteral("before"));
  EXPECT_EQ(text->Rect, rect);
  EXPECT_EQ(text->LineWidth[0], width);
  EXPECT_EQ(text->LineAdvances[0].size(), 6u);
  EXPECT_FALSE(text->bVarDataSaved);
}

TEST_F(TextValues, ACopyKeepsItsFontsAndStartsWithoutAdvances) {
  TText* text = addText(TVoraContents("copy me"));
  text->ChosenFontKind = TText::kSteppedFont;
  // Set by hand with nothing saved, to show that the flag is not carried over to the copy.
  text->bVarDataSaved = true;
  text->Update();
  // The caller owns the clone. It has the line and its text but no advances, and is marked for an
  // update, so it must be laid out before its advances are used.
  std::unique_ptr<TObject> copy(text->Clone());
  auto& clone = static_cast<TText&>(*copy);
  EXPECT_EQ(clone.ChosenFontKind, TText::kSteppedFont);
  EXPECT_EQ(clone.LogFont.FaceName(), QStringLiteral("Liberation Sans"));
  EXPECT_EQ(clone.NumberOfLines, 1);
  EXPECT_EQ(clone.LineText(0), QByteArray("copy me"));
  EXPECT_TRUE(clone.LineAdvances[0].empty());
  EXPECT_FALSE(clone.bVarDataSaved);
  EXPECT_TRUE(clone.bNeedsUpdate);
}

TEST_F(TextValues, ClipboardStatusLineAndExport) {
  TText* text = addText(TVoraContents("clip"));
  QMimeData data;
  EXPECT_TRUE(text->ToClipboard(data));
  EXPECT_EQ(data.data(QStringLiteral("text/plain")), QByteArray("clip"));
  // 125 tenths are 12.5 points, which the status line rounds up to 13.
  text->PtSizeY = 125;
  EXPECT_TRUE(text->GetInfoString().contains(QStringLiteral("Liberation Sans 13Pt ")));
  EXPECT_EQ(text->CanBeExported(4), 0) << "a fixed text";
  TVar* var = links::AddVar(label, 1, InputPrompted);
  text->LinkVariable(var);
  // The answer depends on the argument as well as on the text: the same variable text is refused
  // for 4 and accepted for 1. A printer font lifts the refusal for 4.
  EXPECT_EQ(text->CanBeExported(4), TText::kNotExportable) << "a variable text in a font the printer lacks";
  EXPECT_EQ(text->CanBeExported(1), 0);
  text->bPrinterFont = true;
  EXPECT_EQ(text->CanBeExported(4), 0);
}

TEST_F(TextValues, APrinterClockNeedsAPrinterFont) {
  TText* text = addText(TVoraContents("12:00"));
  TVar* clock = links::AddVar(label, 3, InputPrinterClock);
  // The reason is queued here although no run is under way, unlike that of a refused value. It is
  // read back as entry 0, so the queue must be empty beforehand.
  EXPECT_FALSE(text->IsCompatibleWith(clock, false));
  int id = 0;
  TVoraContents detail;
  ExtVoraError.GetError(id, detail, 0);
  EXPECT_EQ(id, TText::kPrinterClockWithoutPrinterFont);
  text->bPrinterFont = true;
  EXPECT_TRUE(text->IsCompatibleWith(clock, false));
  ExtVoraError.Done();
}

TEST_F(TextValues, AutomationByName) {
  TText* text = addText(TVoraContents("auto"));
  AutoObjectPtr object = text->GetUnknown();
  // Looks up the number of a member by its name and then invokes it by that number, so each call
  // below tests both the name table and the dispatch.
  auto call = [&](const char* name, AutoCallKind kind, AutoArgs args = {}) {
    const std::optional<int> id = object->GetIDOfName(QString::fromLatin1(name));
    EXPECT_TRUE(id.has_value()) << name;
    return object->Invoke(*id, kind, args);
  };
  EXPECT_EQ(call("Contents", AutoCallKind::PropertyGet).ToString(), QStringLiteral("auto"));
  // 401 lies just above the normal weight of 400 and already reads as bold. Putting false brings
  // it down to exactly 400.
  text->LogFont.lfWeight = 401;
  EXPECT_EQ(call("IsBold", AutoCallKind::PropertyGet), AutoVariant(qint32(1))) << "flags go out as longs";
  call("IsBold", AutoCallKind::PropertyPut, {AutoVariant(false)});
  EXPECT_EQ(text->LogFont.lfWeight, 400);
  // The method returns 0 on success. The line break splits the value, and the count of 2 is right
  // at once, without an Update from the test.
  EXPECT_EQ(call("SetContents", AutoCallKind::Method, {AutoVariant(QStringLiteral("A\r\nB"))}).ToLong(), 0);
  EXPECT_EQ(call("NumberOfLines", AutoCallKind::PropertyGet).ToLong(), 2);
  // Set on the field directly, since a put by name would be ignored. The field then stays true
  // while the property reads 0.
  text->bRTL = true;
  EXPECT_EQ(call("IsRTL", AutoCallKind::PropertyGet), AutoVariant(qint32(0))) << "the printer writes no right-to-left text";
  call("IsRTL", AutoCallKind::PropertyPut, {AutoVariant(false)});
  EXPECT_TRUE(text->bRTL) << "a put is ignored without that support";
  EXPECT_EQ(call("TextDirection", AutoCallKind::PropertyGet).ToLong(), -1);
  EXPECT_EQ(call("Left", AutoCallKind::PropertyGet).ToLong(), text->Rect.left) << "the object's members come first";
}

}  // namespace
