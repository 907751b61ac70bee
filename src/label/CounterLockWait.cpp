/*
 * Keeps one maker for the whole program in a function-local static; Make calls it, or returns null
 * when empty.
 */
#include "label/CounterLockWait.h"

namespace {

CounterLockWait::Maker& InstalledMaker() {
  static CounterLockWait::Maker maker;
  return maker;
}

}  // namespace

void CounterLockWait::SetMaker(Maker maker) { InstalledMaker() = std::move(maker); }

std::unique_ptr<CounterLockWait> CounterLockWait::Make(const QString& holder) {
  return InstalledMaker() ? InstalledMaker()(holder) : nullptr;
}
