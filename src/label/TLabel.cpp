#include "label/TLabel.h"

#include "printer/TSVisor.h"
#include "variables/TFormat.h"
#include "variables/TVar.h"

#include <algorithm>

TLabel::TLabel() : Variables(this), Supervisor(std::make_unique<TSVisor>()) { UpdateFormats(); }

TLabel::~TLabel() {
  for (TVar* var : Variables)
    delete var;
  Variables.FlushList();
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
