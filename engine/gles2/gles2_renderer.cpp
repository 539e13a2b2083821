#include "engine/gles2/gles2_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/gles2/gl.h"

namespace dusk::gles2 {

namespace {

// Attribute slots are bound before linking so they never depend on the driver's choice.
constexpr GLuint kPositionSlot = 0;
constexpr GLuint kUvSlot = 1;
constexpr GLuint kColorSlot = 2;

// GLSL ES 1.00: the only shading language every ES 2.0 device has.
constexpr const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_uv;
attribute vec4 a_color;
uniform mat4 u_projection;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
}
)";

constexpr const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
  gl_FragColor = texture2D(u_texture, v_uv) * v_color;
}
)";

constexpr int kMaxGlErrorReports = 8;

std::string shader_log(GLuint object, bool is_program) {
  GLint length = 0;
  if (is_program) {
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  } else {
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  }
  if (length <= 1) return "no log";
  std::string text(static_cast<std::size_t>(length), '\0');
  if (is_program) {
    glGetProgramInfoLog(object, length, nullptr, text.data());
  } else {
    glGetShaderInfoLog(object, length, nullptr, text.data());
  }
  text.resize(std::strlen(text.c_str()));
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

GLuint compile(Log& log, GLenum kind, const char* source) {
  GLuint shader = glCreateShader(kind);
  if (shader == 0) return 0;
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    log_format(log, "gles2: %s shader does not compile: %s", kind == GL_VERTEX_SHADER ? "vertex" : "fragment",
               shader_log(shader, false).c_str());
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// Maps design space (0..w, 0..h, y up) onto clip space; column-major as GL wants it.
void orthographic(float w, float h, GLfloat out[16]) {
  std::fill(out, out + 16, 0.0f);
  out[0] = 2.0f / w;
  out[5] = 2.0f / h;
  out[10] = -1.0f;
  out[12] = -1.0f;
  out[13] = -1.0f;
  out[15] = 1.0f;
}

}  // namespace

Gles2Renderer::Gles2Renderer(Log& log) : log_(log) {
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  viewport_w_ = viewport[2];
  viewport_h_ = viewport[3];
  reload_shaders();
  reset_primitives();
  restore_defaults();
}

Gles2Renderer::~Gles2Renderer() { delete_gl_objects(); }

void Gles2Renderer::forget_last_texture() {
  last_id_ = 0;
  last_texture_ = nullptr;
}

void Gles2Renderer::delete_gl_objects() {
  for (auto& [id, t] : textures_) glDeleteTextures(1, &t.gl_name);
  textures_.clear();
  forget_last_texture();
  if (!deferred_deletes_.empty()) {
    glDeleteTextures(static_cast<GLsizei>(deferred_deletes_.size()), deferred_deletes_.data());
    deferred_deletes_.clear();
  }
  if (white_ != 0) glDeleteTextures(1, &white_);
  if (vertex_buffer_ != 0) glDeleteBuffers(1, &vertex_buffer_);
  if (index_buffer_ != 0) glDeleteBuffers(1, &index_buffer_);
  if (program_ != 0) glDeleteProgram(program_);
  white_ = vertex_buffer_ = index_buffer_ = program_ = 0;
  vertex_capacity_ = 0;
}

// ---- textures

int Gles2Renderer::max_texture_size() const {
  if (max_texture_size_ <= 0) glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_texture_size_);
  return max_texture_size_;
}

TextureId Gles2Renderer::create_texture(int width, int height, const std::uint8_t* rgba) {
  return make_texture(width, height, rgba, false);
}

TextureId Gles2Renderer::allocate_texture(int width, int height) { return make_texture(width, height, nullptr, true); }

