// The finale's asset list names exactly what its screens load, and the manifest knows it all.
#include <algorithm>
#include <set>

#include "assets/manifest.h"
#include "game/app/asset_names.h"
#include "game/cases/case_book.h"
#include "tests/finale/finale_fixture.h"

namespace dusk::test {
namespace {

TEST_F(FinaleTest, EveryImageAFinaleBuildsIsListedAndTheManifestKnowsEveryListedFile) {
  const std::vector<std::string> names = game::finale_asset_names();
  ASSERT_TRUE(std::is_sorted(names.begin(), names.end()));
  ASSERT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
  const std::set<std::string> listed(names.begin(), names.end());

  std::set<std::string> built;
  for (int n = 1; n <= game::kCaseCount; ++n) {
    start_finale(n);
    const FinaleScene& s = scene();
    for (const auto& c : s.children())
      if (const auto* sprite = dynamic_cast<const Sprite*>(c.get())) built.insert(sprite->image());
    for (std::string_view f : {s.record().button_sound, s.record().pick_sound, s.record().arrest_sound})
      EXPECT_TRUE(listed.count(std::string(f))) << f;
  }
  // The search's shared files ("panel.png", "back.png") belong to the search's own list.
  for (const char* shared : {"panel.png", "back.png"}) built.erase(shared);
  for (const std::string& f : built) EXPECT_TRUE(listed.count(f)) << f << " is built but not listed";
  for (const char* sound : {"polic witsal.mp3", "lockupsound.mp3"}) EXPECT_TRUE(listed.count(sound)) << sound;

  for (const std::string& f : names) EXPECT_NE(assets::find_asset(f), nullptr) << f << " is not in the manifest";
}

}  // namespace
}  // namespace dusk::test
