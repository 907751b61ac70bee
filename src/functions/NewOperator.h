#pragma once
// Makes the function of a kind from the blank function a record is read into.

#include <memory>

class TOperator;

// The kind's function, copied from blank; none for a kind this program cannot read.
std::unique_ptr<TOperator> NewOperatorOfKind(int kind, const TOperator& blank);

class TIO;
class TLabel;
class TVars;

// Reads one function record of the kind, its IDs resolved against variables; with kind 0 the kind
// is taken from the record itself (the XML form keeps no blocks by kind). None when the record
// cannot be used; a kind this program cannot read throws TIOError, as the rest of the section
// cannot be found then.
std::unique_ptr<TOperator> ReadOperator(TLabel* label, TIO& io, TVars& variables, int kind);