TextureId Gles2Renderer::make_texture(int width, int height, const std::uint8_t* rgba, bool storage_only) {
  const int limit = max_texture_size();
  if (width <= 0 || height <= 0 || width > limit || height > limit) {
    log_format(log_, "gles2: cannot make a %dx%d texture (the limit is %d); using a blank 1x1 one", width, height,
               max_texture_size_);
    width = height = 1;
    rgba = nullptr;
    storage_only = false;
  }
  std::vector<std::uint8_t> blank;
  if (rgba == nullptr && !storage_only) {
    // ES 2.0 leaves a texture made from null data undefined; blank means transparent black.
    blank.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    rgba = blank.data();
  }
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  // No mipmaps and clamped edges: the only combination ES 2.0 allows for non-power-of-two sizes.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Rows arrive top first, so texture row 0 (v = 0) is the image's top row, as DrawQuad expects.
  // Storage only: null data reserves the texels without sending any; their coverage reads as
  // transparent until update_texture fills them.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  const TextureId id = next_id_++;
  textures_.emplace(id, GpuTexture{name, width, height, AlphaCoverage(width, height, rgba)});
  return id;
}

void Gles2Renderer::destroy_texture(TextureId id) {
  auto it = textures_.find(id);
  if (it == textures_.end()) return;  // 0, a stale id from a lost context, or freed twice
  forget_last_texture();
  if (in_frame_) {
    // Quads of this frame may still name it; delete once they are drawn.
    deferred_deletes_.push_back(it->second.gl_name);
  } else {
    glDeleteTextures(1, &it->second.gl_name);
  }
  textures_.erase(it);
}

