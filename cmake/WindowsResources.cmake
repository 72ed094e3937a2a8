# Resources of the Windows program files, made from the committed art and the project version.
#
# The densities of the tool strip the art provides (the percentage of 96 dpi each is drawn for,
# then its image under resources/), and the sizes of resources/icons/lexenta-<size>.png packed into
# the program's icon. Listed by name, so a density or size the art adds is added here too.
set(LEXENTA_TOOL_STRIPS
  100 images/istTool.png
  150 images/istTool@1.5x.png
  200 images/istTool@2x.png
)
set(LEXENTA_ICON_SIZES 16 22 24 32 48 64 128 256)

set(LEXENTA_WINDOWS_RESOURCES ${CMAKE_CURRENT_LIST_DIR}/../resources)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# Splits a four-part version into the texts the resource scripts take.
function(lexenta_rc_version version)
  string(REPLACE "." ";" parts "${version}")
  list(LENGTH parts count)
  while(count LESS 4)
    list(APPEND parts 0)
    math(EXPR count "${count} + 1")
  endwhile()
  foreach(part IN LISTS parts)
    if(NOT part MATCHES "^[0-9]+$" OR part GREATER 65535)
      message(FATAL_ERROR "Version part '${part}' of ${version} does not fit a 16-bit word")
    endif()
  endforeach()
  list(JOIN parts "," commas)
  list(JOIN parts "." text)
  set(LEXENTA_RC_VERSION_COMMAS "${commas}" PARENT_SCOPE)
  set(LEXENTA_RC_VERSION_TEXT "${text}" PARENT_SCOPE)
endfunction()

# lexenta_add_version_resource(target version): a VERSIONINFO resource of `version` in `target`,
# which the About box reads back with GetFileVersionInfoW.
function(lexenta_add_version_resource target version)
  lexenta_rc_version("${version}")
  get_target_property(name ${target} OUTPUT_NAME)
  if(NOT name)
    set(name ${target})
  endif()
  set(LEXENTA_RC_FILE_NAME "${name}.exe")
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${LEXENTA_WINDOWS_RESOURCES}/windows/version.rc.in ${script} @ONLY)
  target_sources(${target} PRIVATE ${script})
endfunction()

# lexenta_add_program_resources(target [VERSION version]): the program's icon, its manifest, the
# tool strips and the version information (the project's, unless another is given).
function(lexenta_add_program_resources target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "VERSION" "")
  if(NOT arg_VERSION)
    set(arg_VERSION "${PROJECT_VERSION}")
  endif()
  lexenta_rc_version("${PROJECT_VERSION}")
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources)
  file(MAKE_DIRECTORY ${out})

  set(icons)
  foreach(size IN LISTS LEXENTA_ICON_SIZES)
    list(APPEND icons ${LEXENTA_WINDOWS_RESOURCES}/icons/lexenta-${size}.png)
  endforeach()
  set(LEXENTA_RC_ICON ${out}/lexenta.ico)
  if(target STREQUAL "lexenta")
    # The installer shows the same icon.
    set(LEXENTA_PROGRAM_ICON ${LEXENTA_RC_ICON} CACHE INTERNAL "The program's icon file")
  endif()
  add_custom_command(OUTPUT ${LEXENTA_RC_ICON}
    COMMAND Python3::Interpreter ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/PackIcon.py ${LEXENTA_RC_ICON} ${icons}
    DEPENDS ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/PackIcon.py ${icons}
    COMMENT "Packing the program's icon")

  set(LEXENTA_RC_MANIFEST ${out}/lexenta.manifest)
  configure_file(${LEXENTA_WINDOWS_RESOURCES}/windows/lexenta.manifest.in ${LEXENTA_RC_MANIFEST} @ONLY)

  set(LEXENTA_RC_TOOL_STRIPS "")
  set(strips)
  set(strip_list ${LEXENTA_TOOL_STRIPS})
  while(strip_list)
    list(POP_FRONT strip_list scale image)
    string(APPEND LEXENTA_RC_TOOL_STRIPS "ISTTOOL_${scale} RCDATA \"${LEXENTA_WINDOWS_RESOURCES}/${image}\"\n")
    list(APPEND strips ${LEXENTA_WINDOWS_RESOURCES}/${image})
  endwhile()

  set(script ${out}/program.rc)
  configure_file(${LEXENTA_WINDOWS_RESOURCES}/windows/program.rc.in ${script} @ONLY)
  set_source_files_properties(${script} PROPERTIES OBJECT_DEPENDS "${LEXENTA_RC_ICON};${LEXENTA_RC_MANIFEST};${strips}")
  target_sources(${target} PRIVATE ${script} ${LEXENTA_RC_ICON})
  lexenta_add_version_resource(${target} "${arg_VERSION}")
endfunction()
