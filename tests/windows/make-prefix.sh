#!/bin/sh
# Makes a Wine prefix for the tests in $WINEPREFIX, with the display-less graphics driver so that
# windows work without any display server. Without arguments: Wine's own first start. With a
# density and a prefix: a copy of that prefix whose screen has that many dots per inch. Waits
# until the prefix's server has stopped, so that every test starts on a settled prefix.
set -e
if [ $# -eq 0 ]; then
  "$WINE64" wineboot.exe --init
  "$WINE64" reg.exe add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f
else
  rm -rf "$WINEPREFIX"
  cp -a "$2" "$WINEPREFIX"
  "$WINE64" reg.exe add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f
fi
"$WINESERVER" -w
