/*
 * Holds the one settings record, created on the first call and shared by reference.
 */
#include "core/OutsideServerSettings.h"

OutsideServerSettings& ServerSettings() {
  static OutsideServerSettings settings;
  return settings;
}
