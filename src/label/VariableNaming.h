#pragma once
// The one object that shows a variable as its own: a label that is opened names such an object's
// variable after the object, so a renamed variable renames that object too (database fields keep
// their names). None when no object or several show the variable.

class TLabel;
class TObject;
class TVar;

TObject* ObjectNamingVariable(TLabel& label, const TVar& var);
