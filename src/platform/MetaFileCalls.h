#pragma once
// libwmf and libemf2svg, opened on the first Windows metafile drawn (platform/OnDemandLibrary.h): a
// label without one never loads them. Only MetaFileToSvg.cpp includes it, in place of their headers.

#include "platform/OnDemandLibrary.h"

extern "C" {
#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/svg.h>
}

// libwmf-0.2 brings libwmflite, which holds the player, along: its functions are found through it.
TANDREL_ON_DEMAND_LIBRARY(WmfLibrary, "libwmf-0.2.so.7", "The WMF library libwmf")
TANDREL_ON_DEMAND_LIBRARY(Emf2SvgLibrary, "libemf2svg.so.1", "The EMF library libemf2svg")

#define TANDREL_WMF(function) TANDREL_ON_DEMAND(WmfLibrary(), function)
#define wmf_api_create TANDREL_WMF(wmf_api_create)
#define wmf_api_destroy TANDREL_WMF(wmf_api_destroy)
#define wmf_display_size TANDREL_WMF(wmf_display_size)
#define wmf_mem_open TANDREL_WMF(wmf_mem_open)
#define wmf_play TANDREL_WMF(wmf_play)
#define wmf_scan TANDREL_WMF(wmf_scan)
#define wmf_stream_create TANDREL_WMF(wmf_stream_create)
#define wmf_stream_destroy TANDREL_WMF(wmf_stream_destroy)
#define wmf_svg_function TANDREL_WMF(wmf_svg_function)

#define emf2svg TANDREL_ON_DEMAND(Emf2SvgLibrary(), emf2svg)
