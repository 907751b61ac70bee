#include "automation/IVoraLabel.h"

#include "automation/IVoraApp.h"
#include "label/TLabel.h"
#include "outside/common/TVoraContents.h"
#include "storage/voraDocument.h"

namespace {

// A text as it arrives through the ANSI code page.
QString VoraLabelAnsiText(const AutoVariant& value) {
  return TVoraContents(TVoraContents(value.ToString()).GetNarrow()).GetWide();
}

AutoVariant VoraLabelLong(bool on) { return AutoVariant(static_cast<qint32>(on ? 1 : 0)); }

} // namespace

IVoraLabel::IVoraLabel(voraDocument& document) : LabelMembers(*document.GetLabel()) {
  voraDocument& d = document;
  const AutoParam text = AutoIn(AutoType::String);
  AddGet("LabelFileName", 1, [&d](AutoArgs&) { return AutoVariant(d.GetDocFileName()); });
  AddPut("LabelFileName", 1, AutoType::String, [&d](AutoArgs& a) {
    d.SetDocFileName(VoraLabelAnsiText(a[0]));
    return AutoVariant();
  });
  AddGet("Application", 2, [](AutoArgs&) { return AutoVariant(AutoObjectPtr(IVoraApp::Served())); });
  AddMethod("Save", 3, {}, [&d](AutoArgs&) { return AutoVariant(d.Save()); });
  AddMethod("Print", 4, {text}, [&d](AutoArgs& a) { return VoraLabelLong(d.Print(VoraLabelAnsiText(a[0]))); });
  AddMethod("ExecuteMacro", 5, {text}, [&d](AutoArgs& a) { return VoraLabelLong(d.ExecuteMacro(a[0].ToString())); });
  AddMethod("ExportToPocket", 6, {text},
            [&d](AutoArgs& a) { return VoraLabelLong(d.ExportToPocket(VoraLabelAnsiText(a[0]))); });
  AddMethod("SessionStart", 7, {}, [&d](AutoArgs&) { return AutoVariant(d.SessionStart()); });
  AddMethod("SessionPrint", 8, {text}, [&d](AutoArgs& a) { return AutoVariant(d.SessionPrint(VoraLabelAnsiText(a[0]))); });
  AddMethod("SessionEnd", 9, {}, [&d](AutoArgs&) { return AutoVariant(d.SessionEnd()); });
  const AutoParam pixels = AutoIn(AutoType::Long);
  AddMethod("GetLabelPreview", 10, {text, pixels, pixels}, [&d](AutoArgs& a) {
    return AutoVariant(d.GetLabelPreview(VoraLabelAnsiText(a[0]), a[1].ToLong(), a[2].ToLong()));
  });
}

std::optional<int> IVoraLabel::GetIDOfName(const QString& name) const {
  if (std::optional<int> own = AutoMemberTable::GetIDOfName(name))
    return own;
  if (std::optional<int> label = LabelMembers.GetIDOfName(name))
    return *label + kLabelMemberOffset;
  return std::nullopt;
}

AutoVariant IVoraLabel::Invoke(int id, AutoCallKind kind, AutoArgs& args) {
  if (id > kLabelMemberOffset)
    return LabelMembers.Invoke(id - kLabelMemberOffset, kind, args);
  return AutoMemberTable::Invoke(id, kind, args);
}
