#pragma once
// A function's reference to one of its input variables (the x of a linear function, the amounts
// of a date addition) that a paste keeps by the variable's name.

#include <QByteArray>

class TVar;
class TVars;

struct NamedVarRef {
  TVar* Var = nullptr;
  QByteArray Name;

  int ID() const;
  // Before a paste: the variable's long name, or none.
  void NoteName();
  // After a paste: the variable of that name among the inputs, none for no name.
  void BindByName(const TVars& inputs);
  void Change(const TVar* old, TVar* now) {
    if (Var == old)
      Var = now;
  }
  // Binds the variable of the ID among the inputs; false when the ID is not there.
  bool BindByID(const TVars& inputs, int id);
};
