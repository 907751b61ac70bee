/*
 * Puts a label document and its label behind one automation object. The document's own members are
 * registered first as lambdas on a bare reference, then the label's members are taken over from an
 * ILabel kept inside the object. Calls come in through Invoke or Dispatch, and both test the
 * document's life token before a lambda can touch that reference.
 */
#include "automation/IVoraLabel.h"

#include "automation/AutoValues.h"
#include "automation/IVoraApp.h"
#include "automation/ModelInterface.h"
#include "label/TLabel.h"
#include "platform/AutoVariant.h"
#include "storage/voraDocument.h"

using autovalues::AnsiText;
using autovalues::Flag;

// The document must already have its label, because the pointer is dereferenced here. Only a weak
// token is kept, so this object does not prolong the document's life.
IVoraLabel::IVoraLabel(voraDocument& document)
    : Document(document.LifeToken()), Label(document.GetLabel()), LabelMembers(*document.GetLabel()) {
  voraDocument& d = document;
  const auto text = [](const char* name) { return AutoIn(AutoType::String, QString::fromLatin1(name)); };
  SetInterfaceInfo(QStringLiteral("IVoraLabel"));
  AddGet("LabelFileName", 1, [&d](AutoArgs&) { return AutoVariant(d.GetDocFileName()); });
  AddPut("LabelFileName", 1, AutoType::String, [&d](AutoArgs& a) {
    d.SetDocFileName(AnsiText(a[0]));
    return AutoVariant();
  });
  AddGet("Application", 2, [](AutoArgs&) { return AutoVariant(AutoObjectPtr(IVoraApp::Served())); });
  SetMemberDoc(2, QStringLiteral("Application object"));
  AddMethod("Save", 3, {}, [&d](AutoArgs&) { return AutoVariant(d.Save()); });
  AddMethod("Print", 4, {text("Quantity")},
            [&d](AutoArgs& a) { return Flag(d.Print(AnsiText(a[0]))); });
  AddMethod("ExecuteMacro", 5, {text("Macro")},
            [&d](AutoArgs& a) { return Flag(d.ExecuteMacro(a[0].ToString())); });
  AddMethod("ExportToPocket", 6, {text("ExportDir")},
            [&d](AutoArgs& a) { return Flag(d.ExportToPocket(AnsiText(a[0]))); });
  AddMethod("SessionStart", 7, {}, [&d](AutoArgs&) { return AutoVariant(d.SessionStart()); });
  AddMethod("SessionPrint", 8, {text("Quantity")},
            [&d](AutoArgs& a) { return AutoVariant(d.SessionPrint(AnsiText(a[0]))); });
  AddMethod("SessionEnd", 9, {}, [&d](AutoArgs&) { return AutoVariant(d.SessionEnd()); });
  AddMethod("GetLabelPreview", 10,
            {text("FileName"), AutoIn(AutoType::Long, QStringLiteral("Width")), AutoIn(AutoType::Long, QStringLiteral("Height"))},
            [&d](AutoArgs& a) {
              return AutoVariant(d.GetLabelPreview(AnsiText(a[0]), a[1].ToLong(), a[2].ToLong()));
            });
  // Raising the ids keeps the two tables apart: member 1 of ILabel is reached as 11, just after
  // GetLabelPreview with 10. A new document member would need a larger offset, which moves the
  // label ids.
  Inherit(kLabelMemberOffset, LabelMembers);
}

AutoVariant IVoraLabel::Invoke(int id, AutoCallKind kind, AutoArgs& args) {
  return Document.expired() ? AutoVariant() : AutoMemberTable::Invoke(id, kind, args);
}

AutoVariant IVoraLabel::Dispatch(int id, unsigned flags, AutoCall& call) {
  if (Document.expired())
    return {};
  // Comes before the call, so that an error found afterwards stems from this call and not from an
  // earlier one.
  ModelInterface::ClearErrorBeforeCall(*this, id, flags);
  return AutoMemberTable::Dispatch(id, flags, call);
}
