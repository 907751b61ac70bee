/*
 * Builds a wizard frame from one page table and afterwards answers questions about its pages from
 * the same table. Page lookups go through a bounds-checked helper, so an index outside the table
 * gives 0. Notifications take another path: Respond asks Find for a matching entry in the response
 * table and runs its handler.
 */
#include "wizards/TObjectWizard.h"

#include "core/TDeskTop.h"

#include <utility>

// The base class is initialised before Kind, so the category and section lists are read from the
// parameter while it is still whole; only then is it moved.
TObjectWizard::TObjectWizard(TObject& object, TObjectWizardKind kind, bool editing)
    : TWizzardFlow(categoriesOf(kind.pages), sectionsOf(kind.pages), int(kind.pages.size()),
                   FrameIdTable(kind.showModeText)),
      Object(&object),
      Kind(std::move(kind)),
      bEditing(editing) {
  SetHelpTopic(Kind.helpTopic);
  SetShowMode((DeskTop.nWizardUsage & Kind.usageBit) == 0);
}

std::vector<std::int32_t> TObjectWizard::FrameIdTable(std::int32_t showModeText) {
  return {1502, 1503, 1508, 1509, 1519, showModeText, 1504, 1505};
}

std::vector<tagCATEGORYDEF> TObjectWizard::categoriesOf(const std::vector<TObjectWizardPage>& pages) {
  std::vector<tagCATEGORYDEF> categories;
  // A category's number is its index in the page table, so both lists keep the table's order.
  for (size_t i = 0; i < pages.size(); ++i)
    categories.push_back({std::int32_t(i), pages[i].section, pages[i].heading, pages[i].flags});
  return categories;
}

std::vector<tagV3WIZSECTION> TObjectWizard::sectionsOf(const std::vector<TObjectWizardPage>& pages) {
  std::vector<tagV3WIZSECTION> sections;
  for (const TObjectWizardPage& page : pages)
    sections.push_back({page.heading, page.subHeading});
  return sections;
}

const TObjectWizardPage* TObjectWizard::page(int index) const {
  return index >= 0 && index < int(Kind.pages.size()) ? &Kind.pages[size_t(index)] : nullptr;
}

std::int32_t TObjectWizard::GetPageTemplate(int index) const {
  const TObjectWizardPage* row = page(index);
  return row ? row->templateId : 0;
}

std::int32_t TObjectWizard::GetPageHelpId(int index) const {
  const TObjectWizardPage* row = page(index);
  if (!row)
    return 0;
  return bEditing ? row->helpIdEditing : row->helpId;
}

void TObjectWizard::CBShowModeClicked(bool checked) {
  SetShowMode(checked);
  if (checked)
    DeskTop.nWizardUsage &= ~Kind.usageBit;
  else
    DeskTop.nWizardUsage |= Kind.usageBit;
  DeskTop.Save(false);
}

const TWizardResponse* TObjectWizard::Find(int controlId, int notification) {
  // The table comes from a virtual method, which a constructor could not dispatch to the derived
  // wizard, hence the late build. The first matching entry wins.
  if (!bResponsesBuilt) {
    Responses = ResponseTable();
    bResponsesBuilt = true;
  }
  for (const TWizardResponse& entry : Responses)
    if (entry.controlId == controlId && entry.notification == notification)
      return &entry;
  return nullptr;
}

bool TObjectWizard::Respond(int controlId, int notification) {
  const TWizardResponse* entry = Find(controlId, notification);
  if (!entry)
    return false;
  entry->run();
  return true;
}
