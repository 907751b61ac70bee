#include "platform/TDocument.h"

bool TDocument::SetDocPath(const QString& path) {
  DocPath = path;
  return true;
}
