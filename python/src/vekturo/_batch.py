"""Writing one batch file: the Batch context manager."""
import decimal
from types import TracebackType
from typing import Any, Dict, Optional, Type

from . import _native
from ._errors import VekturoError
from ._text import (DEFAULT_ENCODING, amount_bytes, date_bytes, from_bytes, path_bytes, path_text,
                    to_bytes)

# The batch values, as Batch's keyword arguments and attributes, with their
# property numbers, in the order they are set: the folder and the switches,
# the originating account (which chooses the layout), the header's texts and
# last the file name, so that it gets the layout's extension at once.
BATCH_VALUES: Dict[str, int] = {
    "folder": 2,
    "own_layout": 3,
    "continue_file": 4,
    "originator_account": 14,
    "process_date": 5,
    "due_date": 6,
    "originator_name": 7,
    "originator_particulars": 8,
    "originator_code": 9,
    "originator_reference": 10,
    "batch_description": 11,
    "customer_number": 12,
    "transaction_code": 13,
    "file_name": 1,
}

# The payment values, as keyword arguments of Batch.add, with their property
# numbers. 21-29 are the payment's own texts, which bank 38 writes.
PAYMENT_VALUES: Dict[str, int] = {
    "account": 20,
    "amount": 16,
    "name": 15,
    "code": 17,
    "particulars": 18,
    "reference": 19,
    "originator_name": 21,
    "originator_code": 22,
    "originator_reference": 23,
    "text24": 24,
    "other_party_name": 25,
    "text26": 26,
    "text27": 27,
    "text28": 28,
    "transaction_code": 29,
}

_DATES = (5, 6)
_PATHS = (1, 2)  # the file name and the folder
_SWITCHES = {3: (b"T", b"F"), 4: (b"F", b"T")}  # property: (when True, when False)

# The library holds one batch per process.
_open_batch: Optional["Batch"] = None


def _problem(encoding: str) -> str:
    """The library's account of its last refusal, "" where it gives none."""
    return from_bytes(_native.get_property(37), encoding)


def _blamed() -> Optional[int]:
    """The property the library's last refusal blames, None for none."""
    number = _native.get_property(39)
    return int(number) if number else None