void Gles2Renderer::update_texture(TextureId id, int x, int y, int width, int height, const std::uint8_t* rgba) {
  auto it = textures_.find(id);
  if (it == textures_.end() || rgba == nullptr) return;
  GpuTexture& t = it->second;
  if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > t.width || y + height > t.height) return;
  t.coverage.update(x, y, width, height, rgba);
  t.facts.fill({});
  forget_last_texture();
  glBindTexture(GL_TEXTURE_2D, t.gl_name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

unsigned Gles2Renderer::white_texture() {
  if (white_ == 0) {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  }
  return white_;
}

Gles2Renderer::GpuTexture* Gles2Renderer::texture_of(TextureId id) {
  if (id == 0) return nullptr;
  if (id == last_id_) return last_texture_;
  auto it = textures_.find(id);
  if (it != textures_.end()) {
    last_id_ = id;
    last_texture_ = &it->second;
    return last_texture_;
  }
  if (unknown_reported_.insert(id).second) log_format(log_, "gles2: texture %u is unknown; drawing white", id);
  return nullptr;
}

// ---- frames

void Gles2Renderer::set_viewport(int width, int height) {
  viewport_w_ = std::max(0, width);
  viewport_h_ = std::max(0, height);
  glViewport(0, 0, viewport_w_, viewport_h_);
}

void Gles2Renderer::begin_frame(Size design_size) {
  // A frame before the restore steps have run (or after only some of them) still draws.
  if (program_ == 0 && !shader_failed_) reload_shaders();
  if (vertex_buffer_ == 0 || index_buffer_ == 0) reset_primitives();

  in_frame_ = true;
  stats_ = {};
  vertices_.clear();
  batches_.clear();

  glViewport(0, 0, viewport_w_, viewport_h_);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  first_quad_covers_ = false;
  blending_known_ = false;  // set once a frame, in case anything else touched it
  // The clear waits for end_frame, which knows whether the first quad hides it.

  float w = design_size.width, h = design_size.height;
  if (!(w > 0 && h > 0)) {
    w = static_cast<float>(viewport_w_);
    h = static_cast<float>(viewport_h_);
  }
  if (!(w > 0 && h > 0)) w = h = 1;
  design_w_ = w;
  design_h_ = h;
  if (program_ == 0) return;
  GLfloat projection[16];
  orthographic(w, h, projection);
  glUseProgram(program_);
  glUniformMatrix4fv(uniform_projection_, 1, GL_FALSE, projection);
  glUniform1i(uniform_texture_, 0);
  glActiveTexture(GL_TEXTURE0);
}

void Gles2Renderer::draw(const DrawQuad& q) {
  ++stats_.quads;
  // Both blend modes weight the source by its alpha and keep the destination whole at alpha 0,
  // so such a quad (a particle faded out, a node at opacity 0) would cost the driver its
  // binning and change no pixel.
  if (q.a == 0) {
    ++stats_.invisible_quads;
    return;
  }
  GpuTexture* t = texture_of(q.texture);
  const GLuint texture = t ? t->gl_name : white_texture();
  const Batch* last = batches_.empty() ? nullptr : &batches_.back();
  const bool continues = last && last->gl_texture == texture && last->blend == q.blend;
  // A quad that continues a blended run stays in it, opaque or not: the pixels are the same
  // either way, and each switch costs the driver a state change. So only a quad that starts a
  // run, or follows an unblended one, is asked about its texels.
  bool blended = true;
  if (savings_.unblend_opaque && q.a == 255 && q.blend == BlendMode::kAlpha && !(continues && last->blended))
    blended = !opaque(t, q);
  const int quad_index = static_cast<int>(vertices_.size() / 4);
  if (quad_index == 0 && !blended && savings_.skip_covered_clear) first_quad_covers_ = covers_surface(q);
  if (!continues || last->blended != blended) {
    batches_.push_back({texture, q.blend, blended, quad_index, 0});
  }
  ++batches_.back().quad_count;
  if (!blended) ++stats_.unblended_quads;
  for (int i = 0; i < 4; ++i) vertices_.push_back({q.pos[i].x, q.pos[i].y, q.uv[i].x, q.uv[i].y, q.r, q.g, q.b, q.a});
}

bool Gles2Renderer::opaque(GpuTexture* t, const DrawQuad& q) {
  if (t == nullptr) return true;  // the white texel
  // Only an image rectangle laid along the quad's edges (u along the bottom, v up the left)
  // says plainly which texels the quad reads; anything else is drawn blended.
  const Vec2* uv = q.uv;
  if (!(uv[0].x == uv[2].x && uv[1].x == uv[3].x && uv[0].y == uv[1].y && uv[2].y == uv[3].y)) return false;
  const float u0 = uv[0].x, v0 = uv[0].y, u1 = uv[3].x, v1 = uv[3].y;
  const auto bits = [](float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);  // not std::bit_cast: the browser build's library lacks it
    return b;
  };
  const std::uint32_t hash = (bits(u0) * 0x9e3779b1u) ^ (bits(v0) * 0x85ebca77u) ^ (bits(u1) * 0xc2b2ae3du) ^
                             (bits(v1) * 0x27d4eb2fu);
  TexelFacts& f = t->facts[(hash ^ (hash >> 15)) % kFactSlots];
  if (f.u0 != u0 || f.v0 != v0 || f.u1 != u1 || f.v1 != v1) {
    const float tw = static_cast<float>(t->width), th = static_cast<float>(t->height);
    const float s0 = u0 * tw, s1 = u1 * tw, r0 = v0 * th, r1 = v1 * th;
    if (!std::isfinite(s0 + s1 + r0 + r1)) return false;
    // Bilinear filtering reads up to one texel beyond the rectangle (the atlas repeats each
    // image's edge there, so an opaque image stays opaque with it).
    const TexelRect sampled{static_cast<int>(std::floor(std::min(s0, s1))) - 1,
                            static_cast<int>(std::floor(std::min(r0, r1))) - 1,
                            static_cast<int>(std::ceil(std::max(s0, s1))) + 1,
                            static_cast<int>(std::ceil(std::max(r0, r1))) + 1};
    f = {u0, v0, u1, v1, t->coverage.opaque(sampled)};
  }
  return f.opaque;
}

bool Gles2Renderer::covers_surface(const DrawQuad& q) const {
  // Axis-aligned and reaching past every edge of the design area, which spans the viewport.
  const Vec2* c = q.pos;
  if (!(c[0].y == c[1].y && c[2].y == c[3].y && c[0].x == c[2].x && c[1].x == c[3].x)) return false;
  return std::min(c[0].x, c[1].x) <= 0 && std::max(c[0].x, c[1].x) >= design_w_ && std::min(c[0].y, c[2].y) <= 0 &&
         std::max(c[0].y, c[2].y) >= design_h_;
}

