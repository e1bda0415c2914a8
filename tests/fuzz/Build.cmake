# Where clang-14 is installed, the ordinary build also builds the stream
# reader's fuzz targets and the seed tool, which need clang's libFuzzer: the
# same sources, configured with Settings.cmake in a build of their own,
# tests/fuzz/clang/ in the build folder. The suite's fuzz runs
# (tests/fuzz/CMakeLists.txt) only run what it built. VELMORA_FUZZ_TARGETS=OFF
# leaves both out, for a build that will not fuzz.
#
# The top-level CMakeLists.txt includes this file before any folder, so that
# its steps come first among the build's and Ninja starts the clang build at
# once instead of last. That build runs its own jobs beside the main build's
# (Ninja cannot share its job slots with it): VELMORA_FUZZ_JOBS of them, half
# the cores unless set. The clang build is about a fifth of the work; with
# fewer jobs it would end well after the main build on a fresh build folder,
# running alone on a machine left mostly idle, and with as many as the main
# build both together would crowd the memory.
option(VELMORA_FUZZ_TARGETS "Build the fuzz targets with clang-14 beside the main build and run them in the suite" ON)
find_program(VELMORA_CLANGXX14 clang++-14)
if(VELMORA_FUZZ_TARGETS AND VELMORA_CLANGXX14)
  include(ExternalProject)
  cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
  math(EXPR half_the_cores "(${cores} + 1) / 2")
  set(VELMORA_FUZZ_JOBS ${half_the_cores} CACHE STRING "Jobs of the fuzz targets' clang build, beside the main build's own")
  set(fuzz_dir ${PROJECT_BINARY_DIR}/tests/fuzz)
  ExternalProject_Add(velmora_fuzz_targets
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${fuzz_dir}/clang
    STAMP_DIR ${fuzz_dir}/clang-stamp
    TMP_DIR ${fuzz_dir}/clang-tmp
    CMAKE_ARGS -C ${CMAKE_CURRENT_LIST_DIR}/Settings.cmake
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> -j ${VELMORA_FUZZ_JOBS}
                  --target stream_reader_fuzz preservation_fuzz make_stream_corpus
    # The clang build knows what changed in the sources; it is asked at every build.
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    LOG_CONFIGURE ON
    LOG_BUILD ON
    LOG_OUTPUT_ON_FAILURE ON)
  ExternalProject_Add_StepDependencies(velmora_fuzz_targets configure ${CMAKE_CURRENT_LIST_DIR}/Settings.cmake)
endif()
