#pragma once
// What a test needs beyond the program: a tool or library that tools/packages.txt lists, or a
// private server one of them brings (PrivateCups.h, PostgresServer.h). Where it is missing or does
// not run, NOT_AVAILABLE ends the test with the reason: skipped on a machine that may lack packages,
// failed where every package is installed (`make test`, and so CI, set TANDREL_ALL_PACKAGES=1), so
// that no check vanishes unseen there. A reason that starts with kNotRoot (the test needs the
// superuser) is a skip everywhere; it is the one skip CI accepts (tools/test-summary.py).

#include <QString>

#include <cctype>
#include <string>

#include <gtest/gtest.h>

namespace prerequisites {

inline constexpr char kNotRoot[] = "not root";

inline bool AllPackagesInstalled() { return qEnvironmentVariableIntValue("TANDREL_ALL_PACKAGES") == 1; }

inline std::string Text(const std::string& reason) { return reason; }
inline std::string Text(const char* reason) { return reason; }
inline std::string Text(const QString& reason) { return reason.toStdString(); }

// Whether the reason is kNotRoot, alone or followed by its explanation ("not root: ...").
inline bool NeedsTheSuperuser(const std::string& reason) {
  const std::string word = kNotRoot;
  return reason.rfind(word, 0) == 0 &&
         (reason.size() == word.size() || !std::isalnum(static_cast<unsigned char>(reason[word.size()])));
}

// Whether a test that cannot run for the reason fails rather than skips.
inline bool Fails(const std::string& reason) { return AllPackagesInstalled() && !NeedsTheSuperuser(reason); }

}  // namespace prerequisites

// Ends the test (or its fixture's set-up) for the reason: what it needs is missing or did not run.
#define NOT_AVAILABLE(reason)                                                                              \
  do {                                                                                                     \
    const std::string not_available = prerequisites::Text(reason);                                        \
    if (prerequisites::Fails(not_available))                                                               \
      FAIL() << not_available;                                                                             \
    else                                                                                                   \
      GTEST_SKIP() << not_available;                                                                       \
  } while (false)
