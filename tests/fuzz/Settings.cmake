# The settings of the fuzz targets' build, read with `cmake -C` by the main
# build's own build of them (tests/fuzz/Build.cmake) and by run.sh: the
# project configured with clang for libFuzzer, the code under test built with
# the address and undefined-behaviour sanitizers, debug information and light
# optimisation.
set(CMAKE_CXX_COMPILER clang++-14 CACHE STRING "")
set(CMAKE_BUILD_TYPE Debug CACHE STRING "")
set(CMAKE_CXX_FLAGS_DEBUG "-g -O1" CACHE STRING "")
set(VELMORA_FUZZ ON CACHE BOOL "")
set(VELMORA_SANITIZE address,undefined CACHE STRING "")
set(VELMORA_BENCH OFF CACHE BOOL "")
