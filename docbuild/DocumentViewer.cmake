# add_document_viewer(<target> <source.txt> [LIBRARIES <lib>...])
#
# Builds the document <source.txt> (relative to the calling directory) with
# docbuild at build time into ${CMAKE_BINARY_DIR}/<target>.img and a
# generated C++ source, and makes the viewer program <target> of the viewer's
# main (app/program/main.cpp) and that source, in ${CMAKE_BINARY_DIR}.
# The program links viewer_plain_program (the viewer, every subsystem, no test
# hook), or LIBRARIES when given.
#
# docbuild_empty_document_source(<variable>)
#
# Sets <variable> to a generated C++ source with no document built in, for
# the generic viewer that reads a document attached to its program file.

function(add_document_viewer target source)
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

  add_executable(${target} ${PROJECT_SOURCE_DIR}/app/program/main.cpp ${generated})
  if(ARG_LIBRARIES)
    target_link_libraries(${target} PRIVATE ${ARG_LIBRARIES})
  else()
    target_link_libraries(${target} PRIVATE viewer_plain_program)
  endif()
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  add_dependencies(${target} ${target}_image)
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
