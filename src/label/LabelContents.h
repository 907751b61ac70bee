#pragma once
// Freeing what a label, a clipboard transfer or an undo record owns, in the order their references
// need: objects refer to variables and functions, functions to variables. Every owner frees through
// here, so that none forgets a list or frees a variable before its users.

#include <vector>

class TObject;
class TOperators;
class TVars;

// Deletes the elements and leaves the lists empty.
void FreeContents(std::vector<TObject*>& objects, TOperators& operators, TVars& variables);
void FreeContents(TOperators& operators, TVars& variables);
