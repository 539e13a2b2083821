# 32-bit ARM (Android's armeabi-v7a: ARMv7-A, Thumb-2, VFPv3-D16), with Debian's hard-float
# C library: cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/armv7-linux-gnueabihf.cmake
set(CMAKE_SYSTEM_PROCESSOR armv7-a)
set(dusk_triple arm-linux-gnueabihf)
set(dusk_qemu arm)
set(CMAKE_C_FLAGS_INIT "-march=armv7-a -mfpu=vfpv3-d16 -mthumb")
set(CMAKE_CXX_FLAGS_INIT "-march=armv7-a -mfpu=vfpv3-d16 -mthumb")
include(${CMAKE_CURRENT_LIST_DIR}/linux-clang-cross.cmake)
