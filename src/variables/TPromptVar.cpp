#include "variables/TPromptVar.h"

#include "label/TLabel.h"
#include "outside/common/TIO.h"

namespace {

// Writers of this generation counted prompt types from 1.
constexpr int kGenerationWithShiftedPromptTypes = 7;
constexpr int kLastPromptType = 3;
// Labels above this version store ValueRequired.
constexpr int kVersionWithValueRequired = 16;

}  // namespace

TPromptVar::TPromptVar(TLabel* label) : TVar(label) {}

TPromptVar::TPromptVar(TLabel* label, int id) : TVar(label, id) {}

TPromptVar::TPromptVar(const TPromptVar& source)
    : TVar(source),
      Prompt(source.Prompt),
      PromptType(source.PromptType),
      DefaultType(source.DefaultType),
      bDynamicValue(source.bDynamicValue),
      bValueRequired(source.bValueRequired) {
  DefaultValue = source.DefaultValue;
  InputType = InputPrompted;
}

TVar* TPromptVar::Clone() const { return new TPromptVar(*this); }

bool TPromptVar::DoSave(TIO& io) {
  if (!TVar::DoSave(io))
    return false;
  io.Write(Prompt.toStdString(), "Prompt", 1);
  io.Write(int(PromptType), "PromptType");
  io.Write(DefaultValue.GetNarrow().toStdString(), "DefaultValue", 0);
  io.SetCurrentStream(19);
  io.Write(DefaultValue, "DefaultValue");
  io.ResetCurrentStream();
  io.Write(int(DefaultType), "DefaultType");
  io.Write(bDynamicValue, "DynamicValue");
  if (labelVersion() > kVersionWithValueRequired)
    io.Write(bValueRequired, "ValueRequired");
  return true;
}

bool TPromptVar::Load(TIO& io) {
  if (!TVar::Load(io))
    return false;
  LoadPromptValues(io);
  return true;
}

void TPromptVar::LoadPromptValues(TIO& io) {
  std::string text;
  io.Read(text);
  Prompt = QByteArray::fromStdString(text);
  int value = 0;
  io.Read(value);
  PromptType = value;
  io.Read(text);
  DefaultValue = TVoraContents(QByteArray::fromStdString(text));
  io.SetCurrentStream(19);
  try {
    io.Read(DefaultValue);
  } catch (const TIOError&) {
  }
  io.ResetCurrentStream();
  io.Read(value);
  DefaultType = value;
  io.Read(bDynamicValue);
  if (labelVersion() > kVersionWithValueRequired)
    io.Read(bValueRequired);
  if (Label && Label->GetWriterGeneration() == kGenerationWithShiftedPromptTypes) {
    --PromptType;
    if (PromptType < 0)
      PromptType = kLastPromptType;
  }
  if (Lifetime > 0)
    Lifetime = -1;
}
