// The automation object that each model class hands its clients. The model classes declare
// GetUnknown; the wrappers are made here, beside them, so that the model folders need not know
// the automation layer above them.

#include "automation/IBarcode.h"
#include "automation/ICurvedText.h"
#include "automation/IDatabase.h"
#include "automation/IExtFunction.h"
#include "automation/IFunction.h"
#include "automation/IGraphics.h"
#include "automation/ILabel.h"
#include "automation/IObject.h"
#include "automation/IOleObject.h"
#include "automation/IParagraph.h"
#include "automation/IRTFText.h"
#include "automation/IRectangle.h"
#include "automation/IText.h"
#include "automation/IVar.h"
#include "automation/IVariableList.h"
#include "automation/IVoraLabel.h"
#include "functions/TExternalOperator.h"
#include "functions/TOperator.h"
#include "functions/TSeekOperator.h"
#include "label/TLabel.h"
#include "objects/TBarcode.h"
#include "objects/TGraphics.h"
#include "objects/TObject.h"
#include "objects/TOleObject.h"
#include "objects/TRectangle.h"
#include "platform/AutoVariant.h"
#include "text/TCurvedText.h"
#include "text/TParagraph.h"
#include "text/TRTFText.h"
#include "text/TText.h"
#include "variables/TVar.h"
#include "storage/voraDocument.h"
#include "variables/TVars.h"

#include <memory>

// A document without a label (none is made until it opens or is new) has no interface.
AutoObjectPtr voraDocument::GetUnknown() {
  if (!GetLabel())
    return nullptr;
  // The document holds its interface only weakly, so clients that ask while another still holds it
  // share one object. Once the last client lets go, lock() gives null and the next request makes a
  // new one.
  std::shared_ptr<IVoraLabel> object = AutomationObject.lock();
  // A living interface is reused only while it serves the label the document has now; otherwise
  // clients that still hold it keep the old object and new requests get a fresh one.
  if (!object || !object->Serves(*GetLabel())) {
    // The local shared pointer must own the new object first. Assigned straight to the weak
    // member, it would be destroyed at the end of that statement.
    object = std::make_shared<IVoraLabel>(*this);
    AutomationObject = object;
  }
  return object;
}

// Unlike the document's interface this one is not remembered: each request makes a separate
// wrapper, so two pointers for the same label differ and comparing them does not tell whether the
// model object is the same.
AutoObjectPtr TLabel::GetUnknown() { return std::make_shared<ILabel>(*this); }

// In each of these definitions *this has the type of the class being defined, so the wrapper's
// constructor receives the object as that class and not as a plain TObject.
AutoObjectPtr TObject::GetUnknown() { return std::make_shared<IObject>(*this); }
AutoObjectPtr TBarcode::GetUnknown() { return std::make_shared<IBarcode>(*this); }
AutoObjectPtr TGraphics::GetUnknown() { return std::make_shared<IGraphics>(*this); }
AutoObjectPtr TOleObject::GetUnknown() { return std::make_shared<IOleObject>(*this); }
AutoObjectPtr TRectangle::GetUnknown() { return std::make_shared<IRectangle>(*this); }
AutoObjectPtr TText::GetUnknown() { return std::make_shared<IText>(*this); }
AutoObjectPtr TCurvedText::GetUnknown() { return std::make_shared<ICurvedText>(*this); }
AutoObjectPtr TParagraph::GetUnknown() { return std::make_shared<IParagraph>(*this); }
AutoObjectPtr TRTFText::GetUnknown() { return std::make_shared<IRTFText>(*this); }

AutoObjectPtr TVar::GetUnknown() { return std::make_shared<IVar>(*this); }
AutoObjectPtr TVars::GetUnknown() { return std::make_shared<IVariableList>(*this); }

// make_shared needs the full definition of the wrapper, so a further model class needs its
// wrapper's header included above as well as its line here.
AutoObjectPtr TOperator::GetUnknown() { return std::make_shared<IFunction>(*this); }
AutoObjectPtr TExternalOperator::GetUnknown() { return std::make_shared<IExtFunction>(*this); }
AutoObjectPtr TSeekOperator::GetUnknown() { return std::make_shared<IDatabase>(*this); }
