/*
 * Keeps one shared language module in a function-local static, built on first use; a text that is
 * empty in the module also gives the fallback.
 */
#include "outside/servers/ServerTexts.h"

namespace {
std::shared_ptr<const TModule>& Module() {
  static std::shared_ptr<const TModule> module;
  return module;
}
} // namespace

void ServerTexts::SetModule(std::shared_ptr<const TModule> module) { Module() = std::move(module); }

QString ServerTexts::Text(int id) { return Module() ? Module()->LoadString(id) : QString(); }

QString ServerTexts::Text(int id, const QString& fallback) {
  const QString text = Text(id);
  return text.isEmpty() ? fallback : text;
}
