// The one stb_image implementation in every build. Builds that only ever see PNG files (the
// Android library, the browser) leave the other decoders out.
#if DUSK_STB_PNG_ONLY
#define STBI_ONLY_PNG
#endif
// Every failure names its reason; the texture cache puts it in its log line.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
