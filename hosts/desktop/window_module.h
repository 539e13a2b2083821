#pragma once

// The one entry of the windowed game's module, "duskledger-window.so" beside the executable;
// takes the command line as main() got it.
extern "C" int dusk_window_main(int argc, char** argv);
using DuskWindowMain = int (*)(int argc, char** argv);
inline constexpr const char* kDuskWindowModule = "duskledger-window.so";
inline constexpr const char* kDuskWindowEntry = "dusk_window_main";
