// The one stb_image_write implementation: the asset generator, screenshots and tests write PNGs.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
