/*
 * Routes the libcups calls of the sources that include it through a library opened at run time,
 * while those sources go on writing the plain function names. Each macro swaps a name for a lookup
 * in CupsLibrary(); its own name inside the expansion is not expanded again, so it doesn't
 * recurse. The macros take no parameters, so a name without a call is routed too, as where
 * pwgNameOf lists three lookups as function pointers. The CUPS headers have to come before the
 * macros, which would otherwise rewrite the declarations in them.
 */
#pragma once
// libcups, opened on the first use of a CUPS queue (platform/OnDemandLibrary.h): a job on a label
// printer of its own never loads it, nor the TLS, Kerberos and Avahi libraries it brings along.
// Only the sources that talk to CUPS include it, in place of <cups/cups.h>.

#include "platform/OnDemandLibrary.h"

#include <cups/cups.h>
#include <cups/pwg.h>

// Callers settle whether the library is there before their first call through the macros:
// Destinations tries Open() and stays an empty list when it fails, while printFile takes a
// non-empty text from Require() as its error and returns job 0. The name carries the major
// version, so the loader looks for the library with that binary interface, not for the unversioned
// link that development packages install.
TANDREL_ON_DEMAND_LIBRARY(CupsLibrary, "libcups.so.2", "The CUPS client library")

#define TANDREL_CUPS(function) TANDREL_ON_DEMAND(CupsLibrary(), function)
#define cupsAddOption TANDREL_CUPS(cupsAddOption)
#define cupsCancelJob2 TANDREL_CUPS(cupsCancelJob2)
#define cupsCopyDestInfo TANDREL_CUPS(cupsCopyDestInfo)
#define cupsDoRequest TANDREL_CUPS(cupsDoRequest)
#define cupsEncodeOptions2 TANDREL_CUPS(cupsEncodeOptions2)
#define cupsFindDestDefault TANDREL_CUPS(cupsFindDestDefault)
#define cupsFindDestSupported TANDREL_CUPS(cupsFindDestSupported)
#define cupsFinishDocument TANDREL_CUPS(cupsFinishDocument)
#define cupsFreeDestInfo TANDREL_CUPS(cupsFreeDestInfo)
#define cupsFreeDests TANDREL_CUPS(cupsFreeDests)
#define cupsFreeJobs TANDREL_CUPS(cupsFreeJobs)
#define cupsFreeOptions TANDREL_CUPS(cupsFreeOptions)
#define cupsGetDestMediaByIndex TANDREL_CUPS(cupsGetDestMediaByIndex)
#define cupsGetDestMediaBySize TANDREL_CUPS(cupsGetDestMediaBySize)
#define cupsGetDestMediaCount TANDREL_CUPS(cupsGetDestMediaCount)
#define cupsGetDestMediaDefault TANDREL_CUPS(cupsGetDestMediaDefault)
#define cupsGetDests2 TANDREL_CUPS(cupsGetDests2)
#define cupsGetJobs2 TANDREL_CUPS(cupsGetJobs2)
#define cupsGetOption TANDREL_CUPS(cupsGetOption)
#define cupsLastError TANDREL_CUPS(cupsLastError)
#define cupsLastErrorString TANDREL_CUPS(cupsLastErrorString)
#define cupsLocalizeDestMedia TANDREL_CUPS(cupsLocalizeDestMedia)
#define cupsServer TANDREL_CUPS(cupsServer)
#define cupsSetServer TANDREL_CUPS(cupsSetServer)
#define cupsSetUser TANDREL_CUPS(cupsSetUser)
#define cupsStartDocument TANDREL_CUPS(cupsStartDocument)
#define cupsUser TANDREL_CUPS(cupsUser)
#define cupsWriteRequestData TANDREL_CUPS(cupsWriteRequestData)
#define httpAssembleURIf TANDREL_CUPS(httpAssembleURIf)
#define ippAddInteger TANDREL_CUPS(ippAddInteger)
#define ippAddString TANDREL_CUPS(ippAddString)
#define ippAddStrings TANDREL_CUPS(ippAddStrings)
#define ippDelete TANDREL_CUPS(ippDelete)
#define ippFindAttribute TANDREL_CUPS(ippFindAttribute)
#define ippGetCount TANDREL_CUPS(ippGetCount)
#define ippGetInteger TANDREL_CUPS(ippGetInteger)
#define ippGetRange TANDREL_CUPS(ippGetRange)
#define ippGetResolution TANDREL_CUPS(ippGetResolution)
#define ippGetString TANDREL_CUPS(ippGetString)
#define ippNewRequest TANDREL_CUPS(ippNewRequest)
#define ippPort TANDREL_CUPS(ippPort)
#define pwgMediaForLegacy TANDREL_CUPS(pwgMediaForLegacy)
#define pwgMediaForPPD TANDREL_CUPS(pwgMediaForPPD)
#define pwgMediaForPWG TANDREL_CUPS(pwgMediaForPWG)
#define pwgMediaForSize TANDREL_CUPS(pwgMediaForSize)
