# Shared by the ARM toolchain files beside it: clang cross-compiling for Linux on ARM, as the
# NDK's clang does for Android, against Debian's cross C and C++ libraries (crossbuild-essential-*)
# and GoogleTest for the target (multiarch libgtest-dev:ARCH). Programs built with it run on this
# machine under qemu-user; CTest and add_test prefix them with the emulator.
# Expects dusk_triple (GNU triple of the Debian packages) and dusk_qemu (qemu-user program).
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET ${dusk_triple})
set(CMAKE_CXX_COMPILER_TARGET ${dusk_triple})

# The cross C library and libstdc++ live in /usr/TRIPLE; multiarch packages for the target
# (GoogleTest) in /usr/lib/TRIPLE. Nothing of the build machine's own libraries may be found.
set(CMAKE_FIND_ROOT_PATH /usr/${dusk_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(GTest_DIR /usr/lib/${dusk_triple}/cmake/GTest CACHE PATH "GoogleTest for the target (multiarch)")
# pkg-config would otherwise answer with the build machine's .pc files (SDL2, GLES2, ...).
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${dusk_triple}/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
# Header-only libraries are the same for every architecture.
set(STB_INCLUDE_DIR /usr/include/stb CACHE PATH "stb headers")

# -L: the target's dynamic loader and libraries come from the cross C library's folder.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-${dusk_qemu};-L;/usr/${dusk_triple})
