#pragma once
// A label with the English language module and a recording error server, and helpers that put
// objects of a kind on it.

#include "core/ResourceModule.h"
#include "label/TLabel.h"
#include "platform/TDocument.h"
#include "objects/TGroup.h"
#include "objects/TObject.h"
#include "objects/TRectangle.h"
#include "text/TText.h"
#include "support/ErrorServerSandbox.h"
#include "support/OwnSystemFolder.h"

#include <gtest/gtest.h>

class ObjectFixture : public ::testing::Test, protected ErrorServerSandbox {
protected:
  void SetUp() override {
    label.SetDocument(&document);
    ASSERT_TRUE(LoadResourceModule(QStringLiteral("LANGMOD32.DLL")));
  }
  void TearDown() override { FreeResourceModule(); }

  // A base object of the kind at (left, top) with the size, attached to the label.
  TObject* add(int kind, const QByteArray& name, const TLRect& rect = TLRect(1000, 1000, 2000, 1500)) {
    auto* object = new TObject(&label, label.IncObjectCount());
    object->Kind = kind;
    object->Rect = rect;
    object->Name = name;
    label.AttachObject(object);
    return object;
  }

  // A text object of that name, attached to the label.
  TText* addTextObject(const QByteArray& name) {
    auto* text = new TText(&label, label.IncObjectCount());
    text->Name = name;
    label.AttachObject(text);
    return text;
  }

  // A shape of the kind the flags choose (a rectangle without any) over rect, attached to the label.
  TRectangle* addShape(const TLRect& rect, bool line = false, bool inverse = false, bool ellipse = false) {
    auto* shape = new TRectangle(&label, label.IncObjectCount(), rect.left, rect.top, rect.Width(), rect.Height(), line,
                                 inverse, ellipse);
    label.AttachObject(shape);
    return shape;
  }

  // A group of the objects, attached and laid out as the Group command leaves it.
  TGroup* group(const std::vector<TObject*>& members) {
    auto* made = new TGroup(&label, label.IncObjectCount());
    for (TObject* member : members)
      made->AddMember(*member);
    label.AttachObject(made);
    made->Update();
    return made;
  }

  // Anchors object on one axis from the given edge of parent (or the label), the offset kept in label
  // units and as a unit value, as the anchor keeps it.
  static void anchorX(TObject& object, int kind, const QByteArray& parent, int edge, int32_t offset) {
    object.Anchor.KindX = kind;
    object.Anchor.ParentX = parent;
    object.Anchor.BorderX = edge;
    object.Anchor.OffsetX = offset;
    object.Anchor.OffsetUnitX.Setup(TUnit::Mm, offset, 300);
  }
  static void anchorY(TObject& object, int kind, const QByteArray& parent, int edge, int32_t offset) {
    object.Anchor.KindY = kind;
    object.Anchor.ParentY = parent;
    object.Anchor.BorderY = edge;
    object.Anchor.OffsetY = offset;
    object.Anchor.OffsetUnitY.Setup(TUnit::Mm, offset, 300);
  }

  OwnSystemFolder systemFolder;
  // The document the label belongs to, which its changes mark.
  TDocument document;
  TLabel label;
};
