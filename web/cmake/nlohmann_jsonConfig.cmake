# nlohmann-json for the web build: Debian's headers in /usr/include/nlohmann, and nothing else of
# /usr/include, whose C library headers are the build machine's, not WebAssembly's.
if(NOT TARGET nlohmann_json::nlohmann_json)
  set(pellum_host_headers ${CMAKE_BINARY_DIR}/host-headers)
  file(MAKE_DIRECTORY ${pellum_host_headers})
  if(NOT EXISTS ${pellum_host_headers}/nlohmann)
    file(CREATE_LINK /usr/include/nlohmann ${pellum_host_headers}/nlohmann SYMBOLIC)
  endif()
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
                        INTERFACE_INCLUDE_DIRECTORIES ${pellum_host_headers})
endif()
