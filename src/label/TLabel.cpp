#include "label/TLabel.h"

#include "core/TDeskTop.h"
#include "core/TExportDef.h"
#include "functions/TOperator.h"
#include "objects/TObject.h"
#include "printer/TSVisor.h"
#include "variables/TFormat.h"
#include "variables/TVar.h"

#include <algorithm>

TLabel::TLabel() : Variables(this), Operators(this), Supervisor(std::make_unique<TSVisor>()) { UpdateFormats(); }

// Objects and functions refer to variables, so they go first.
TLabel::~TLabel() {
  for (TObject* object : Objects)
    delete object;
  Objects.clear();
  for (TOperator* op : Operators)
    delete op;
  Operators = TOperators(this);
  for (TVar* var : Variables)
    delete var;
  Variables.FlushList();
}

void TLabel::AttachObject(TObject* object) { Objects.push_back(object); }

void TLabel::DetachObject(TObject* object, bool deleteIt) {
  auto found = std::find(Objects.begin(), Objects.end(), object);
  if (found == Objects.end())
    return;
  Objects.erase(found);
  if (deleteIt)
    delete object;
}

void TLabel::UpdateFormats() {
  for (const auto& format : GlobFormats) {
    if (!FindFormat(format->ID)) {
      auto at = std::upper_bound(Formats.begin(), Formats.end(), format->ID,
                                 [](int id, const TFormat* f) { return id < f->ID; });
      Formats.insert(at, format.get());
    }
  }
  for (TVar* var : Variables)
    var->ResolveFormat();
}

TFormat* TLabel::FindFormat(int id) const {
  auto found = std::find_if(Formats.begin(), Formats.end(), [id](const TFormat* f) { return f->ID == id; });
  return found == Formats.end() ? nullptr : *found;
}

TExportDef* TLabel::GetExportDef() {
  if (!ExportDef) {
    TExportDriver driver{[this] { return Supervisor->GetGeneralData(); }, {}};
    ExportDef = std::make_unique<TExportDef>(std::move(driver), DeskTop.sSystemDir);
    if (!ExportDef->ReadConfigFile())
      ExportDef->AllowAll();
  }
  return ExportDef.get();
}
