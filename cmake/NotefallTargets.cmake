# Helpers that keep every folder's CMakeLists short: sources are globbed so that
# adding a file needs no edit here.

# GCC 12 reports false -Wrestrict overlaps inside std::string at -O3.
set(NOTEFALL_WARNINGS -Wall -Wextra -Werror $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)

# notefall_library(<name> DEPS <targets...>)
# One static library from every .cpp below the calling folder.
function(notefall_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    # A folder with headers only still needs an object for the static library.
    # Written only when it changes, so a re-configure rebuilds nothing.
    set(srcs ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(CONFIGURE OUTPUT ${srcs} CONTENT "// no sources yet\n")
  endif()
  add_library(${name} STATIC ${srcs})
  target_compile_options(${name} PRIVATE ${NOTEFALL_WARNINGS})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# notefall_test_folder(<label> DEPS <targets...>)
# One GoogleTest executable per tests/<label>/ folder, every case labelled <label>.
function(notefall_test_folder label)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${label}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  set(exe test_${label})
  add_executable(${exe} ${srcs})
  target_compile_options(${exe} PRIVATE ${NOTEFALL_WARNINGS})
  target_include_directories(${exe} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${exe} PRIVATE ${ARG_DEPS} testsupport GTest::gmock GTest::gtest_main)
  # The drivers and the assets folder are set by tests/support (a list-valued
  # ENVIRONMENT does not survive test discovery).
  gtest_discover_tests(${exe} PROPERTIES LABELS ${label} DISCOVERY_TIMEOUT 60)
endfunction()
