#pragma once
// The notation in which users type and see control characters and the four GS1 function codes
// inside values: "<NAME>" from the table below, or "<#xx>" with two hex digits.

#include "outside/common/TVoraContents.h"

struct TEditChar {
  unsigned char code;     // 0 ends the table
  char name[255];         // the notation between the brackets
  char description[255];  // shown by the edit controls' special-character menu
};

// 35 rows in menu order, then the end row. Every code from 1 to 31 has a name; 188-191 are the
// function codes FNC1-FNC4 as values carry them.
extern const TEditChar NEditChars[36];

// Replaces every recognised notation by its character. With narrow the text is processed as the
// bytes of its ANSI form and the result is narrow; otherwise as wide characters, keeping the
// input's width.
TVoraContents EncodeContents(const TVoraContents& text, bool narrow);

// Writes control characters and function codes in the notation; CR and LF only when includeCrLf
// (otherwise they stay as they are). Other characters below 32 are dropped.
TVoraContents DecodeContents(const TVoraContents& text, bool includeCrLf, bool narrow);
