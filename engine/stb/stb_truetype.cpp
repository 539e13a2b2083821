// The one stb_truetype implementation: labels in the engine, text in the generated art.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
