/*
 * Appends check characters to the input's value. The algorithm is kept by name and looked up at
 * each use, so SetupOutputVars, which sizes the output, and F, which fills it, both depend on the
 * library loaded at that moment.
 */
#include "functions/TAlgoOperator.h"

#include "core/DetailText.h"
#include "core/Globals.h"
#include "functions/RecordValues.h"
#include "outside/checkdigit/TAlgo.h"
#include "variables/TVar.h"

#include <vector>

TAlgoOperator::TAlgoOperator(TLabel* label, int id, TVars& variables, bool makeOutput) : TOperator(label, id) {
  Kind = OperatorCheckDigit;
  if (makeOutput)
    makeOutputVar(variables, "Digitor");
}

TAlgoOperator::TAlgoOperator(const TOperator& blank) : TOperator(blank) { Kind = OperatorCheckDigit; }

bool TAlgoOperator::LoadOwnValues(TIO& io, TVars& /*variables*/) {
  AlgoName = records::ReadString(io);
  return true;
}

bool TAlgoOperator::DoSave(TIO& io) {
  TOperator::DoSave(io);
  records::WriteString(io, AlgoName, "AlgoName");
  return true;
}

TAlgoOperator& TAlgoOperator::operator=(const TOperator& source) {
  TOperator::operator=(source);
  Kind = OperatorCheckDigit;
  // A source of another kind has no algorithm, so the present name is kept then.
  if (const auto* algo = dynamic_cast<const TAlgoOperator*>(&source); algo && algo != this)
    AlgoName = algo->AlgoName;
  return *this;
}

int TAlgoOperator::algorithm() const { return Algo ? Algo->GetID(AlgoName.toStdString()) : -1; }

void TAlgoOperator::SetupOutputVars() {
  TVar* output = firstOutput();
  TVar* input = firstInput();
  if (!output || !input)
    return;
  const int id = algorithm();
  // An unknown algorithm reserves one character: an input of 12 gives an output of 13. Algo is
  // used only with an ID of 0 or more, which also means that it is not null.
  output->Length = input->FullLength() + (id < 0 ? 1 : Algo->GetCDLen(id));
  UpdateObjectsOfOutputVar(output);
}

int TAlgoOperator::F() {
  TVar* output = nullptr;
  TVoraContents value;
  if (const int missing = readSingleInput(output, value))
    return missing;
  const int id = algorithm();
  if (id < 0)
    return kUnknownAlgorithm;
  const QByteArray data = value.GetNarrow();
  // For 12 bytes of data this is 23 zeroed bytes: the value, room for rewriting it and a
  // terminator.
  std::vector<char> work(static_cast<size_t>(data.size()) + kCheckRoom + 1, '\0');
  std::copy(data.begin(), data.end(), work.begin());
  unsigned char check[kCheckRoom + 1] = {};
  Algo->Calc(id, work.data(), check, kCheckRoom);
  // The value is taken from work, not data, because the library may have rewritten it.
  TVoraContents result(QByteArray(work.data()) + QByteArray(reinterpret_cast<const char*>(check)));
  return takeResult(*output, output->SetCurrentValue(result));
}

int TAlgoOperator::PrepareParams(char* buffer, int size, bool append) {
  return PutDetailText(buffer, size, StartText(buffer, append) + "FuncName=" + Name + "\r\nFuncAlgoName=" + AlgoName + "\r\n");
}