void Gles2Renderer::set_blending(bool on) {
  if (blending_known_ && on == blending_on_) return;
  if (on) {
    glEnable(GL_BLEND);
  } else {
    glDisable(GL_BLEND);
  }
  blending_on_ = on;
  blending_known_ = true;
}

void Gles2Renderer::apply_blend(BlendMode mode) {
  if (blend_known_ && mode == current_blend_) return;
  // Straight alpha in the textures, so the source is weighted by its own alpha.
  glBlendFunc(GL_SRC_ALPHA, mode == BlendMode::kAdditive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
  current_blend_ = mode;
  blend_known_ = true;
  ++stats_.blend_changes;
}

void Gles2Renderer::flush() {
  if (vertices_.empty() || !ready()) return;
  glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer_);
  // The buffer keeps its storage from frame to frame and only grows: re-specifying it every
  // frame would have the driver free and allocate it each time the quad count changes.
  const std::size_t bytes = vertices_.size() * sizeof(Vertex);
  if (bytes > vertex_capacity_) {
    vertex_capacity_ = std::max(bytes, vertex_capacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertex_capacity_), nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
  ++stats_.vertex_uploads;
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index_buffer_);
  glEnableVertexAttribArray(kPositionSlot);
  glEnableVertexAttribArray(kUvSlot);
  glEnableVertexAttribArray(kColorSlot);

  // The attribute pointers are set once for the whole frame and each batch draws its range of
  // the shared index buffer; only a frame past the 16-bit index range moves them on.
  int base = -1;
  auto point_at = [&](int first_quad) {
    const std::size_t offset = static_cast<std::size_t>(first_quad) * 4 * sizeof(Vertex);
    const auto at = [offset](std::size_t field) { return reinterpret_cast<const void*>(offset + field); };
    glVertexAttribPointer(kPositionSlot, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, x)));
    glVertexAttribPointer(kUvSlot, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, u)));
    glVertexAttribPointer(kColorSlot, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), at(offsetof(Vertex, r)));
    base = first_quad;
    ++stats_.vertex_state_sets;
  };
  GLuint bound = 0;
  for (const Batch& b : batches_) {
    if (b.gl_texture != bound) {
      glBindTexture(GL_TEXTURE_2D, b.gl_texture);
      bound = b.gl_texture;
      ++stats_.texture_binds;
    }
    set_blending(b.blended);
    if (b.blended) apply_blend(b.blend);
    for (int done = 0; done < b.quad_count; done += kMaxQuadsPerDraw) {
      const int first = b.first_quad + done;
      const int count = std::min(kMaxQuadsPerDraw, b.quad_count - done);
      if (base < 0 || first + count - base > kMaxQuadsPerDraw) point_at(first);
      const auto indices = reinterpret_cast<const void*>(static_cast<std::size_t>(first - base) * 6 * sizeof(GLushort));
      glDrawElements(GL_TRIANGLES, count * 6, GL_UNSIGNED_SHORT, indices);
      ++stats_.draw_calls;
    }
  }
}

void Gles2Renderer::end_frame() {
  stats_.clear_skipped = first_quad_covers_ && ready() && !vertices_.empty();
  if (!stats_.clear_skipped) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  flush();
  vertices_.clear();
  batches_.clear();
  in_frame_ = false;
  if (!deferred_deletes_.empty()) {
    glDeleteTextures(static_cast<GLsizei>(deferred_deletes_.size()), deferred_deletes_.data());
    deferred_deletes_.clear();
  }
  last_stats_ = stats_;
  // The first frame of a context shows set-up faults at once; after that only a sample.
  if (error_check_interval_ > 0 &&
      (frames_since_error_check_ < 0 || ++frames_since_error_check_ >= error_check_interval_)) {
    frames_since_error_check_ = 0;
    report_gl_errors("a frame");
  }
}

