#pragma once
// One entry of the print-kind table that the driver gives for each printing cycle of a page
// (escape 6094): a print kind and a flag byte. An object prints in the cycle when the entry of its
// print kind has the flag of its contents: variable data, or fixed contents.

#include <cstdint>

#pragma pack(push, 1)
struct vdmProdQuery {
  static constexpr uint8_t kVariableData = 0x01;
  static constexpr uint8_t kFixedContents = 0x02;

  int16_t Kind;
  uint8_t Flags;
};
#pragma pack(pop)
static_assert(sizeof(vdmProdQuery) == 3);
