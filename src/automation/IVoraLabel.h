#pragma once
// IVoraLabel: the automation interface of a label document. Members 1 to 10 are the document's
// (its file name, saving, printing, macro lines, sessions and the preview); the members of
// ILabel follow with their member ids raised by 10 and act on the document's label. Texts of the
// file name, the print and session texts and the preview file pass through the ANSI code page;
// the macro line keeps Unicode. Print, ExecuteMacro and ExportToPocket answer the longs 0 and 1,
// the other methods booleans. An outside client's method or put starts with no error recorded. The interface refers to the document, which stays open when the
// interface goes, and which may go before it.

#include "automation/ILabel.h"
#include "platform/AutoObject.h"

class voraDocument;

class IVoraLabel : public AutoMemberTable {
public:
  static constexpr int kLabelMemberOffset = 10;

  explicit IVoraLabel(voraDocument& document);

  // Once the document is gone every member answers the empty value.
  AutoVariant Invoke(int id, AutoCallKind kind, AutoArgs& args) override;
  AutoVariant Dispatch(int id, unsigned flags, AutoCall& call) override;
  // Whether the label members act on this label (the document's label when the object was made).
  bool Serves(const TLabel& label) const { return &label == Label && !LabelMembers.IsStale(); }

private:
  std::weak_ptr<const void> Document;
  const TLabel* Label;
  ILabel LabelMembers;
};
