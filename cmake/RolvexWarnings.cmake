# Shared compile settings for every rolvex target.
add_library(rolvex_settings INTERFACE)
target_compile_options(rolvex_settings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
  -Wcast-align -Woverloaded-virtual -Wimplicit-fallthrough)
if(ROLVEX_WERROR)
  target_compile_options(rolvex_settings INTERFACE -Werror)
endif()
if(ROLVEX_SANITIZE)
  string(REPLACE ";" "," _rolvex_san "${ROLVEX_SANITIZE}")
  target_compile_options(rolvex_settings INTERFACE -fsanitize=${_rolvex_san} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_link_options(rolvex_settings INTERFACE -fsanitize=${_rolvex_san})
endif()
