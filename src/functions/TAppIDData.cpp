/*
 * Keeps the row's variable and the shared list in step: adopt stores and lists a new one, dropVar
 * unlists and deletes it, and construction, assignment and destruction all go through these two.
 */
#include "functions/TAppIDData.h"

#include "functions/TAppID.h"
#include "label/TLabel.h"
#include "variables/TPromptVar.h"
#include "variables/TVars.h"

namespace {

int FreeVarID(TLabel* label, const TVars& variables) {
  return label ? NewVarID(variables, label->GetVariables(), 0) : NewVarID(variables, 0);
}

}  // namespace

TAppIDData::TAppIDData(TLabel* label, TVars& variables, bool makeVariable) : Label(label), Variables(&variables) {
  if (!makeVariable)
    return;
  auto var = std::make_unique<TPromptVar>(label, FreeVarID(label, variables));
  var->DefaultType = TPromptVar::kFixedDefault;
  adopt(std::move(var));
}

TAppIDData::~TAppIDData() { dropVar(); }

TAppIDData& TAppIDData::operator=(const TAppIDData& source) {
  if (this == &source)
    return *this;
  // The old variable goes before a free ID is sought, so the copy can take over its ID.
  dropVar();
  if (source.Var) {
    auto copy = std::make_unique<TPromptVar>(*source.Var);
    copy->ID = FreeVarID(Label, *Variables);
    adopt(std::move(copy));
  }
  AppID = source.AppID;
  Multiplier = source.Multiplier;
  bCalcCheckDigit = source.bCalcCheckDigit;
  return *this;
}

void TAppIDData::UpdateVar(const TAppID* app) {
  if (!app || !Var)
    return;
  // A length already in range stays; with 3 to 20 allowed, 25 becomes 20.
  if ((app->Attributes & TAppID::kMinimumLength) && (Var->Length < app->MinLen || Var->Length > app->MaxLen))
    Var->Length = app->MaxLen;
  if (app->Attributes & TAppID::kFixedLength)
    Var->FixedLength = true;
  Var->FormatID = (app->Attributes & TAppID::kNumeric) ? 1 : 2;
}

TAppID* TAppIDData::GetAppID() const { return FindAppID(AppID); }

int TAppIDData::DataLength() const {
  const TAppID* app = GetAppID();
  if (!app)
    return 0;
  // Length index 3 stands for 2 x 3 + 1 = 7 characters.
  return app->UseLength ? 2 * Multiplier + 1 : app->MaxLen;
}

void TAppIDData::adopt(std::unique_ptr<TPromptVar> var) {
  Var = var.release();
  Variables->Add(Var);
}

void TAppIDData::dropVar() {
  if (!Var)
    return;
  // Unlisting comes first, or the list would hold a pointer to freed memory.
  Variables->Detach(*Var);
  delete Var;
  Var = nullptr;
}
