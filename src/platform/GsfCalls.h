#pragma once
// libgsf, opened on the first compound file written (platform/OnDemandLibrary.h): opening and printing
// a label reads it with our own reader (CompoundFileReader.h), so a job that saves nothing loads
// neither libgsf nor GIO, libxml2 and the rest it brings along. Only CompoundFile.cpp includes it,
// in place of libgsf's headers.

#include "platform/OnDemandLibrary.h"

// GLib names a struct member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-utils.h>
#pragma pop_macro("signals")

TANDREL_ON_DEMAND_LIBRARY(GsfLibrary, "libgsf-1.so.114", "The compound file library libgsf")

// g_object_unref comes from GObject, which libgsf brings along.
#define TANDREL_GSF(function) TANDREL_ON_DEMAND(GsfLibrary(), function)
#define g_object_unref TANDREL_GSF(g_object_unref)
#define gsf_init TANDREL_GSF(gsf_init)
#define gsf_outfile_msole_new TANDREL_GSF(gsf_outfile_msole_new)
#define gsf_outfile_msole_set_class_id TANDREL_GSF(gsf_outfile_msole_set_class_id)
#define gsf_outfile_new_child TANDREL_GSF(gsf_outfile_new_child)
#define gsf_output_close TANDREL_GSF(gsf_output_close)
#define gsf_output_error TANDREL_GSF(gsf_output_error)
#define gsf_output_memory_get_bytes TANDREL_GSF(gsf_output_memory_get_bytes)
#define gsf_output_memory_new TANDREL_GSF(gsf_output_memory_new)
#define gsf_output_size TANDREL_GSF(gsf_output_size)
#define gsf_output_stdio_new_FILE TANDREL_GSF(gsf_output_stdio_new_FILE)
#define gsf_output_write TANDREL_GSF(gsf_output_write)
