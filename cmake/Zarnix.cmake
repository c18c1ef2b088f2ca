# Helpers shared by every folder's CMakeLists.txt.

# zarnix_library(name [DEPENDS lib...] [SYSTEM pkg-target...])
# A subsystem library made of every .cpp in its folder. DEPENDS names exactly
# the libraries below it that it uses; nothing else is linked to it, and a
# link check (below) proves that those are enough.
function(zarnix_library name)
  cmake_parse_arguments(Z "" "" "DEPENDS;SYSTEM" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    # Only headers so far: nothing to compile or to check.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${Z_DEPENDS} ${Z_SYSTEM})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${Z_DEPENDS} ${Z_SYSTEM})
  zarnix_link_check(${name})
endfunction()

# zarnix_link_check(lib): a program made of every object of the library and
# nothing but the libraries it names, so a reference to a layer it does not
# name fails the build.
function(zarnix_link_check name)
  add_executable(linkcheck_${name} ${PROJECT_SOURCE_DIR}/cmake/linkcheck.cpp)
  target_link_libraries(linkcheck_${name} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}>")
  if(ZARNIX_FUZZ)
    # The fuzzer's coverage hooks live in the fuzzer runtime.
    target_link_options(linkcheck_${name} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
endfunction()
