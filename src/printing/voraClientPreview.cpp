#include "printing/voraClient.h"

void voraClient::Simulate(voraPrintView*, TLabel*, TProdInfo&, TPrintType, bool, bool) {}
