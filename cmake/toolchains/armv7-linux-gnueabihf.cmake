# 32-bit ARM (Android's armeabi-v7a: ARMv7-A, Thumb-2, VFPv3-D16), with Debian's hard-float
# C library: cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/armv7-linux-gnueabihf.cmake
set(CMAKE_SYSTEM_PROCESSOR armv7-a)
set(dusk_triple arm-linux-gnueabihf)
set(dusk_qemu arm)
# 64-bit file offsets and inode numbers, as bionic always has: glibc's 32-bit readdir fails with
# EOVERFLOW on a folder whose entries carry 64-bit values (ext4's hashed offsets), so the
# store's sweep of leftover temporary files saw an empty folder.
set(CMAKE_C_FLAGS_INIT "-march=armv7-a -mfpu=vfpv3-d16 -mthumb -D_FILE_OFFSET_BITS=64")
set(CMAKE_CXX_FLAGS_INIT "-march=armv7-a -mfpu=vfpv3-d16 -mthumb -D_FILE_OFFSET_BITS=64")
include(${CMAKE_CURRENT_LIST_DIR}/linux-clang-cross.cmake)
