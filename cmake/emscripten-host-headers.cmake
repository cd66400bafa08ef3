# Included after project() in the wasm preset. Emscripten compiles against
# its own C library's headers only; the header-only nlohmann-json is reached
# in the build machine's /usr/include, searched after those. CMake is told
# that the directory is searched already, so that it does not put it first
# with -isystem, where its C library's headers would shadow Emscripten's.
add_compile_options(-idirafter /usr/include)
list(APPEND CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES /usr/include)
