/*
 * Gives clients access to a label's objects by position and picks the interface each one goes out
 * under. Item finds the object in the label's list and hands it to InterfaceOfKind, which chooses
 * by kind code; Served then confirms the class before it builds the specific interface. A new
 * interface object is made at each request, so two requests for one object give two interfaces
 * over the same model.
 */
#include "automation/IObjectList.h"

#include "automation/IBarcode.h"
#include "automation/ICurvedText.h"
#include "automation/IGraphics.h"
#include "automation/IParagraph.h"
#include "automation/IRTFText.h"
#include "automation/IRectangle.h"
#include "automation/IText.h"
#include "label/TLabel.h"
#include "objects/TBarcode.h"
#include "objects/TGraphics.h"
#include "objects/TRectangle.h"
#include "platform/AutoVariant.h"
#include "text/TCurvedText.h"
#include "text/TParagraph.h"
#include "text/TRTFText.h"

#include <memory>

namespace {

// The interface I over the object when it is of the model class M, else IObject.
template <typename I, typename M>
AutoObjectPtr Served(TObject& object) {
  // The kind code alone is not enough to build I, which needs an M to refer to. When the code and
  // the class disagree, the client still gets the common members through IObject.
  if (auto* model = dynamic_cast<M*>(&object))
    return std::make_shared<I>(*model);
  return std::make_shared<IObject>(object);
}

}  // namespace

AutoVariant InterfaceOfKind(TObject* object) {
  if (!object)
    return {};
  switch (object->Get_Kind()) {
  case TObject::KindText: return AutoVariant(Served<IText, TText>(*object));
  // These four kinds share one model class and so one interface; a client tells them apart by the
  // Kind member.
  case TObject::KindRectangle:
  case TObject::KindLine:
  case TObject::KindInverse:
  case TObject::KindEllipse: return AutoVariant(Served<IRectangle, TRectangle>(*object));
  case TObject::KindPicture: return AutoVariant(Served<IGraphics, TGraphics>(*object));
  case TObject::KindBarcode: return AutoVariant(Served<IBarcode, TBarcode>(*object));
  case TObject::KindParagraph: return AutoVariant(Served<IParagraph, TParagraph>(*object));
  case TObject::KindRichText: return AutoVariant(Served<IRTFText, TRTFText>(*object));
  case TObject::KindCurvedText: return AutoVariant(Served<ICurvedText, TCurvedText>(*object));
  default: return AutoVariant(AutoObjectPtr(std::make_shared<IObject>(*object)));
  }
}

IObjectList::IObjectList(TLabel& label) : ModelInterface(label, "IObjectList") {
  TLabel& l = label;
  AddLong("Count", 1, [&l] { return static_cast<long>(l.GetObjects().size()); });
  AddMethod("Item", 2, {AutoIn(AutoType::Long, "Index")}, [&l](AutoArgs& a) {
    // The list is fetched at each call, so the index is checked against its present size.
    const std::vector<TObject*>& objects = l.GetObjects();
    const long index = a[0].ToLong();
    // The test for an empty list must stay, since an index below 1 passes the size test and would
    // then read element 0. With three objects, index 3 gives element 2, 4 gives the empty value,
    // and 0 or -5 gives element 0.
    if (objects.empty() || index > static_cast<long>(objects.size()))
      return AutoVariant();
    return InterfaceOfKind(objects[static_cast<size_t>(index < 1 ? 0 : index - 1)]);
  });
}
