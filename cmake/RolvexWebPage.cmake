# The page: the game compiled to rolvex.js + rolvex.wasm, its data packed into rolvex.data
# (the assets, each SVG picture drawn to PNG beside it, the two system faces at their
# paths), and the page's own index.html, all in ROLVEX_WEB_PAGE_DIR: a static folder any
# web server serves, with no special headers (single-threaded, no cross-origin isolation).
set(ROLVEX_WEB_PAGE_DIR "${PROJECT_SOURCE_DIR}/build/web" CACHE PATH "Where the page is written")
# The long side of each SVG picture's drawing: sharp up to a logo across a 1080-pixel screen.
set(ROLVEX_WEB_PICTURE_SIDE 1024)

find_program(ROLVEX_RSVG_CONVERT rsvg-convert REQUIRED)  # Debian librsvg2-bin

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

  set(_faces
    /usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf
    /usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf
    /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
  # SHELL: keeps each option with its value: CMake folds repeated options into one.
  set(_packed "SHELL:--preload-file ${_staged}@/assets")
  foreach(_face ${_faces})
    if(NOT EXISTS "${_face}")
      message(FATAL_ERROR "${_face} is missing: run tools/install-deps.sh")
    endif()
    list(APPEND _packed "SHELL:--preload-file ${_face}@${_face}")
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
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy ${_page_files} "${ROLVEX_WEB_PAGE_DIR}"
    VERBATIM)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${_page_files})
endfunction()
