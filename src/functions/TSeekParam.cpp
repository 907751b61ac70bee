/*
 * Compares lookup conditions, stores them and picks them from their list; the variable is a
 * pointer in memory and an ID in storage.
 */
#include "functions/TSeekParam.h"

#include "functions/RecordValues.h"
#include "label/TLabel.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

#include <algorithm>

bool TSeekParam::operator==(const TSeekParam& other) const {
  // Two unset variables match; distinct pointers match when the variables they point to compare
  // equal.
  const bool sameVariable = Variable == other.Variable || (Variable && other.Variable && *Variable == *other.Variable);
  return Field.compare(other.Field, Qt::CaseInsensitive) == 0 && Relation == other.Relation && sameVariable;
}

int TSeekParam::SetVariable(int id) {
  TVar* var = Label ? FindVar(Label->GetVariables(), id) : nullptr;
  if (!var)
    return -1;
  Variable = var;
  return 0;
}

void TSeekParam::Save(TIO& io) const {
  records::WriteString(io, Field, nullptr);
  io.Write(Relation, nullptr);
  io.Write(Variable ? Variable->ID : -1, nullptr);
}

bool TSeekParam::Load(TIO& io, const TVars& variables) {
  // Reads in the order Save writes; field and relation are replaced even when the variable is not
  // found.
  Field = records::ReadString(io);
  Relation = ReadInt(io);
  Variable = FindVar(variables, ReadInt(io));
  return Variable != nullptr;
}

TSeekParam* TSeekParams::Item(int n) const {
  // On an empty list an n of 0 passes the count test, so emptiness is checked too.
  if (n > Get_Count() || Items.empty())
    return nullptr;
  return Items[static_cast<size_t>(std::max(n, 1) - 1)].get();
}

std::unique_ptr<TSeekParam> TSeekParams::Create(const QByteArray& field) const {
  auto param = std::make_unique<TSeekParam>(Label);
  param->Field = field;
  return param;
}
