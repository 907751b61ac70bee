#pragma once
// The per-page slots of a date or time picture: three numbers (day, month, year or hour, minute,
// second) for each label of a page, count + 1 slots in all, and the picture base that keeps them.

#include "variables/TPicture.h"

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

// A picture whose value is three numbers, kept per label position of a page. A copy takes the
// page slots.
class TThreePartPicture : public TPicture {
public:
  void SetupPageValues(int count) override {
    nPageValues = count > 0 ? count : 0;
    pages_.Setup(count);
  }
  void PutValue(int slot) override { pages_.Put(slot, first(), second(), third()); }
  void GetValue(int slot) override {
    pages_.Get(slot, first(), second(), third());
    bValueParsed = false;
  }

protected:
  TThreePartPicture() = default;
  TThreePartPicture(const TThreePartPicture&) = default;
  TThreePartPicture& operator=(const TThreePartPicture&) = delete;

  // The parts of the value in slot order.
  virtual std::int32_t& first() = 0;
  virtual std::int32_t& second() = 0;
  virtual std::int32_t& third() = 0;

private:
  PageValueSlots pages_;
};
