/*
 * Turns a canvas into PNG bytes in memory and puts bytes on disk only when they differ from what
 * is there. Keeping the two apart lets a caller finish all encoding before the first write.
 */
#include "assets/generator/output.h"

#include <stb_image_write.h>

#include <fstream>
#include <iterator>

namespace dusk::assets {

std::vector<std::uint8_t> encode_png(const Canvas& canvas) {
  std::vector<std::uint8_t> out;
  // The encoder may deliver its output in several pieces, so each is added at the end.
  auto append = [](void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* p = static_cast<const std::uint8_t*>(data);
    bytes->insert(bytes->end(), p, p + size);
  };
  stbi_write_png_to_func(append, &out, canvas.width(), canvas.height(), 4, canvas.pixels().data(), canvas.width() * 4);
  return out;
}

WriteResult write_if_changed(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes,
                             std::string* error) {
  {
    // The inner scope closes this stream before the file is replaced. A file that cannot be opened
    // counts as changed.
    std::ifstream in(path, std::ios::binary);
    if (in) {
      const std::vector<std::uint8_t> old{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      if (old == bytes) return WriteResult::kUnchanged;
    }
  }
  // The temporary file lies in the same folder, so the rename stays on one file system and readers
  // never see a half-written file under the final name.
  std::filesystem::path temp = path;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      if (error) *error = "cannot write " + temp.string();
      return WriteResult::kFailed;
    }
  }
  std::error_code ec;
  // The scope above has closed the stream, so buffered bytes are handed over before the rename.
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    if (error) *error = "cannot rename " + temp.string() + ": " + ec.message();
    return WriteResult::kFailed;
  }
  return WriteResult::kWritten;
}

}  // namespace dusk::assets
