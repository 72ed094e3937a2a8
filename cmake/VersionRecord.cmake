# lexenta_embed_version_record(target): embeds the project's four-part version (major.minor.release.build,
# from project(VERSION)) in `target` as a record in its own ELF section, which the About box reads back
# from the program file at run time.

set(LEXENTA_VERSION_RECORD_TEMPLATE ${CMAKE_CURRENT_LIST_DIR}/VersionRecord.cpp.in)
# The record layout is shared with the reader in the platform library.
set(LEXENTA_VERSION_RECORD_FORMAT_DIR ${CMAKE_CURRENT_LIST_DIR}/../src)

function(lexenta_embed_version_record target)
  foreach(part MAJOR MINOR PATCH TWEAK)
    set(value "${PROJECT_VERSION_${part}}")
    if(value STREQUAL "")
      set(value 0)
    endif()
    if(NOT value MATCHES "^[0-9]+$" OR value GREATER 65535)
      message(FATAL_ERROR "Version part ${part} '${value}' of ${PROJECT_VERSION} does not fit a 16-bit word")
    endif()
    set(LEXENTA_VERSION_${part} ${value})
  endforeach()

  set(generated ${CMAKE_CURRENT_BINARY_DIR}/${target}_version_record.cpp)
  configure_file(${LEXENTA_VERSION_RECORD_TEMPLATE} ${generated} @ONLY)
  target_sources(${target} PRIVATE ${generated})
  set_source_files_properties(${generated} PROPERTIES INCLUDE_DIRECTORIES ${LEXENTA_VERSION_RECORD_FORMAT_DIR})
endfunction()
