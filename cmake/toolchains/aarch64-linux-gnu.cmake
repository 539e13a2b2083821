# 64-bit ARM (Android's arm64-v8a): cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(dusk_triple aarch64-linux-gnu)
set(dusk_qemu aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-clang-cross.cmake)
