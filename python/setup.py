"""Builds the wheel with the library inside it.

VEKTURO_LIBRARY names the shared library to carry (the build's
bundled/libvekturo.so.1, linked with the C++ runtime so that it needs only
glibc). The wheel is then tagged manylinux_2_NN_<machine>, NN the highest glibc
symbol version the library asks for. Without VEKTURO_LIBRARY (building from
the sdist) the wheel carries no library and loads the system's
libvekturo.so.1, as the .deb installs it.
"""
import os
import platform
import re
import shutil

from setuptools import Distribution, setup
from setuptools.command.build_py import build_py
from wheel.bdist_wheel import bdist_wheel

LIBRARY = os.environ.get("VEKTURO_LIBRARY", "")


def needed_glibc(path):
    """The highest GLIBC_2.N version the library's symbols need, as (2, N)."""
    with open(path, "rb") as library:
        names = re.findall(rb"\0GLIBC_2\.([0-9]+)(?:\.[0-9]+)?\0", library.read())
    if not names:
        raise SystemExit(f"{path} names no glibc version")
    return 2, max(int(minor) for minor in names)


class BuildWithLibrary(build_py):
    def run(self):
        super().run()
        if LIBRARY:
            target = os.path.join(self.build_lib, "vekturo", "libvekturo.so.1")
            shutil.copyfile(LIBRARY, target)
            os.chmod(target, 0o755)


class DistributionWithLibrary(Distribution):
    # The library makes the wheel one of this platform, installed as a
    # platform package; it is no extension module, so any Python 3 loads it.
    def has_ext_modules(self):
        return bool(LIBRARY)


class PlatformWheel(bdist_wheel):
    def get_tag(self):
        if not LIBRARY:
            return super().get_tag()
        major, minor = needed_glibc(LIBRARY)
        return "py3", "none", f"manylinux_{major}_{minor}_{platform.machine()}"


setup(distclass=DistributionWithLibrary,
      cmdclass={"build_py": BuildWithLibrary, "bdist_wheel": PlatformWheel})
