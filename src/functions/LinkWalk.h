#pragma once
// Guards for the walks over the links between variables and functions. The label refuses a link
// that closes a circle, but a file may still hold one; every walk therefore remembers the
// functions it is inside and treats meeting one of them again as the end of that branch.

#include <unordered_set>

class TLabel;
class TOperator;
class TVar;
class TVars;

// The functions the walk is inside of.
class LinkPath {
public:
  bool IsInside(const TOperator* op) const { return Inside.count(op) != 0; }

private:
  friend class LinkStep;
  std::unordered_set<const TOperator*> Inside;
};

// One step of a walk into a function; IsCircle tells that the walk was inside it already.
class LinkStep {
public:
  LinkStep(LinkPath& path, const TOperator* op) : Path(path), Op(op), Circle(!path.Inside.insert(op).second) {}
  ~LinkStep() {
    if (!Circle)
      Path.Inside.erase(Op);
  }
  LinkStep(const LinkStep&) = delete;
  LinkStep& operator=(const LinkStep&) = delete;
  bool IsCircle() const { return Circle; }

private:
  LinkPath& Path;
  const TOperator* Op;
  bool Circle;
};

// Whether the function's outputs, or the outputs of the functions they feed at any depth,
// include the variable.
bool OutputsReach(const TOperator& op, const TVar& var);
// Whether the variable feeds the function, directly or through further functions.
bool VariableFeeds(const TVar& var, const TOperator& op);
// Whether the function has a used output; the walk over further functions ends at a circle.
bool OperatorUsed(const TOperator& op, bool anyFunction, LinkPath& path);
