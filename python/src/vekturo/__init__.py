"""Vekturo: New Zealand bank direct-credit batch files from Python.

Write a batch::

    import vekturo

    with vekturo.Batch(folder="out", file_name="wages",
                       originator_account="12-3140-0123452-00",
                       originator_name="Acme Ltd", process_date="20991231") as batch:
        batch.add(account="01-0902-1234560-00", amount="1234.56", name="J Smith")
    print(batch.file_name)  # wages.csv: bank 12's layout

read one back with :func:`read`, check an account number with
:func:`check_account`, list the layouts with :func:`layouts`. Every refusal of
the library raises :class:`VekturoError`.

Texts: the files hold 8-bit bytes. A ``str`` is encoded as UTF-8 unless an
``encoding`` is given (``"cp1252"``, ``"latin-1"``), and texts read back are
decoded the same way with ``surrogateescape``, so no byte raises a decode
error; ``bytes`` are written as they are, and :func:`read_bytes` gives the
bytes the file holds.
"""
from . import _native
from ._batch import BATCH_VALUES, PAYMENT_VALUES, Batch
from ._errors import VekturoError
from ._layouts import Layout, check_account, layouts
from ._reading import BatchFile, Payment, Totals, read, read_bytes
from ._text import DEFAULT_ENCODING

__version__ = "1.2.0.10"

#: The path or name of the library the package loaded.
LIBRARY_PATH = _native.LIBRARY_PATH


def library_version() -> str:
    """The loaded library's version, "1.2.0.10"."""
    return _native.version()


def status_text(status: int) -> str:
    """The library's short English meaning of a status number."""
    return _native.status_text(status)


__all__ = [
    "BATCH_VALUES", "PAYMENT_VALUES", "DEFAULT_ENCODING", "LIBRARY_PATH", "Batch", "BatchFile",
    "Layout", "Payment", "Totals", "VekturoError", "check_account", "layouts",
    "library_version", "read", "read_bytes", "status_text",
]
