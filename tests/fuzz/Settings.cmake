# The settings of the fuzz targets' build, read with `cmake -C` by the main
# build's own build of them (tests/fuzz/Build.cmake) and by run.sh: the
# project configured with clang for libFuzzer, the code under test built with
# the address and undefined-behaviour sanitizers, debug information and light
# optimisation. They are forced, so that a change here reaches a build
# folder configured before it.
set(CMAKE_CXX_COMPILER clang++-14 CACHE STRING "" FORCE)
set(CMAKE_BUILD_TYPE Debug CACHE STRING "" FORCE)
set(CMAKE_CXX_FLAGS_DEBUG "-g -O1" CACHE STRING "" FORCE)
set(VELMORA_FUZZ ON CACHE BOOL "" FORCE)
set(VELMORA_SANITIZE address,undefined CACHE STRING "" FORCE)
set(VELMORA_BENCH OFF CACHE BOOL "" FORCE)
