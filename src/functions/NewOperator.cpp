#include "functions/NewOperator.h"

#include "core/RunLog.h"

#include "functions/TAlgoOperator.h"
#include "functions/TConcOperator.h"
#include "functions/TDateAddOperator.h"
#include "functions/TEan128Operator.h"
#include "functions/TEuroOperator.h"
#include "functions/TExternalOperator.h"
#include "functions/TLinFuncOperator.h"
#include "functions/TSeekOperator.h"
#include "functions/TSubsetOperator.h"
#include "outside/common/TIOValues.h"

#include <string>

std::unique_ptr<TOperator> NewOperatorOfKind(int kind, const TOperator& blank) {
  switch (kind) {
  case OperatorConcatenate:
    return std::make_unique<TConcOperator>(blank);
  case OperatorSubset:
    return std::make_unique<TSubsetOperator>(blank);
  case OperatorLinear:
    return std::make_unique<TLinFuncOperator>(blank);
  case OperatorGS1:
  case OperatorGS1Stored:
    return std::make_unique<TEan128Operator>(blank);
  case OperatorCheckDigit:
    return std::make_unique<TAlgoOperator>(blank);
  case OperatorDateAddition:
    return std::make_unique<TDateAddOperator>(blank);
  case OperatorCurrency:
    return std::make_unique<TEuroOperator>(blank);
  case OperatorLookup:
    return std::make_unique<TSeekOperator>(blank);
  case OperatorExternal:
    return std::make_unique<TExternalOperator>(blank);
  default:
    return nullptr;
  }
}

namespace {

std::unique_ptr<TOperator> KindFrom(int kind, const TOperator& blank) {
  std::unique_ptr<TOperator> op = NewOperatorOfKind(kind, blank);
  if (!op)
    throw TIOError("a function of kind " + std::to_string(kind) + " cannot be read");
  return op;
}

// A record in the block of a kind is that kind's function, whatever kind it names (a damaged file):
// saved under the kind it names it would stand in another block and be read there as another
// function. A GS1 function keeps which of its two kinds it is.
int KindInBlock(int named, int block) {
  const bool gs1 = block == OperatorGS1 && (named == OperatorGS1 || named == OperatorGS1Stored);
  return gs1 ? named : block;
}

std::unique_ptr<TOperator> ReadRecord(TLabel* label, TIO& io, TVars& variables, int kind) {
  TOperator blank(label);
  std::unique_ptr<TOperator> op;
  bool loaded = false;
  if (kind != OperatorBlank) {
    op = KindFrom(kind, blank);
    loaded = op->Load(io, variables);
    op->Kind = KindInBlock(op->Kind, kind);
  } else {
    loaded = blank.LoadBase(io, variables);
    op = KindFrom(blank.Kind, blank);
    loaded = loaded && op->LoadOwnValues(io, variables);
    if (loaded)
      op->ListAsDependant();
  }
  if (!loaded) {
    WriteLog("Function %d (%s) could not be loaded\r\n", op->ID, op->Name.constData());
    return nullptr;
  }
  return op;
}

}  // namespace

// The record is read as TOperator::Save delimits it; a failure in the main stream still ends it.
std::unique_ptr<TOperator> ReadOperator(TLabel* label, TIO& io, TVars& variables, int kind) {
  std::unique_ptr<TOperator> op;
  ReadDelimitedRecord(io, [&] { op = ReadRecord(label, io, variables, kind); });
  return op;
}
