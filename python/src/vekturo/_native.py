"""The library's C functions through ctypes, as the manual declares them.

The package loads the library it carries (``libvekturo.so.1`` beside this
file in a wheel built with it); without one, the library installed on the
system (``libvekturo.so.1``, or ``vekturo.dll`` on Windows).
"""
import ctypes
import functools
import os
import sys
import threading
from typing import Any, Callable, TypeVar, cast

_HERE = os.path.dirname(os.path.abspath(__file__))

if sys.platform == "win32":
    _LOADER: Any = ctypes.WinDLL  # __stdcall on 32-bit Windows
    _FILE_NAME = "vekturo.dll"
else:
    _LOADER = ctypes.CDLL
    _FILE_NAME = "libvekturo.so.1"

_BUNDLED = os.path.join(_HERE, _FILE_NAME)
#: The library this package calls: the one it carries, else the system's.
LIBRARY_PATH = _BUNDLED if os.path.exists(_BUNDLED) else _FILE_NAME

_library = _LOADER(LIBRARY_PATH)


def _declare(name: str, restype: Any, *argtypes: Any) -> Any:
    function = getattr(_library, name)
    function.argtypes = list(argtypes)
    # Without restype a returned pointer is taken as a 32-bit int and cut.
    function.restype = restype
    return function


_I16 = ctypes.c_int16
_I32 = ctypes.c_int32
_TEXT = ctypes.c_char_p

VekSetProperty = _declare("VekSetProperty", _I16, _I16, _TEXT)
VekGetProperty = _declare("VekGetProperty", _TEXT, _I16)
VekAddHeader = _declare("VekAddHeader", _I16)
VekAddDetail = _declare("VekAddDetail", _I16)
VekAddTrailer = _declare("VekAddTrailer", _I16)
VekResetDetailProperties = _declare("VekResetDetailProperties", None)
VekResetAllProperties = _declare("VekResetAllProperties", None)
VekGetVersion = _declare("VekGetVersion", _TEXT)
VekGetLayoutInfo = _declare("VekGetLayoutInfo", _TEXT, _I16, _I16)
VekGetStatusText = _declare("VekGetStatusText", _TEXT, _I16)
VekReadFile = _declare("VekReadFile", _I16, _TEXT)
VekGetReadCount = _declare("VekGetReadCount", _I32)
VekGetReadProperty = _declare("VekGetReadProperty", _TEXT, _I32, _I16)


# The library keeps one batch and one file read per process, and ctypes lets
# another thread run while a call is in the library: two threads reading at
# once would each get payments of the other's file. Every use of that state
# holds this lock for the whole of its calls.
_LOCK = threading.RLock()
_Function = TypeVar("_Function", bound=Callable[..., Any])


def one_thread_at_a_time(function: _Function) -> _Function:
    """``function``, run while holding the library's lock."""
    @functools.wraps(function)
    def locked(*args: Any, **kwargs: Any) -> Any:
        with _LOCK:
            return function(*args, **kwargs)

    return cast(_Function, locked)


def get_property(number: int) -> bytes:
    """Property ``number`` as the library holds it, copied at once."""
    return VekGetProperty(number) or b""


def get_read_property(payment: int, number: int) -> bytes:
    """Property ``number`` of payment ``payment`` of the file read last."""
    return VekGetReadProperty(payment, number) or b""


def status_text(status: int) -> str:
    """The library's short English meaning of ``status``; "" for no status."""
    return (VekGetStatusText(status) or b"").decode("ascii", "replace")


def version() -> str:
    """The library's version, "major.minor.patch.build"."""
    return (VekGetVersion() or b"").decode("ascii", "replace")
