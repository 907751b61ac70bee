/*
 * Wraps each ErrorHandler call in a scope object that holds the global bSilentError at true.
 */
#include "variables/SilentReport.h"

#include "core/ErrorHandler.h"
#include "core/TSilentError.h"

namespace {

class SilentScope {
public:
  SilentScope() : previous_(bSilentError) { bSilentError = true; }
  // Puts back the saved value rather than false, so a caller that was already silent stays silent.
  ~SilentScope() { bSilentError = previous_; }
  SilentScope(const SilentScope&) = delete;
  SilentScope& operator=(const SilentScope&) = delete;

private:
  bool previous_;
};

}  // namespace

void ReportSilently(int id) {
  SilentScope silent;
  ErrorHandler(id);
}

void ReportSilently(int id, const QByteArray& text) {
  SilentScope silent;
  ErrorHandler(id, 0, nullptr, text.constData());
}
