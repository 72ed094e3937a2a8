#!/bin/sh
# Makes a Wine prefix for the tests in $WINEPREFIX, with the display-less graphics driver so that
# windows work without any display server. With a density and a second prefix, that prefix becomes
# a copy whose screen has that many dots per inch, made here before any test uses the first (a
# copy taken while a test runs in it may catch a file half made). Waits until the prefixes' servers
# have stopped, so that every test starts on a settled prefix.
set -e
"$WINE64" wineboot.exe --init
"$WINE64" reg.exe add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f
"$WINESERVER" -w
if [ $# -eq 2 ]; then
  rm -rf "$2"
  cp -a "$WINEPREFIX" "$2"
  WINEPREFIX="$2" "$WINE64" reg.exe add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f
  WINEPREFIX="$2" "$WINESERVER" -w
fi
