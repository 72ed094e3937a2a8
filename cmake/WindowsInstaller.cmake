# The Windows installer, lexenta-<version>-setup.exe in the build folder: Debian's makensis (package
# nsis) packs the program target `lexenta` with resources/windows/installer.nsi, which gets every
# name and number that lives here too (the four-part project version, the publisher, the program
# file's name and its icon, LEXENTA_PROGRAM_ICON, the last page's picture), so none is typed twice.
# Include it after src/windows.

find_program(LEXENTA_MAKENSIS makensis REQUIRED)
set(LEXENTA_PUBLISHER "The Lexenta developers" CACHE STRING
    "Publisher named in the Windows installer and its uninstall entry")

set(LEXENTA_INSTALLER ${CMAKE_BINARY_DIR}/lexenta-${PROJECT_VERSION}-setup.exe)
set(LEXENTA_INSTALLER_SCRIPT ${PROJECT_SOURCE_DIR}/resources/windows/installer.nsi)
# The picture of the installer's last page, which scripts/render-art.sh draws.
set(LEXENTA_INSTALLER_FINISH_ART ${PROJECT_SOURCE_DIR}/resources/images/installer-finish.bmp)

# -V2: warnings and errors only; -WX: warnings fail the build where the compilers' do.
set(nsis_options -V2 -INPUTCHARSET UTF8)
if(LEXENTA_WERROR)
  list(APPEND nsis_options -WX)
endif()

add_custom_command(OUTPUT ${LEXENTA_INSTALLER}
  COMMAND ${LEXENTA_MAKENSIS} ${nsis_options}
          -DVERSION=${PROJECT_VERSION}
          -DPUBLISHER=${LEXENTA_PUBLISHER}
          -DPROGRAM=$<TARGET_FILE:lexenta>
          -DPROGRAM_FILE=$<TARGET_FILE_NAME:lexenta>
          -DOUTFILE=${LEXENTA_INSTALLER}
          -DICON=${LEXENTA_PROGRAM_ICON}
          -DFINISH_ART=${LEXENTA_INSTALLER_FINISH_ART}
          ${LEXENTA_INSTALLER_SCRIPT}
  DEPENDS lexenta ${LEXENTA_INSTALLER_SCRIPT} ${LEXENTA_PROGRAM_ICON} ${LEXENTA_INSTALLER_FINISH_ART}
  COMMENT "Making the installer lexenta-${PROJECT_VERSION}-setup.exe"
  VERBATIM)
add_custom_target(lexenta_installer ALL DEPENDS ${LEXENTA_INSTALLER})
