# The web reader.
#
# platform_web: the parts of the web front end that need no browser (the
# browser's keys as PC keys, a screen row as HTML, the printer's stream as
# pages, the settings of a page's address), built natively so that the tests
# reach them.
#
# web_viewer: the generic web viewer, ${CMAKE_BINARY_DIR}/docview.html, made
# by emscripten from platform/web/browser as a project of its own (the
# compiler differs); web_pages: indexview.html and manualview.html beside it,
# made by docbuild --html.
file(GLOB platform_web_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
add_library(platform_web STATIC ${platform_web_sources})
target_include_directories(platform_web PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(platform_web PUBLIC platform)

# An outside project that adds this one for add_document_viewer builds no
# web reader unless it asks for one.
option(VIEWER_WEB "Build the web reader (needs Debian's emscripten: .ci/install-deps)" ${PROJECT_IS_TOP_LEVEL})
if(VIEWER_WEB AND NOT VIEWER_FUZZ)
  include(ExternalProject)
  find_program(VIEWER_EMCMAKE emcmake)
  find_file(VIEWER_EMSCRIPTEN_TOOLCHAIN Emscripten.cmake
            PATHS /usr/share/emscripten/cmake/Modules/Platform NO_DEFAULT_PATH)
  if(NOT VIEWER_EMCMAKE OR NOT VIEWER_EMSCRIPTEN_TOOLCHAIN)
    message(FATAL_ERROR "The web reader needs emscripten: run .ci/install-deps, or configure with -DVIEWER_WEB=OFF")
  endif()
  # Debian's emscripten runs its tools with node and needs Debian's module
  # folder; its cache is the packaged one (EM_CACHE stays unset).
  set(VIEWER_NODE_PATH /usr/share/nodejs CACHE PATH "The node module folder emscripten's tools need")
  set(web_env ${CMAKE_COMMAND} -E env NODE_PATH=${VIEWER_NODE_PATH} --unset=EM_CACHE --unset=MAKEFLAGS)
  set(web_dir ${CMAKE_BINARY_DIR}/web)
  ExternalProject_Add(web_viewer
    SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/browser
    BINARY_DIR ${web_dir}
    CONFIGURE_COMMAND ${web_env} ${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR}/browser -B ${web_dir}
                      -DCMAKE_TOOLCHAIN_FILE=${VIEWER_EMSCRIPTEN_TOOLCHAIN} -DCMAKE_BUILD_TYPE=MinSizeRel
    BUILD_COMMAND ${web_env} ${CMAKE_COMMAND} --build ${web_dir} --parallel 2
    INSTALL_COMMAND ${CMAKE_COMMAND} -E copy_if_different ${web_dir}/docview.html ${CMAKE_BINARY_DIR}/docview.html
    BUILD_ALWAYS TRUE
    BUILD_BYPRODUCTS ${CMAKE_BINARY_DIR}/docview.html)

  # The shipped documents' pages; the index's program line opens the manual's.
  set(web_pages)
  foreach(pair "manualview;" "indexview;--page-beside;manualview.html")
    list(GET pair 0 name)
    list(SUBLIST pair 1 -1 extra)
    set(page ${CMAKE_BINARY_DIR}/${name}.html)
    add_custom_command(
      OUTPUT ${page}
      COMMAND docbuild ${PROJECT_SOURCE_DIR}/documents/${name}.txt --html ${page}
              --web-viewer ${CMAKE_BINARY_DIR}/docview.html ${extra}
      DEPENDS ${PROJECT_SOURCE_DIR}/documents/${name}.txt docbuild ${CMAKE_BINARY_DIR}/docview.html
      COMMENT "Making the web page ${name}.html"
      VERBATIM)
    list(APPEND web_pages ${page})
  endforeach()
  add_custom_target(web_pages ALL DEPENDS ${web_pages})
  add_dependencies(web_pages web_viewer)
  install(FILES ${CMAKE_BINARY_DIR}/docview.html DESTINATION bin)
endif()

# The web reader's tests: the native parts with the other tests (tests/web),
# and the native side of the same-screens comparison.
if(TARGET test_support)
  file(GLOB web_test_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/web/*_test.cpp)
  add_executable(tests_web ${web_test_sources})
  target_link_libraries(tests_web PRIVATE platform_web docbuild_lib test_support GTest::gtest_main PkgConfig::ZLIB)
  gtest_discover_tests(tests_web DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "VIEWER_BUILD_DIR=${PROJECT_BINARY_DIR}")
  add_executable(replay_screens ${PROJECT_SOURCE_DIR}/tests/web/replay_screens.cpp)
  target_link_libraries(replay_screens PRIVATE platform_web test_support)
  # bench/compare_web.sh's native side.
  add_executable(web_key_times ${PROJECT_SOURCE_DIR}/bench/web_key_times.cpp)
  target_link_libraries(web_key_times PRIVATE platform_web test_support)
endif()

# The browser tests: headless Chromium driven by puppeteer-core (installed
# into tests/web by .ci/install-deps from its lockfile). They fail, never
# skip, when the browser or the pages are missing.
if(TARGET web_pages AND TARGET replay_screens)
  find_program(VIEWER_NODE node)
  if(NOT VIEWER_NODE)
    message(FATAL_ERROR "The web reader's tests need node: run .ci/install-deps, or configure with -DVIEWER_WEB=OFF")
  endif()
  foreach(suite reader keys mouse same_screens outputs screenshots)
    add_test(NAME WebReader.${suite} COMMAND ${VIEWER_NODE} --test ${PROJECT_SOURCE_DIR}/tests/web/${suite}.test.mjs
             WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}/tests/web)
    set_tests_properties(WebReader.${suite} PROPERTIES ENVIRONMENT "VIEWER_BUILD_DIR=${CMAKE_BINARY_DIR}" TIMEOUT 300)
  endforeach()
endif()
