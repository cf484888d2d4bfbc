"""Texts between Python and the library, which takes and gives 8-bit bytes.

A ``str`` is encoded with the encoding given (UTF-8 unless said otherwise)
and the error handler ``surrogateescape``; texts read back are decoded the same
way. So a byte that is not valid in the encoding (0xE9 of a Latin-1 file read
as UTF-8) never raises: it becomes the lone surrogate U+DCE9, which encodes
back to the same byte. ``bytes`` are passed as they are. A NUL is refused,
since the library's texts end at one.
"""
import datetime
import decimal
import os
import sys
from typing import Union

#: The encoding of a ``str`` given to the library or read from it, unless a
#: call names another.
DEFAULT_ENCODING = "utf-8"
#: Every byte decodes and every decoded text encodes back to its bytes.
ERRORS = "surrogateescape"

Text = Union[str, bytes]


def without_nul(raw: bytes, what: str) -> bytes:
    """``raw`` as the library is given it; refuses a NUL byte, where the
    library's text would end and the rest be lost without a word."""
    if b"\0" in raw:
        raise ValueError(f"{what} cannot hold a NUL character: {raw!r}")
    return raw


def to_bytes(value: object, encoding: str) -> bytes:
    """The bytes the library is given for ``value``."""
    if isinstance(value, bytes):
        return without_nul(value, "a text")
    if isinstance(value, str):
        return without_nul(value.encode(encoding, ERRORS), "a text")
    raise TypeError(f"a text must be str or bytes, not {type(value).__name__}")


def path_bytes(path: object) -> bytes:
    """A path, folder or file name as the library opens it: in the file
    system's encoding (the ANSI code page on Windows), whatever encoding the
    batch's texts take, so that it names the file Python would."""
    if not isinstance(path, (str, bytes, os.PathLike)):
        raise TypeError(f"a path must be str, bytes or a path object, not {type(path).__name__}")
    if sys.platform == "win32":
        # The library opens the path in the ANSI code page.
        raw = os.fsdecode(path).encode("mbcs")
    else:
        raw = os.fsencode(path)
    return without_nul(raw, "a path")


def path_text(raw: bytes) -> str:
    """The ``str`` of a path the library gave, as :func:`path_bytes` took it."""
    if sys.platform == "win32":
        return raw.decode("mbcs", "replace")
    return os.fsdecode(raw)


def from_bytes(value: bytes, encoding: str) -> str:
    """The ``str`` of bytes the library gave; never raises for any byte."""
    return value.decode(encoding, ERRORS)


def date_bytes(value: object) -> bytes:
    """A date as the library takes it: YYYYMMDD."""
    if isinstance(value, datetime.date):
        return value.strftime("%Y%m%d").encode("ascii")
    return to_bytes(value, "ascii")


def amount_bytes(value: object) -> bytes:
    """An amount as the library takes it: dollars with two decimals.

    A ``Decimal`` must have no more than two decimals; a ``float`` is refused,
    since it cannot hold most amounts in cents exactly.
    """
    if isinstance(value, bool) or isinstance(value, float):
        raise TypeError("an amount must be str, bytes, int or Decimal (dollars), not "
                        + type(value).__name__)
    if isinstance(value, int):
        value = decimal.Decimal(value)
    if isinstance(value, decimal.Decimal):
        cents = value.quantize(decimal.Decimal("0.01"))
        if cents != value:
            raise ValueError(f"{value} has more than two decimals")
        return str(cents).encode("ascii")
    return to_bytes(value, "ascii")
