# The page: the game compiled to rolvex.js + rolvex.wasm, its data packed into rolvex.data
# (the assets, each SVG picture drawn to PNG beside it, the system's faces under /fonts),
# and the page's own index.html, all in ROLVEX_WEB_PAGE_DIR: a static folder any web
# server serves, with no special headers (single-threaded, no cross-origin isolation).
set(ROLVEX_WEB_PAGE_DIR "${PROJECT_SOURCE_DIR}/build/web" CACHE PATH "Where the page is written")
# The long side of each SVG picture's drawing: sharp up to a logo across a 1080-pixel screen.
set(ROLVEX_WEB_PICTURE_SIDE 1024)

find_program(ROLVEX_RSVG_CONVERT rsvg-convert REQUIRED)  # Debian librsvg2-bin
find_program(ROLVEX_FC_MATCH fc-match REQUIRED)  # Debian fontconfig

function(rolvex_web_page target)
  set(_assets "${PROJECT_SOURCE_DIR}/assets")
  set(_staged "${CMAKE_CURRENT_BINARY_DIR}/page-data/assets")
  file(GLOB_RECURSE _asset_files CONFIGURE_DEPENDS "${_assets}/*")
  file(GLOB _pictures CONFIGURE_DEPENDS "${_assets}/ui/*.svg")
  set(_drawings)
  foreach(_picture ${_pictures})
    get_filename_component(_name "${_picture}" NAME)
    set(_drawing "${_staged}/ui/${_name}.png")
    add_custom_command(OUTPUT "${_drawing}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${_staged}/ui"
      COMMAND ${ROLVEX_RSVG_CONVERT} --keep-aspect-ratio --width ${ROLVEX_WEB_PICTURE_SIDE}
              --height ${ROLVEX_WEB_PICTURE_SIDE} --output "${_drawing}" "${_picture}"
      DEPENDS "${_picture}" VERBATIM)
    list(APPEND _drawings "${_drawing}")
  endforeach()
  set(_stamp "${CMAKE_CURRENT_BINARY_DIR}/page-data/assets.stamp")
  add_custom_command(OUTPUT "${_stamp}"
    COMMAND ${CMAKE_COMMAND} -E copy_directory "${_assets}" "${_staged}"
    COMMAND ${CMAKE_COMMAND} -E touch "${_stamp}"
    DEPENDS ${_asset_files} VERBATIM)
  add_custom_target(${target}_page_data DEPENDS "${_stamp}" ${_drawings})
  add_dependencies(${target} ${target}_page_data)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${_stamp}" ${_drawings})

  # SHELL: keeps each option with its value: CMake folds repeated options into one.
  set(_packed "SHELL:--preload-file ${_staged}@/assets")
  # The faces the native build finds through fontconfig (SourceOf in SystemFonts.h asks the same
  # patterns), packed where the page looks for them (backend/web/PageFonts.cpp).
  foreach(_face "interface|DejaVu Sans:bold|DejaVu Sans|fonts-dejavu-core"
                "system|DejaVu Sans:style=Book|DejaVu Sans|fonts-dejavu-core"
                "display|Comfortaa:bold|Comfortaa|fonts-comfortaa"
                "icons|FontAwesome:fontformat=TrueType|FontAwesome|fonts-font-awesome")
    string(REPLACE "|" ";" _face "${_face}")
    list(GET _face 0 _name)
    list(GET _face 1 _pattern)
    list(GET _face 2 _family)
    list(GET _face 3 _package)
    execute_process(COMMAND ${ROLVEX_FC_MATCH} "--format=%{family}\n%{file}" "${_pattern}"
      OUTPUT_VARIABLE _match RESULT_VARIABLE _status)
    string(REPLACE "\n" ";" _match "${_match}")
    list(LENGTH _match _lines)
    if(NOT _status EQUAL 0 OR NOT _lines EQUAL 2)
      message(FATAL_ERROR "fc-match ${_pattern}: no answer")
    endif()
    list(GET _match 0 _families)
    list(GET _match 1 _file)
    # fc-match answers a stand-in for a family that is not installed.
    string(REPLACE "," ";" _families "${_families}")
    if(NOT _family IN_LIST _families OR NOT EXISTS "${_file}")
      message(FATAL_ERROR "no ${_family} font (${_pattern}): run tools/install-deps.sh (${_package})")
    endif()
    list(APPEND _packed "SHELL:--preload-file ${_file}@/fonts/${_name}.ttf")
  endforeach()

  set(_library_functions "${CMAKE_CURRENT_BINARY_DIR}/page-library-functions.json")
  file(WRITE "${_library_functions}" "[\"\$autoResumeAudioContext\", \"\$dynCall\"]\n")
  set_target_properties(${target} PROPERTIES
    SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY "${ROLVEX_WEB_PAGE_DIR}")
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web,node
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sFORCE_FILESYSTEM=1 -lidbfs.js
    "-sEXPORTED_RUNTIME_METHODS=['FS','UTF8ToString','ccall','cwrap']"
    # SDL's sound resumes on the first touch, as browsers require. From a file: CMake and the
    # shell between them have no spelling of the $ these names begin with.
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${_library_functions}"
    ${_packed})
  # The page around the game.
  set(_page "${PROJECT_SOURCE_DIR}/src/platform/backend/web/page")
  file(GLOB _page_files CONFIGURE_DEPENDS "${_page}/*")
  list(FILTER _page_files EXCLUDE REGEX "/README\\.md$")  # the folder's note, not the page's
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy ${_page_files} "${ROLVEX_WEB_PAGE_DIR}"
    VERBATIM)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${_page_files})
endfunction()
