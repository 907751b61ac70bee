#pragma once
// The per-page slots of a date or time picture: three numbers (day, month, year or hour, minute,
// second) for each label of a page, count + 1 slots in all.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class PageValueSlots {
public:
  // Replaces the slots by count + 1 zeroed ones (one for a negative count).
  void Setup(int count) { slots_.assign(count > 0 ? static_cast<std::size_t>(count) + 1 : 1, Parts{}); }
  // A slot outside the slots made is ignored.
  void Put(int slot, std::int32_t first, std::int32_t second, std::int32_t third) {
    if (Has(slot))
      slots_[static_cast<std::size_t>(slot)] = {first, second, third};
  }
  // A slot outside the slots made leaves the parts as they are.
  void Get(int slot, std::int32_t& first, std::int32_t& second, std::int32_t& third) const {
    if (!Has(slot))
      return;
    const Parts& parts = slots_[static_cast<std::size_t>(slot)];
    first = parts[0];
    second = parts[1];
    third = parts[2];
  }

private:
  using Parts = std::array<std::int32_t, 3>;

  bool Has(int slot) const { return slot >= 0 && static_cast<std::size_t>(slot) < slots_.size(); }

  std::vector<Parts> slots_;
};
