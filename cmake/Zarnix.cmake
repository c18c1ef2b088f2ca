# Helpers shared by every folder's CMakeLists.txt.

set(ZARNIX_LIBRARIES engine platform graphics scene game frontend audio host)

# zarnix_library(name [DEPENDS lib...] [SYSTEM pkg-target...])
# A subsystem library made of every .cpp in its folder.
function(zarnix_library name)
  cmake_parse_arguments(Z "" "" "DEPENDS;SYSTEM" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    # An empty folder still yields a library so the link group stays the same.
    set(sources ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(Z_DEPENDS)
    target_link_libraries(${name} PUBLIC ${Z_DEPENDS})
  endif()
  if(Z_SYSTEM)
    target_link_libraries(${name} PUBLIC ${Z_SYSTEM})
  endif()
endfunction()

# zarnix_link_all(target): links every subsystem library as one group, so the
# engine object's references to the services it owns resolve.
function(zarnix_link_all target)
  target_link_libraries(${target} PRIVATE "$<LINK_GROUP:RESCAN,${ZARNIX_LIBRARIES}>")
  foreach(lib ${ZARNIX_LIBRARIES})
    target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:${lib},INTERFACE_INCLUDE_DIRECTORIES>)
    target_link_libraries(${target} PRIVATE $<TARGET_PROPERTY:${lib},INTERFACE_LINK_LIBRARIES>)
  endforeach()
endfunction()
