/*
 * Copies the finale part of each case-book row into a compile-time table, numbering it by its
 * place; lookups clamp, so case_record(0) returns the record of case 1.
 */
#include "game/finale/case_records.h"

#include <algorithm>
#include <array>

#include "game/cases/case_book.h"

namespace dusk::game {

namespace {

constexpr std::array<CaseRecord, kCaseCount> kRecords = [] {
  std::array<CaseRecord, kCaseCount> out{};
  for (int n = 1; n <= kCaseCount; ++n) {
    out[static_cast<std::size_t>(n - 1)] = case_entry(n).finale;
    out[static_cast<std::size_t>(n - 1)].number = n;
  }
  return out;
}();

}  // namespace

const CaseRecord& case_record(int n) { return kRecords[static_cast<std::size_t>(std::clamp(n, 1, kCaseCount) - 1)]; }

}  // namespace dusk::game
