# What the folders' CMakeLists use before packaging/ is added: the version header and the
# rule that installs a man page.

# pellum_version: the generated header pellum_version.h with PELLUM_VERSION.
configure_file(${CMAKE_CURRENT_LIST_DIR}/pellum_version.h.in
               ${PROJECT_BINARY_DIR}/generated/pellum_version.h @ONLY)
add_library(pellum_version INTERFACE)
target_include_directories(pellum_version INTERFACE ${PROJECT_BINARY_DIR}/generated)

# pellum_install_man_page(PAGE [COMPONENT NAME]): installs the man page PAGE (section from its
# extension) compressed, as Debian wants it, with "Pellum X.Y" in its .TH line set to the
# project's version.
function(pellum_install_man_page page)
  cmake_parse_arguments(M "" "COMPONENT" "" ${ARGN})
  get_filename_component(name ${page} NAME)
  string(REGEX REPLACE ".*\\.([0-9])$" "\\1" section ${name})
  set(source ${CMAKE_CURRENT_SOURCE_DIR}/${page})
  set(compressed ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
  add_custom_command(
    OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${source} -DOUTPUT=${compressed}
            -DVERSION=${PROJECT_VERSION} -P ${PROJECT_SOURCE_DIR}/packaging/man_page.cmake
    DEPENDS ${source} ${PROJECT_SOURCE_DIR}/packaging/man_page.cmake
    COMMENT "Compressing the man page ${name}")
  add_custom_target(man_page_${name} ALL DEPENDS ${compressed})
  if(NOT M_COMPONENT)
    set(M_COMPONENT Unspecified)
  endif()
  install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section}
          COMPONENT ${M_COMPONENT})
endfunction()
