// A small in-process automation server that the automation layer's tests load with dlopen.
// Member 1 answers 42; every other member answers the number of its objects alive, so that a test
// sees them released. Its symbols from the platform layer resolve against the test program.
#include "platform/AutoObject.h"
#include <cstring>

namespace {
int alive = 0;
class Answer : public AutoObject {
public:
  Answer() { ++alive; }
  ~Answer() override { --alive; }
  std::optional<int> GetIDOfName(const QString&) const override { return 1; }
  AutoVariant Invoke(int id, AutoCallKind, AutoArgs& args) override {
    return id == 1 && args.empty() ? AutoVariant(qint32(42)) : AutoVariant(qint32(alive));
  }
};
}

extern "C" AutoObject* TandrelCreateAutoObject(const char* progId) {
  return std::strcmp(progId, "Tandrel.TestCounter") == 0 ? new Answer : nullptr;
}
