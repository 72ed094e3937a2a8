#!/usr/bin/env bash
# Builds the Debian package build-package/lexenta_<version>_<arch>.deb: a build of its own for the
# prefix /usr with Debian's compiler flags, packed by CPack, then checked with lintian.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build package

umask 022
# Debian's compiler and linker flags with all hardening, given on every configure since CMake
# would keep the first ones in its cache; the build type None adds nothing of its own to them. The
# hardening flags warn of results a program must look at, so their warnings are errors too.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B build-package/build -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr -DLEXENTA_BUILD_TESTS=OFF \
      -DLEXENTA_WERROR=ON \
      -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
      -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
# A caller that gives the build fewer cores (the test that runs this) says so as CMake does.
cmake --build build-package/build --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

rm -rf build-package/cpack
cpack --config build-package/build/CPackConfig.cmake -B build-package/cpack >/dev/null
package=$(find build-package/cpack -maxdepth 1 -name 'lexenta_*.deb')
mv "$package" build-package/
package=build-package/$(basename "$package")

lintian --fail-on error --info "$package"
echo "$package"
