# mbedtls's crypto library as the imported target MbedTLS::mbedcrypto.
# Debian's 2.28 ships neither a CMake config nor a pkg-config file. A prefix in
# CMAKE_PREFIX_PATH (PREFIX/include, PREFIX/lib) comes first, as given: a cross
# toolchain such as emscripten's searches only under its sysroot and would
# otherwise look for the prefix inside it.
set(_mbedtls_prefixes ${CMAKE_PREFIX_PATH})
if(_mbedtls_prefixes)
  find_path(MbedTLS_INCLUDE_DIR mbedtls/version.h
            PATHS ${_mbedtls_prefixes} PATH_SUFFIXES include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  find_library(MbedTLS_CRYPTO_LIBRARY mbedcrypto
               PATHS ${_mbedtls_prefixes} PATH_SUFFIXES lib NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
endif()
find_path(MbedTLS_INCLUDE_DIR mbedtls/version.h)
find_library(MbedTLS_CRYPTO_LIBRARY mbedcrypto)

if(MbedTLS_INCLUDE_DIR AND EXISTS "${MbedTLS_INCLUDE_DIR}/mbedtls/version.h")
  file(STRINGS "${MbedTLS_INCLUDE_DIR}/mbedtls/version.h" _mbedtls_version_line
       REGEX "^#define[ \t]+MBEDTLS_VERSION_STRING[ \t]+\"[0-9.]+\"")
  # 3.x keeps the version in build_info.h.
  if(NOT _mbedtls_version_line AND EXISTS "${MbedTLS_INCLUDE_DIR}/mbedtls/build_info.h")
    file(STRINGS "${MbedTLS_INCLUDE_DIR}/mbedtls/build_info.h" _mbedtls_version_line
         REGEX "^#define[ \t]+MBEDTLS_VERSION_STRING[ \t]+\"[0-9.]+\"")
  endif()
  string(REGEX REPLACE ".*\"([0-9.]+)\".*" "\\1" MbedTLS_VERSION "${_mbedtls_version_line}")
endif()

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(MbedTLS
  REQUIRED_VARS MbedTLS_CRYPTO_LIBRARY MbedTLS_INCLUDE_DIR
  VERSION_VAR MbedTLS_VERSION)
mark_as_advanced(MbedTLS_INCLUDE_DIR MbedTLS_CRYPTO_LIBRARY)

if(MbedTLS_FOUND AND NOT TARGET MbedTLS::mbedcrypto)
  add_library(MbedTLS::mbedcrypto UNKNOWN IMPORTED)
  set_target_properties(MbedTLS::mbedcrypto PROPERTIES
    IMPORTED_LOCATION "${MbedTLS_CRYPTO_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${MbedTLS_INCLUDE_DIR}")
endif()
