/*
 * Keeps one language module loaded and publishes it twice: as the raw pointer ResourceModule for
 * text lookups and as a shared pointer handed to ServerTexts. Loading and freeing both go through
 * Use, so the two change together.
 */
#include "core/ResourceModule.h"

#include "outside/servers/ServerTexts.h"

#include <memory>

const TModule* ResourceModule = nullptr;

namespace {
std::shared_ptr<const TModule>& LoadedModule() {
  static std::shared_ptr<const TModule> module;
  return module;
}

void Use(std::shared_ptr<const TModule> module) {
  LoadedModule() = module;
  ResourceModule = module.get();
  ServerTexts::SetModule(std::move(module));
}
} // namespace

bool LoadResourceModule(const QString& moduleName) {
  if (auto chosen = TModule::LoadLanguageModule(moduleName)) {
    Use(std::make_shared<const TModule>(std::move(*chosen)));
    return true;
  }
  auto english = TModule::LoadLanguageModule(QString::fromLatin1(kDefaultLanguageModule));
  // With English missing too, the previous module is still dropped and ResourceModule becomes
  // null.
  Use(english ? std::make_shared<const TModule>(std::move(*english)) : nullptr);
  return false;
}

void FreeResourceModule() { Use(nullptr); }

int StringFromResource(const TModule* module, int id, QString& out) {
  if (!module)
    module = ResourceModule;
  const QString text = module ? module->LoadString(id) : QString();
  // An empty text counts as missing: id 12 then gives "Unknown string 12." and 0.
  if (text.isEmpty()) {
    out = QStringLiteral("Unknown string %1.").arg(id);
    return 0;
  }
  out = text;
  return static_cast<int>(text.size());
}
