# add_document_viewer(<target> <source.txt> [LIBRARIES <lib>...])
#
# Builds the document <source.txt> (relative to the calling directory) with
# docbuild at build time into ${CMAKE_BINARY_DIR}/<target>.img and a
# generated C++ source, and makes the viewer program <target> of the viewer's
# main (app/program/main.cpp) and that source, in ${CMAKE_BINARY_DIR}.
# The program links viewer_plain_program (the viewer, every subsystem, no test
# hook), or LIBRARIES when given, and is linked as every viewer program is
# (docbuild_viewer_program).
# It may be called from a project that adds this one with add_subdirectory.
#
# docbuild_viewer_program(<target>)
#
# Links the viewer program <target> as the shipped ones are: statically
# unless VIEWER_STATIC_PROGRAMS is off.
#
# docbuild_empty_document_source(<variable>)
#
# Sets <variable> to a generated C++ source with no document built in, for
# the generic viewer that reads a document attached to its program file.

# Linked statically, a viewer needs nothing but its own file, starts without
# the dynamic loader and stays well under 2 MB resident (the shared C++
# library alone maps about 1 MB). The sanitizers need the shared run time.
if(VIEWER_SANITIZE)
  set(viewer_static_default OFF)
else()
  set(viewer_static_default ON)
endif()
option(VIEWER_STATIC_PROGRAMS "Link the viewer programs statically" ${viewer_static_default})

function(docbuild_viewer_program target)
  if(VIEWER_STATIC_PROGRAMS)
    target_link_options(${target} PRIVATE -static)
  endif()
endfunction()

function(add_document_viewer target source)
  # The viewer's own sources, wherever the calling project is.
  get_filename_component(viewer_source_dir ${CMAKE_CURRENT_FUNCTION_LIST_DIR} DIRECTORY)
  cmake_parse_arguments(PARSE_ARGV 2 ARG "" "" "LIBRARIES")
  get_filename_component(source_path ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  set(image ${CMAKE_BINARY_DIR}/${target}.img)
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/${target}_document.cpp)
  add_custom_command(
    OUTPUT ${image} ${generated}
    COMMAND docbuild ${source_path} --image ${image} --cpp ${generated}
    DEPENDS ${source_path} docbuild
    COMMENT "Building the document ${source}"
    VERBATIM)
  add_custom_target(${target}_image ALL DEPENDS ${image} ${generated})

  add_executable(${target} ${viewer_source_dir}/app/program/main.cpp ${generated})
  if(ARG_LIBRARIES)
    target_link_libraries(${target} PRIVATE ${ARG_LIBRARIES})
  else()
    target_link_libraries(${target} PRIVATE viewer_plain_program)
  endif()
  target_include_directories(${target} PRIVATE ${viewer_source_dir})
  # The viewer's headers are C++20, whatever the calling project chose.
  target_compile_features(${target} PRIVATE cxx_std_20)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  add_dependencies(${target} ${target}_image)
  docbuild_viewer_program(${target})
endfunction()

function(docbuild_empty_document_source variable)
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/no_embedded_document.cpp)
  add_custom_command(
    OUTPUT ${generated}
    COMMAND docbuild --empty-cpp ${generated}
    DEPENDS docbuild
    COMMENT "Writing the source of a program with no document built in"
    VERBATIM)
  set(${variable} ${generated} PARENT_SCOPE)
endfunction()
