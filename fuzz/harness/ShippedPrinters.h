#pragma once
// The virtual label printers shipped in data/system/printers, loaded once, for the targets that
// need a real printer's profile and driver, or printers on the spooler for a label to bind.

#include "outside/labelprinter/VirtualPrinterProfile.h"

#include <memory>

namespace fuzz {
// One of the shipped profiles, picked by choice (any number).
std::shared_ptr<const VirtualPrinterProfile> ShippedPrinterProfile(int choice);
// Makes the shipped printers the spooler's, once per process, printing into the scratch folder:
// a label read afterwards binds its printer as on a computer that has them, and reads on.
void InstallShippedPrinters();
}  // namespace fuzz
