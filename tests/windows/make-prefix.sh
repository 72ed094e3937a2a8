#!/bin/sh
# Makes the tests' Wine prefix: Wine's own first start, then the display-less graphics driver, so
# that windows work without any display server. Waits until the prefix's server has stopped, so
# that every test starts on a settled prefix.
set -e
"$WINE64" wineboot.exe --init
"$WINE64" reg.exe add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f
"$WINESERVER" -w
