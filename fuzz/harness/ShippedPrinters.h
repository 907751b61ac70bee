#pragma once
// The virtual label printers shipped in data/system/printers, loaded once, for the targets that
// need a real printer's profile and driver.

#include "outside/labelprinter/VirtualPrinterProfile.h"

#include <memory>

namespace fuzz {
// One of the shipped profiles, picked by choice (any number).
std::shared_ptr<const VirtualPrinterProfile> ShippedPrinterProfile(int choice);
}  // namespace fuzz
