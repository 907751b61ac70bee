#pragma once
// IVoraApp: the automation interface of the application: the application itself, Quit, and the
// outcome of the last operation that failed while errors were silent (ErrorID and
// DetailedMessage, also under the further names Internal1 to Internal15). The application serves
// one such object; every label document hands it out as its Application.

#include "platform/AutoObject.h"

#include <memory>

class IVoraApp : public AutoMemberTable {
public:
  IVoraApp();

  // The application's one served object.
  static std::shared_ptr<IVoraApp> Served();
};
