#pragma once
// What the automation targets call: a label document with one object of each kind and a prompted
// variable, served as automation objects in a pool that the objects calls hand back join; and an
// argument of any type taken from the input. The document's own members that write files or print
// (ids 1 to 10 but Application) are left out: their paths come from the client and are not what
// these targets read.

#include "harness/FuzzInput.h"
#include "platform/AutoObject.h"
#include "storage/voraDocument.h"

#include <vector>

namespace fuzz {

class AutomationPool {
public:
  static constexpr size_t kMaxObjects = 64;

  AutomationPool();
  // Calls the member of the object at index (taken modulo the pool's size); an object handed back
  // joins the pool. A left-out member, and the object's AutoError, are nothing.
  void Call(size_t index, int id, unsigned flags, AutoCall& call);
  // The object at index (modulo the pool's size); null where a call handed back none.
  AutoObject* At(size_t index) const { return objects_[index % objects_.size()].get(); }
  // An argument of any type: a number, a flag, a fraction, a text or an object of the pool.
  AutoVariant Argument(Input& input) const;

private:
  voraDocument document_;
  std::vector<AutoObjectPtr> objects_;
};

}  // namespace fuzz
