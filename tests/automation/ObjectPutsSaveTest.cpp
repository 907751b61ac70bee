// Every put of the object interfaces that reads back is kept by the label: a walk over the members
// each interface's type information lists as puts, on an object of each kind, puts a value other than
// the one the object has, saves the label, opens it again and reads the member back. Each kind names
// the members whose put takes: a put that is refused or ignored by mistake, or one that takes where
// none did, fails the walk rather than leaving its member unchecked.
#include "support/BarcodeLabel.h"
#include "support/LabelRecordStreams.h"
#include "support/ShippedLabelPrinters.h"

#include "objects/TGraphics.h"
#include "objects/TRectangle.h"
#include "text/TCurvedText.h"
#include "text/TParagraph.h"
#include "text/TRTFText.h"
#include "text/TText.h"

#include <QImage>
#include <QTemporaryDir>

#include <functional>
#include <initializer_list>
#include <set>
#include <string>

namespace {

using Members = std::set<std::string>;

Members With(Members members, std::initializer_list<const char*> more) {
  members.insert(more.begin(), more.end());
  return members;
}

// The members whose put takes on every kind, on the shapes, and on the text kinds.
const Members kEveryKind = {"AnchorElementID", "AnchorPoint", "IsLocked", "Name", "Rotation"};
const Members kShape = With(kEveryKind, {"Color", "FillColor", "FillStyle", "IsRounded", "LineStyle", "PrintAsGraphics",
                                         "Radius", "ThicknessX", "ThicknessY"});
const Members kText =
    With(kEveryKind, {"CharSet", "Color", "ContentsMask", "FontName", "IsBold", "IsInverse", "IsItalic", "IsMirror",
                      "IsStacked", "IsStrikeOut", "IsUnderlined", "Justification", "MaskCharacter", "PtSizeX", "PtSizeY",
                      "ScaleFactor", "SpacingX", "SpacingY"});

struct KindCase {
  const char* name;
  std::function<TObject*(TLabel&, const QString& folder)> make;
  // The members whose put changes the object, each kept by the saved label.
  Members taken;
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

template <class Text>
TObject* AddText(TLabel& label) {
  auto* text = new Text(&label, label.IncObjectCount(), 1000, 1000);
  text->LogFont.SetFaceName(QStringLiteral("Liberation Sans"));
  text->Contents = TVoraContents(QStringLiteral("Walk"));
  label.AttachObject(text);
  text->GetLimits();
  text->SetupSizes(false);
  text->Update();
  return text;
}

TObject* AddShape(TLabel& label, bool line, bool inverse, bool ellipse) {
  auto* shape = new TRectangle(&label, label.IncObjectCount(), 1000, 1000, 2000, line ? 30 : 1500, line, inverse, ellipse);
  label.AttachObject(shape);
  return shape;
}

// Members that are no property of the saved object: the selection belongs to the view, and the
// anchor level is a value a client keeps with the object while the label is open.
bool IsViewState(const QString& member) {
  return member == QLatin1String("Selected") || member == QLatin1String("AnchorLevel");
}

// A value of the member's type other than the one it has.
AutoVariant OtherValue(const AutoVariant& now, const QString& member) {
  if (now.Type() == AutoType::String)
    return AutoVariant(member == QLatin1String("FontName") ? QStringLiteral("DejaVu Serif")
                       : member == QLatin1String("MaskCharacter") ? QStringLiteral("#")
                       : member == QLatin1String("Name") ? QStringLiteral("Walked")
                                                          : QStringLiteral("##-##"));
  const qint32 value = now.ToLong();
  // Spacings are label units: a step the printer's dots can show.
  if (member.startsWith(QLatin1String("Spacing")))
    return AutoVariant(qint32(value + 100));
  // Flags go from 0 to 1 and back; numbers take a small step that every bound allows.
  return AutoVariant(qint32(value == 0 ? 1 : value == 1 ? 0 : value + 1));
}

// The shipped printers stand in for this computer's, which the label binds on opening.
class ObjectPutsSave : private ShippedLabelPrinters, public BarcodeLabel, public ::testing::WithParamInterface<KindCase> {};

TEST_P(ObjectPutsSave, WhatAPutChangedComesBackFromTheSavedLabel) {
  QTemporaryDir folder;
  TObject* object = GetParam().make(label, folder.path());
  ASSERT_NE(object, nullptr);
  const int id = object->ID;
  const AutoObjectPtr automation = object->GetUnknown();
  Members taken;
  for (const AutoMemberInfo& member : automation->GetTypeInfo().members) {
    if (!(member.kinds & 4) || !(member.kinds & 2) || IsViewState(member.name))
      continue;
    SCOPED_TRACE(member.name.toStdString());
    AutoArgs none;
    const AutoVariant before = automation->InvokeByName(member.name, AutoCallKind::PropertyGet, none);
    AutoArgs put{OtherValue(before, member.name)};
    automation->InvokeByName(member.name, AutoCallKind::PropertyPut, put);
    const AutoVariant changed = automation->InvokeByName(member.name, AutoCallKind::PropertyGet, none);
    if (changed == before)
      continue;  // refused or ignored for this kind: nothing to keep
    taken.insert(member.name.toStdString());

    LabelRecordStreams saved;
    saved.write([&](TIO& io) { ASSERT_TRUE(label.Save(io)); });
    TLabel reopened;
    ASSERT_TRUE(saved.read<bool>([&](TIO& io) { return reopened.Load(io); }));
    TObject* read = nullptr;
    for (TObject* candidate : reopened.GetObjects())
      if (candidate->ID == id)
        read = candidate;
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetUnknown()->InvokeByName(member.name, AutoCallKind::PropertyGet, none), changed);
  }
  EXPECT_EQ(taken, GetParam().taken);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ObjectPutsSave,
    ::testing::Values(
        KindCase{"Rectangle", [](TLabel& l, const QString&) { return AddShape(l, false, false, false); }, kShape},
        KindCase{"Line", [](TLabel& l, const QString&) { return AddShape(l, true, false, false); }, kShape},
        KindCase{"InverseArea", [](TLabel& l, const QString&) { return AddShape(l, false, true, false); }, kShape},
        KindCase{"Ellipse", [](TLabel& l, const QString&) { return AddShape(l, false, false, true); }, kShape},
        KindCase{"Picture",
                 [](TLabel& l, const QString& folder) -> TObject* {
                   const QString file = folder + QStringLiteral("/logo.png");
                   QImage image(40, 20, QImage::Format_RGB32);
                   image.fill(Qt::black);
                   if (!image.save(file))
                     return nullptr;
                   auto* picture = new TGraphics(&l, l.IncObjectCount(), 1000, 1000, file);
                   l.AttachObject(picture);
                   return picture;
                 },
                 With(kEveryKind, {"HorzMirror", "ResizeMode", "VertMirror"})},
        KindCase{"Barcode", [](TLabel& l, const QString&) -> TObject* { return AddBarcode(l, 24, QStringLiteral("TANDREL-42")); },
                 With(kEveryKind, {"AutoCDCalculation", "Color", "HasQuietZone", "PrintAsGraphics"})},
        KindCase{"Text", [](TLabel& l, const QString&) { return AddText<TText>(l); }, kText},
        KindCase{"Paragraph", [](TLabel& l, const QString&) { return AddText<TParagraph>(l); },
                 With(kText, {"BestFit", "MaxSizeX", "MaxSizeY", "MinSizeX", "MinSizeY"})},
        KindCase{"CurvedText", [](TLabel& l, const QString&) { return AddText<TCurvedText>(l); },
                 With(kText, {"StartAngle", "TextAngle"})},
        KindCase{"RichText", [](TLabel& l, const QString&) { return AddText<TRTFText>(l); }, With(kText, {"BestFit"})}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
