#include "platform/ThreadNumericLocale.h"

ThreadNumericLocale::ThreadNumericLocale(const char* name) {
  // The thread's locale as it is, with its numbers from the named locale; newlocale takes the copy
  // over when it succeeds.
  const locale_t current = duplocale(uselocale(static_cast<locale_t>(nullptr)));
  if (!current)
    return;
  pinned_ = newlocale(LC_NUMERIC_MASK, name, current);
  if (!pinned_) {
    freelocale(current);
    return;
  }
  previous_ = uselocale(pinned_);
}

ThreadNumericLocale::~ThreadNumericLocale() {
  if (!pinned_)
    return;
  uselocale(previous_);
  freelocale(pinned_);
}