void Gles2Renderer::report_gl_errors(const char* where) {
  for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
    if (gl_errors_reported_ < kMaxGlErrorReports) {
      log_format(log_, "gles2: GL error 0x%04x after %s", e, where);
      if (++gl_errors_reported_ == kMaxGlErrorReports) log_format(log_, "gles2: further GL errors are not logged");
    }
  }
}

// ---- context loss

void Gles2Renderer::invalidate_state() {
  // The names belong to a context that no longer exists: deleting them now could free
  // objects of the new context that happen to share a number.
  textures_.clear();
  forget_last_texture();
  deferred_deletes_.clear();
  program_ = vertex_buffer_ = index_buffer_ = white_ = 0;
  vertex_capacity_ = 0;
  uniform_projection_ = uniform_texture_ = -1;
  max_texture_size_ = 0;
  frames_since_error_check_ = -1;
  blend_known_ = false;
  blending_known_ = false;
  shader_failed_ = false;
  in_frame_ = false;
  vertices_.clear();
  batches_.clear();
}

void Gles2Renderer::reload_shaders() {
  if (program_ != 0) glDeleteProgram(program_);
  program_ = 0;
  GLuint vs = compile(log_, GL_VERTEX_SHADER, kVertexShader);
  GLuint fs = compile(log_, GL_FRAGMENT_SHADER, kFragmentShader);
  if (vs == 0 || fs == 0) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    shader_failed_ = true;
    return;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glBindAttribLocation(program, kPositionSlot, "a_position");
  glBindAttribLocation(program, kUvSlot, "a_uv");
  glBindAttribLocation(program, kColorSlot, "a_color");
  glLinkProgram(program);
  // Flagged for deletion; they go with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    log_format(log_, "gles2: shader program does not link: %s", shader_log(program, true).c_str());
    glDeleteProgram(program);
    shader_failed_ = true;
    return;
  }
  program_ = program;
  shader_failed_ = false;
  uniform_projection_ = glGetUniformLocation(program_, "u_projection");
  uniform_texture_ = glGetUniformLocation(program_, "u_texture");
}

void Gles2Renderer::reset_primitives() {
  if (vertex_buffer_ != 0) glDeleteBuffers(1, &vertex_buffer_);
  if (index_buffer_ != 0) glDeleteBuffers(1, &index_buffer_);
  if (white_ != 0) glDeleteTextures(1, &white_);
  vertex_buffer_ = index_buffer_ = white_ = 0;
  vertex_capacity_ = 0;

  glGenBuffers(1, &vertex_buffer_);
  // Every quad is two triangles over its corners in DrawQuad order (bl, br, tl, tr).
  std::vector<GLushort> indices;
  indices.reserve(static_cast<std::size_t>(kMaxQuadsPerDraw) * 6);
  for (int q = 0; q < kMaxQuadsPerDraw; ++q) {
    const auto v = static_cast<GLushort>(q * 4);
    for (GLushort i : {v, static_cast<GLushort>(v + 1), static_cast<GLushort>(v + 2), static_cast<GLushort>(v + 2),
                       static_cast<GLushort>(v + 1), static_cast<GLushort>(v + 3)})
      indices.push_back(i);
  }
  glGenBuffers(1, &index_buffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index_buffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
               GL_STATIC_DRAW);
  white_texture();
}

void Gles2Renderer::restore_defaults() {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  blending_on_ = blending_known_ = true;
  blend_known_ = false;
  apply_blend(BlendMode::kAlpha);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glViewport(0, 0, viewport_w_, viewport_h_);
}

std::vector<std::uint8_t> read_pixels_top_down(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> bottom_up(row * static_cast<std::size_t>(height));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottom_up.data());
  std::vector<std::uint8_t> top_down(bottom_up.size());
  for (int y = 0; y < height; ++y) {
    std::copy_n(bottom_up.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(height - 1 - y)), row,
                top_down.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)));
  }
  return top_down;
}

}  // namespace dusk::gles2
