/*
 * Gathers the finales' file names from the fixed list and, for each case, from its record, its
 * task and its search objects.
 */
#include "game/app/asset_names.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "game/cases/case_book.h"
#include "game/finale/case_records.h"
#include "game/finale/evidence_task.h"
#include "game/finale/finale_files.h"
#include "game/finale/finale_scene.h"

namespace dusk::game {

std::vector<std::string> finale_asset_names() {
  std::vector<std::string> out(std::begin(kFinaleFixedFiles), std::end(kFinaleFixedFiles));
  for (int n = 1; n <= kCaseCount; ++n) {
    const CaseRecord& r = case_record(n);
    for (std::string_view f :
         {r.background, r.evidence_panel, r.left_candidate, r.right_candidate, r.criminal_portrait, r.task_prompt,
          r.choice_title, r.button_sound, r.pick_sound, r.arrest_sound})
      out.emplace_back(f);
    add_evidence_task_assets(r, out);
    // The scene builds its search from this same content, so the image names listed here follow
    // the record's family.
    const SearchContent search = search_content(r);
    for (int k = 1; k <= kObjectCount; ++k) {
      out.push_back(object_image(search, k));
      out.push_back(silhouette_image(search, k));
    }
  }
  // std::unique drops only neighbouring repeats, so sorting must come first to merge files that
  // several cases share.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

}  // namespace dusk::game
