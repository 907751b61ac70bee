#pragma once
// Makes a variable of the class its kind needs.

class TLabel;
class TVar;

// A new variable of the label: a TPromptVar for a prompted kind, a TClockVar for a computer or
// printer clock, a plain TVar for every other kind. The kind itself is left for the caller to set.
TVar* NewVarOfKind(TLabel* label, int inputType);
