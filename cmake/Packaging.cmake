# The Debian package, made by CPack's DEB generator from the install rules: scripts/package.sh
# configures with the prefix /usr and runs cpack. dpkg-shlibdeps computes Depends from the
# libraries the program links; Recommends names what is only loaded at run time.

set(LEXENTA_MAINTAINER "The Lexenta developers <developers@lexenta.example.org>")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lexenta)
set(CPACK_PACKAGE_VENDOR "The Lexenta developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "resident English-Korean dictionary for the desktop")
set(CPACK_PACKAGE_DESCRIPTION
"Lexenta keeps an English-Korean dictionary one keystroke away. It lives in
the notification area; Ctrl+Shift+D brings up a small window with the page
of one of five web dictionaries (Google's compact dictionary, Google's
dictionary, Naver, Daum and Yahoo), switched by the buttons along its bottom
edge. A second window shows a translation site. The window's place and the
last dictionary are kept from one session to the next.

The dictionary pages come from the services themselves, so looking words up
needs a network connection.")
# All four parts of the version, as the program file's version record has them.
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${LEXENTA_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${LEXENTA_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The pages are Korean: without a Korean font they show empty boxes. The home-page link opens the
# user's browser through xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-nanum | fonts-noto-cjk, xdg-utils")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Files under /etc are the administrator's to change, so dpkg keeps their edits across upgrades.
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/package/conffiles
     CONTENT "${CMAKE_INSTALL_FULL_SYSCONFDIR}/xdg/autostart/${LEXENTA_APP_ID}.desktop\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_BINARY_DIR}/package/conffiles)

include(CPack)

# Where scripts/package.sh leaves the package, under Debian's name for it; the tests install it.
find_program(LEXENTA_DPKG dpkg)
if(LEXENTA_DPKG)
  execute_process(COMMAND ${LEXENTA_DPKG} --print-architecture OUTPUT_VARIABLE LEXENTA_DEBIAN_ARCHITECTURE
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(LEXENTA_PACKAGE_FILE
      ${PROJECT_SOURCE_DIR}/build-package/${CPACK_PACKAGE_NAME}_${CPACK_PACKAGE_VERSION}_${LEXENTA_DEBIAN_ARCHITECTURE}.deb)
endif()
