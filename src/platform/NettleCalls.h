#pragma once
// nettle, opened on the first label password hashed or checked (platform/OnDemandLibrary.h): a job
// without one never loads it. Only PasswordKey.cpp includes it, in place of nettle's header.

#include "platform/OnDemandLibrary.h"

extern "C" {
#include <nettle/pbkdf2.h>
}

TANDREL_ON_DEMAND_LIBRARY(NettleLibrary, "libnettle.so.8", "The cryptographic library nettle")

// nettle's header names its functions nettle_...; the calls go through the library opened on demand.
#undef pbkdf2_hmac_sha256
#define pbkdf2_hmac_sha256 TANDREL_ON_DEMAND(NettleLibrary(), nettle_pbkdf2_hmac_sha256)
