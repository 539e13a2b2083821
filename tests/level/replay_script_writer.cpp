// Writes the win and time-out replay script of every search level into a folder:
//   level_replay_scripts scripts/replays
#include <cstdio>
#include <fstream>

#include "autoplay/solver.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  for (const dusk::game::LevelRecord& r : dusk::game::kLevelRecords) {
    for (bool win : {true, false}) {
      const std::string path = std::string(argv[1]) + "/" + dusk::autoplay::level_script_name(r, win);
      std::ofstream out(path, std::ios::trunc);
      out << dusk::autoplay::level_script(r, win);
      if (!out.flush()) {
        std::fprintf(stderr, "could not write %s\n", path.c_str());
        return 1;
      }
    }
  }
  return 0;
}
