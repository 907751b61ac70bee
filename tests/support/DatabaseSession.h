#pragma once
// The program's database session for a test: the real session server bound as IQDSession and set
// up as the program's start does, released again at the end; the error queue starts empty.

#include "core/SessionProxies.h"
#include "core/TExtVoraError.h"
#include "outside/servers/OutsideServers.h"
#include "platform/AutoRegistry.h"

#include <gtest/gtest.h>

#include <optional>

// The session bound and set up while it lives, for fixtures that are tests of another kind.
class DatabaseSession {
public:
  DatabaseSession() {
    RegisterOutsideServers(AutoRegistry::Instance());
    IQDSession = std::make_unique<TISessionProxy>();
    IQDSession->Bind(QStringLiteral("QDDS5.DBSession"));
    IQDSession->Init(10, 9, QString());
    IQDSession->SetUtf8FieldNames(1);
    IQDSession->SetProduct(2);
    IQDSession->SetLevel(3);
    ExtVoraError.Done();
  }
  ~DatabaseSession() {
    ExtVoraError.Done();
    IQDSession.reset();
  }
  DatabaseSession(const DatabaseSession&) = delete;
  DatabaseSession& operator=(const DatabaseSession&) = delete;
};

class DatabaseSessionTest : public ::testing::Test {
protected:
  void SetUp() override { session_.emplace(); }
  void TearDown() override { session_.reset(); }

  // The queued messages' texts in order.
  static QStringList QueuedMessages() {
    QStringList texts;
    for (int i = 0; i < ExtVoraError.GetStringCount(); ++i) {
      TVoraContents text, caption;
      ExtVoraError.GetMessageA(i, text, caption);
      texts << caption.GetWide() + QStringLiteral(": ") + text.GetWide();
    }
    return texts;
  }

private:
  std::optional<DatabaseSession> session_;
};
