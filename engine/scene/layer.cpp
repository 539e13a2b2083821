/*
 * Builds the two nodes at the top of the graph, both anchored at the origin and sized to the
 * window as it is at construction.
 */
#include "engine/scene/layer.h"

#include "engine/scene/director.h"

namespace dusk {

Layer::Layer(Director& director) : Node(director) {
  set_anchor({0, 0});
  set_content_size(director.win_size());
}

Vec2 Layer::scene_point(const Touch& touch) const { return director().convert_to_gl(touch.location); }

Scene::Scene(Director& director) : Node(director) {
  set_anchor({0, 0});
  set_content_size(director.win_size());
}

std::unique_ptr<Scene> Scene::with_layer(std::unique_ptr<Layer> layer) {
  if (!layer) return nullptr;
  auto scene = std::make_unique<Scene>(layer->director());
  // The scene owns the layer from here on; layer_ is only a typed view of that child.
  scene->layer_ = scene->add_child(std::move(layer));
  return scene;
}

}  // namespace dusk