class Batch:
    """One batch file, written as the ``with`` block adds its payments.

    The batch values are keyword arguments or attributes, set before the
    block: ``folder``, ``file_name`` (its extension becomes the layout's),
    ``originator_account``, ``process_date`` and ``due_date`` (``date`` or
    "YYYYMMDD"), ``originator_name``, ``originator_particulars``,
    ``originator_code``, ``originator_reference``, ``batch_description``,
    ``customer_number``, ``transaction_code``, ``own_layout`` (True: the bank's
    own layout, False: its alternative) and ``continue_file`` (True: continue
    the existing file). A value left as None keeps the library's default.
    ``folder`` and ``file_name`` are paths (``str``, ``bytes`` or a path
    object), in the file system's encoding whatever ``encoding`` says.

    Entering the block writes the header, :meth:`add` one payment, leaving it
    normally the trailer. Leaving it by an exception writes no trailer and
    resets the library, which puts a continued file back as it was before the
    block. Afterwards ``file_name``, ``layout`` and the trailer's figures tell
    what was written. Texts are ``str`` (encoded with ``encoding``, UTF-8 by
    default) or ``bytes`` (written as they are).

    The library holds one batch per process: a second Batch cannot be open at
    the same time. Each call holds the package's lock, so that threads may
    read files, check accounts and add to the open batch side by side.
    """

    folder: Any = None
    file_name: Any = None
    originator_account: Any = None
    process_date: Any = None
    due_date: Any = None
    originator_name: Any = None
    originator_particulars: Any = None
    originator_code: Any = None
    originator_reference: Any = None
    batch_description: Any = None
    customer_number: Any = None
    transaction_code: Any = None
    own_layout: Optional[bool] = None
    continue_file: Optional[bool] = None

    #: The layout the file was written in ("01", ..., "pc1"), once closed.
    layout: str = ""
    #: The trailer's count, amount total and hash total as written ("" where
    #: the layout writes none), once closed.
    trailer_count: str = ""
    trailer_total: Optional[decimal.Decimal] = None
    trailer_hash: str = ""

    def __init__(self, *, encoding: str = DEFAULT_ENCODING, **values: Any) -> None:
        self.encoding = encoding
        self._open = False
        for name, value in values.items():
            if name not in BATCH_VALUES:
                raise TypeError(f"Batch() has no batch value {name!r}")
            setattr(self, name, value)

    def __enter__(self) -> "Batch":
        self.open()
        return self

    def __exit__(self, exc_type: Optional[Type[BaseException]],
                 exc: Optional[BaseException], traceback: Optional[TracebackType]) -> None:
        if not self._open:
            return
        if exc_type is None:
            self.close()
        else:
            self.abort()

    @_native.one_thread_at_a_time
    def open(self) -> None:
        """Sets the batch values and writes the header (``with`` does this)."""
        global _open_batch
        if _open_batch is not None:
            raise RuntimeError("another Batch is open: the library holds one batch at a time")
        _native.VekResetAllProperties()
        _open_batch = self
        self._open = True
        try:
            for name, number in BATCH_VALUES.items():
                value = getattr(self, name)
                if value is not None:
                    self._set(number, self._value_bytes(number, value), name)
            self._check(_native.VekAddHeader(), "the header")
        except BaseException:
            self.abort()
            raise

    @_native.one_thread_at_a_time
    def add(self, *, account: Any, amount: Any, name: Any = None, **values: Any) -> None:
        """Writes one payment of ``amount`` dollars (``Decimal``, int or text
        such as "1234.56") to ``account``, with the payee's ``name`` and any of
        ``code``, ``particulars``, ``reference`` and bank 38's own texts
        ``originator_name``, ``originator_code``, ``originator_reference``,
        ``other_party_name`` and ``transaction_code``."""
        if not self._open:
            raise RuntimeError("the batch is not open: add payments inside its with block")
        for key in values:
            if key not in PAYMENT_VALUES:
                raise TypeError(f"add() has no payment value {key!r}")
        values.update(account=account, amount=amount, name=name)
        _native.VekResetDetailProperties()
        for key, number in PAYMENT_VALUES.items():
            value = values.get(key)
            if value is None:
                continue
            text = amount_bytes(value) if number == 16 else to_bytes(value, self.encoding)
            self._set(number, text, key)
        self._check(_native.VekAddDetail(), "a payment")

    @_native.one_thread_at_a_time
    def close(self) -> None:
        """Writes the trailer and closes the file (leaving ``with`` does this)."""
        if not self._open:
            raise RuntimeError("the batch is not open")
        try:
            self._check(_native.VekAddTrailer(), "the trailer")
            self.file_name = path_text(_native.get_property(1))
            self.layout = from_bytes(_native.get_property(30), "ascii")
            self.trailer_count = from_bytes(_native.get_property(31), "ascii")
            total = _native.get_property(32)
            self.trailer_total = decimal.Decimal(total.decode("ascii")) if total else None
            self.trailer_hash = from_bytes(_native.get_property(33), "ascii")
        finally:
            self.abort()

    @_native.one_thread_at_a_time
    def abort(self) -> None:
        """Stops without a trailer: resets the library, which puts a continued
        file back as it was (an exception leaving ``with`` does this). A batch
        that is not open has nothing to stop: the library's batch is another's."""
        global _open_batch
        if _open_batch is not self:
            return
        _native.VekResetAllProperties()
        _open_batch = None
        self._open = False

    def _value_bytes(self, number: int, value: Any) -> bytes:
        if number in _SWITCHES:
            when_true, when_false = _SWITCHES[number]
            return when_true if value else when_false
        if number in _DATES:
            return date_bytes(value)
        if number in _PATHS:
            return path_bytes(value)
        return to_bytes(value, self.encoding)

    def _set(self, number: int, text: bytes, name: str) -> None:
        status = _native.VekSetProperty(number, text)
        # Property 1 gives 10 while no layout can name the file; the header
        # then refuses the batch with the reason.
        if status != 0 and not (number == 1 and status == 10):
            shown = path_text(text) if number in _PATHS else from_bytes(text, self.encoding)
            raise VekturoError(f"{name} {shown!r}", status,
                               problem=_problem(self.encoding), property=number)

    def _check(self, status: int, action: str) -> None:
        if status != 0:
            raise VekturoError(action, status, problem=_problem(self.encoding),
                               property=_blamed())
