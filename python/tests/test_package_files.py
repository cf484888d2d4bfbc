"""The wheel's platform tag is the glibc its library needs, and the library
needs nothing but glibc: the C++ runtime is inside it."""
import os
import re
import subprocess
import zipfile

import vekturo

WHEEL = os.environ["VEKTURO_WHEEL"]


def dynamic_section():
    return subprocess.run(["objdump", "-p", vekturo.LIBRARY_PATH], check=True,
                          capture_output=True, text=True).stdout


def test_the_library_needs_only_glibc():
    needed = re.findall(r"NEEDED\s+(\S+)", dynamic_section())
    assert sorted(needed) == ["ld-linux-x86-64.so.2", "libc.so.6", "libm.so.6"]


def test_the_tag_is_the_highest_glibc_version_its_symbols_ask_for():
    symbols = subprocess.run(["objdump", "-T", vekturo.LIBRARY_PATH], check=True,
                             capture_output=True, text=True).stdout
    highest = max(int(minor) for minor in re.findall(r"\(GLIBC_2\.([0-9]+)", symbols))
    assert os.path.basename(WHEEL) == (
        f"vekturo-{vekturo.__version__}-py3-none-manylinux_2_{highest}_x86_64.whl")


def test_the_wheel_holds_the_package_its_types_and_the_library():
    names = set(zipfile.ZipFile(WHEEL).namelist())
    assert {"vekturo/__init__.py", "vekturo/py.typed", "vekturo/libvekturo.so.1"} <= names
