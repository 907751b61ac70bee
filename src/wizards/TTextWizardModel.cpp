#include "wizards/TTextWizardModel.h"

#include "functions/TOperator.h"
#include "objects/TObject.h"
#include "variables/TPicture.h"
#include "variables/TVar.h"

namespace {

// Input pictures of a currency conversion's result.
bool isCurrencyPicture(int type) { return type == PictureFloat || type == PictureMoney; }

}  // namespace

TTextWizardModel::TTextWizardModel(TObject& text, bool editing, bool preset)
    : TVariableObjectWizard(text, {TObject::KindText, PageTable(), kHelpTopic, kUsageBit}, editing, preset) {}

std::vector<TObjectWizardPage> TTextWizardModel::PageTable() {
  return VariablePages({"IDSEC_TEXTOBJ_GENERAL", 1521, 1480, 1481, 7541, 7541, 0}, 7544, 8021);
}

int TTextWizardModel::FunctionOutputPage(const TVar& var) const {
  if (isCurrencyPicture(var.Get_PictureType()))
    return PromptPage;
  const TOperator* parent = var.FindParentOperator();
  return parent && parent->IsConcatenate() ? LinkedPage : GeneralPage;
}

void TTextWizardModel::SetupWindow() {
  TVariableObjectWizard::SetupWindow();
  const TVar* var = GetObject().GetVariable();
  bFunctionResult = var && var->InputType == InputFunctionOutput && GetStartPage() == GeneralPage;
}
