#!/usr/bin/env bash
# Builds every release file into dist/, each named with the version, and
# SHA256SUMS over them:
#   vekturo-V-linux-x86_64.tar.gz   library, header, vekbatch, man page, CMake package, pkg-config
#   vekturo_V_amd64.deb             the same, under /usr (CPack)
#   vekturo-V-windows.zip           both DLLs with import libraries and .def, vekbatch.exe of
#                                   both bitnesses, the header, the manual
#   vekturo-V-py3-none-manylinux_2_NN_x86_64.whl, vekturo-V.tar.gz   the Python package
#   vekturo-V-node.tgz              the Node package (npm's version 1.2.10 for 1.2.0.10)
#   vekturo-V-web/, vekturo-V-web.tar.gz   the web page, when the tree builds one
#                                   (scripts/build_web.sh)
# Reuses the builds of the presets default, mingw and mingw64 where they are
# there (.ci/run has made them by then). The wheel and the Node package are
# tested installed as they are built; scripts/check_release.sh checks the rest.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
version=$(sed -n 's/^project(vekturo VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
jobs=${VEK_JOBS:-$(nproc)}
dist=$root/dist
stage=$root/build/release
rm -rf "$dist" "$stage"
mkdir -p "$dist" "$stage"

echo "== Linux build"
cmake --preset default > /dev/null
cmake --build --preset default -j"$jobs"
echo "== Windows builds"
bash cmake/ci_windows.sh --build-only > "$stage/windows-build.log" 2>&1 ||
  { cat "$stage/windows-build.log" >&2; exit 1; }

echo "== Linux archive"
linux=vekturo-$version-linux-x86_64
cmake --install build/default --prefix "$stage/$linux" --strip > /dev/null
install -m 644 README.md "$stage/$linux/README.md"
install -D -m 644 docs/manual.md "$stage/$linux/share/doc/vekturo/manual.md"
tar -C "$stage" --owner=0 --group=0 -czf "$dist/$linux.tar.gz" "$linux"

echo "== .deb"
(cd build/default && cpack -G DEB -B "$stage/deb" > "$stage/cpack.log") ||
  { cat "$stage/cpack.log" >&2; exit 1; }
mv "$stage/deb/vekturo_${version}_amd64.deb" "$dist/"

echo "== Windows archive"
windows=vekturo-$version-windows
for bits in x86:mingw x64:mingw64; do
  folder=${bits%%:*}
  preset=${bits##*:}
  cmake --install "build/$preset" --prefix "$stage/$preset-install" --strip > /dev/null
  mkdir -p "$stage/$windows/$folder"
  cp "$stage/$preset-install/bin/vekturo.dll" "$stage/$preset-install/bin/vekbatch.exe" \
     "$stage/$preset-install/lib/vekturo.lib" "$stage/$preset-install/lib/vekturo.def" \
     "$stage/$windows/$folder/"
done
cp include/vekturo.h docs/manual.md docs/windows.md README.md "$stage/$windows/"
(cd "$stage" && zip -q -r -X "$dist/$windows.zip" "$windows")

echo "== Python wheel and sdist"
python/test_package.sh build/default/bundled/libvekturo.so.1 "$stage/python" "$version" \
  tests/golden "$dist" > "$stage/python.log" 2>&1 || { cat "$stage/python.log" >&2; exit 1; }
tail -1 "$stage/python.log"

echo "== Node package"
VEKTURO_DLL32=build/mingw/bin/vekturo.dll VEKTURO_DLL64=build/mingw64/bin/vekturo.dll \
  node/test_package.sh build/default/bundled/libvekturo.so.1 "$stage/node" "$version" \
  tests/golden "$stage/node-dist" > "$stage/node.log" 2>&1 || { cat "$stage/node.log" >&2; exit 1; }
tail -1 "$stage/node.log"
mv "$stage"/node-dist/vekturo-*.tgz "$dist/vekturo-$version-node.tgz"

# The web page comes from scripts/build_web.sh DEST, which fills the folder
# DEST with the page's files, when the tree has it.
if [ -x scripts/build_web.sh ]; then
  echo "== Web page"
  web=vekturo-$version-web
  scripts/build_web.sh "$stage/$web"
  (cd "$stage" && tar --owner=0 --group=0 -czf "$dist/$web.tar.gz" "$web")
  cp -r "$stage/$web" "$dist/$web"
fi

(cd "$dist" && find . -maxdepth 1 -type f ! -name SHA256SUMS -printf '%f\n' | sort |
   xargs sha256sum > SHA256SUMS)
echo "== dist/"
ls -l "$dist"
