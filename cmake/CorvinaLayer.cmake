# SPDX-License-Identifier: MIT
# One static library per layer. The sources of a layer are the files in its folder, so a
# new unit needs no edit here; the link graph names the layers below, so an upward
# include fails to build.
function(corvina_layer name)
  cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER sources EXCLUDE REGEX "\\.in$")
  if(NOT sources)
    # A layer without code yet is an interface library, so others may link it already.
    add_library(corvina_${name} INTERFACE)
    target_link_libraries(corvina_${name} INTERFACE ${ARG_LINK})
    target_include_directories(corvina_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src
                               ${PROJECT_BINARY_DIR}/src)
    return()
  endif()
  add_library(corvina_${name} STATIC ${sources})
  target_include_directories(corvina_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src
                             ${PROJECT_BINARY_DIR}/src)
  target_link_libraries(corvina_${name} PUBLIC ${ARG_LINK})
endfunction()
