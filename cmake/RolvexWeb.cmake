# The browser build: what the native build finds through find_package and pkg-config,
# found in the libraries tools/web-deps.sh compiled with emscripten (ROLVEX_WEB_DEPS),
# and Debian's header-only libraries seen through a folder of their own, so the
# compiler never meets the host's C headers.
set(ROLVEX_WEB_DEPS "${PROJECT_SOURCE_DIR}/build/web-deps" CACHE PATH "Output folder of tools/web-deps.sh")
set(_web_prefix "${ROLVEX_WEB_DEPS}/prefix")
if(NOT EXISTS "${_web_prefix}/lib/libSDL2.a")
  message(FATAL_ERROR "no web libraries in ${_web_prefix}: run tools/web-deps.sh first")
endif()

set(_web_headers "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${_web_headers}")
foreach(_library glm nlohmann CLI stb)
  if(NOT EXISTS "/usr/include/${_library}")
    message(FATAL_ERROR "/usr/include/${_library} is missing: run tools/install-deps.sh")
  endif()
  file(CREATE_LINK "/usr/include/${_library}" "${_web_headers}/${_library}" SYMBOLIC)
endforeach()

function(rolvex_web_interface target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ARGN}")
endfunction()
rolvex_web_interface(glm::glm "${_web_headers}")
rolvex_web_interface(nlohmann_json::nlohmann_json "${_web_headers}")
rolvex_web_interface(CLI11::CLI11 "${_web_headers}")
# The stb headers are included by their own names (stb_image.h), as Debian's pkg-config gives them.
rolvex_web_interface(PkgConfig::stb "${_web_headers}/stb")
# No threads in the page: std::mutex and friends are emscripten's single-threaded stand-ins.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

function(rolvex_web_library target file)
  if(NOT EXISTS "${_web_prefix}/lib/${file}")
    message(FATAL_ERROR "${_web_prefix}/lib/${file} is missing: run tools/web-deps.sh")
  endif()
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES
    IMPORTED_LOCATION "${_web_prefix}/lib/${file}"
    INTERFACE_INCLUDE_DIRECTORIES "${ARGN}")
endfunction()
rolvex_web_library(SQLite::SQLite3 libsqlite3.a "${_web_prefix}/include")
rolvex_web_library(MbedTLS::mbedcrypto libmbedcrypto.a "${_web_prefix}/include")
rolvex_web_library(PkgConfig::SDL2 libSDL2.a "${_web_prefix}/include/SDL2;${_web_prefix}/include")
rolvex_web_library(rolvex_web_freetype libfreetype.a "${_web_prefix}/include/freetype2")
rolvex_web_library(PkgConfig::SDL2_ttf libSDL2_ttf.a "${_web_prefix}/include/SDL2")
set_property(TARGET PkgConfig::SDL2_ttf APPEND PROPERTY INTERFACE_LINK_LIBRARIES rolvex_web_freetype PkgConfig::SDL2)
rolvex_web_library(PkgConfig::SDL2_mixer libSDL2_mixer.a "${_web_prefix}/include/SDL2")
set_property(TARGET PkgConfig::SDL2_mixer APPEND PROPERTY INTERFACE_LINK_LIBRARIES PkgConfig::SDL2)

# The page's compile and link options, for the game and for the test programs under node.
# -fexceptions: without it a cut-off imported record aborts instead of being refused.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864)
