#pragma once
// What the object wizards (text, barcode, rectangle, ellipse) share, without a window: the page
// table each is built from, its help topic and the bit of the preference "WizardUsage" that its
// show-mode box stands for. A wizard works on the object it is given and never owns it.
//
// A page table row gives the page's section name, dialog template, heading and sub-heading, help
// ids (one while a new object is made, one while an existing one is edited) and flag word. The
// frame gets from it the category list (section, heading, flag) and the headings. The show-mode box
// shows the wizard's bit as it finds it (checked while the bit is clear), clears the bit when it is
// checked and sets it when it is cleared; the preferences are saved at once, so the choice stays
// whatever the wizard's result. A wizard whose bit decides something names it on the box in words
// of its own: the text wizard's bit sends new texts through it, and its box says that a checked box
// has them typed on the label instead.

#include "outside/common/TWizzardFlow.h"
#include "wizards/WizardResponses.h"

#include <QByteArray>

#include <cstdint>
#include <vector>

class TObject;

struct TObjectWizardPage {
  QByteArray section;
  std::int32_t templateId;
  std::int32_t heading;
  std::int32_t subHeading;
  std::int32_t helpId;
  std::int32_t helpIdEditing;
  std::uint16_t flags;
};

// What sets one object wizard apart: the object kind it edits, its pages, its help topic, its
// "WizardUsage" bit and the words of its show-mode box.
struct TObjectWizardKind {
  std::int32_t objectKind;
  std::vector<TObjectWizardPage> pages;
  int helpTopic;
  std::uint32_t usageBit;
  // The text of the show-mode box: the frame's own, or the wizard's.
  std::int32_t showModeText = 1507;
};

class TObjectWizard : public TWizzardFlow {
public:
  // The frame's dialog template and the template list the two nine-page wizards hand over: their
  // pages' templates and a tenth value after them.
  static constexpr int kFrameTemplate = 44;
  static constexpr std::int32_t kTemplateListEnd = 1591;

  TObjectWizard(TObject& object, TObjectWizardKind kind, bool editing);

  // The frame texts of the object wizards, with the words of the show-mode box given.
  static std::vector<std::int32_t> FrameIdTable(std::int32_t showModeText);

  TObject& GetObject() const { return *Object; }
  bool IsEditing() const { return bEditing; }
  std::int32_t GetObjectKind() const { return Kind.objectKind; }
  std::uint32_t GetUsageBit() const { return Kind.usageBit; }
  const std::vector<TObjectWizardPage>& GetPages() const { return Kind.pages; }
  // The dialog template of a page, and its help id for this run (0 outside the pages).
  std::int32_t GetPageTemplate(int page) const;
  std::int32_t GetPageHelpId(int page) const;

  // Checked clears the wizard's bit of "WizardUsage", cleared sets it; the preferences are saved.
  void CBShowModeClicked(bool checked) override;

  // The entry of the response table for a notification of a control; none when the wizard does
  // not answer it.
  const TWizardResponse* Find(int controlId, int notification);
  // Runs the handler of that entry; false when there is none.
  bool Respond(int controlId, int notification);

protected:
  // The wizard's own table; built once, on the first notification.
  virtual TWizardResponseTable ResponseTable() { return {}; }

private:
  static std::vector<tagCATEGORYDEF> categoriesOf(const std::vector<TObjectWizardPage>& pages);
  static std::vector<tagV3WIZSECTION> sectionsOf(const std::vector<TObjectWizardPage>& pages);
  const TObjectWizardPage* page(int index) const;

  TObject* Object;
  TObjectWizardKind Kind;
  bool bEditing;
  TWizardResponseTable Responses;
  bool bResponsesBuilt = false;
};
