/*
 * Lets code go on writing TIFFOpen or opj_decode while the preprocessor turns the name into a
 * TANDREL_ON_DEMAND use of the matching library. The real headers are included first, so their
 * declarations are read before the macros take over the names. A function without a macro here is
 * called the ordinary way, so a newly used one needs its own line.
 */
#pragma once
// libtiff and OpenJPEG, opened on the first TIFF or JPEG 2000 picture (platform/OnDemandLibrary.h):
// a label without one never loads them, nor the codecs libtiff brings along. Only RasterFiles.cpp
// includes it, in place of <tiffio.h> and <openjpeg.h>.

#include "platform/OnDemandLibrary.h"

#include <openjpeg.h>
#include <tiffio.h>

// The file names carry the major version of each library's interface, which must fit the headers
// included above. A macro's own name is not expanded again inside its expansion, so the plain
// function name stays there.
TANDREL_ON_DEMAND_LIBRARY(TiffLibrary, "libtiff.so.6", "The TIFF library")
TANDREL_ON_DEMAND_LIBRARY(OpenJpegLibrary, "libopenjp2.so.7", "The JPEG 2000 library OpenJPEG")

#define TANDREL_TIFF(function) TANDREL_ON_DEMAND(TiffLibrary(), function)
#define TIFFClose TANDREL_TIFF(TIFFClose)
#define TIFFGetField TANDREL_TIFF(TIFFGetField)
#define TIFFOpen TANDREL_TIFF(TIFFOpen)
#define TIFFReadRGBAImageOriented TANDREL_TIFF(TIFFReadRGBAImageOriented)
#define TIFFSetErrorHandler TANDREL_TIFF(TIFFSetErrorHandler)
#define TIFFSetField TANDREL_TIFF(TIFFSetField)
#define TIFFSetWarningHandler TANDREL_TIFF(TIFFSetWarningHandler)
#define TIFFWriteScanline TANDREL_TIFF(TIFFWriteScanline)

#define TANDREL_OPENJPEG(function) TANDREL_ON_DEMAND(OpenJpegLibrary(), function)
#define opj_create_decompress TANDREL_OPENJPEG(opj_create_decompress)
#define opj_decode TANDREL_OPENJPEG(opj_decode)
#define opj_destroy_codec TANDREL_OPENJPEG(opj_destroy_codec)
#define opj_end_decompress TANDREL_OPENJPEG(opj_end_decompress)
#define opj_image_destroy TANDREL_OPENJPEG(opj_image_destroy)
#define opj_read_header TANDREL_OPENJPEG(opj_read_header)
#define opj_set_default_decoder_parameters TANDREL_OPENJPEG(opj_set_default_decoder_parameters)
#define opj_set_error_handler TANDREL_OPENJPEG(opj_set_error_handler)
#define opj_set_info_handler TANDREL_OPENJPEG(opj_set_info_handler)
#define opj_set_warning_handler TANDREL_OPENJPEG(opj_set_warning_handler)
#define opj_setup_decoder TANDREL_OPENJPEG(opj_setup_decoder)
#define opj_stream_create_default_file_stream TANDREL_OPENJPEG(opj_stream_create_default_file_stream)
#define opj_stream_destroy TANDREL_OPENJPEG(opj_stream_destroy)
