"""Reading a batch file back: read() and read_bytes()."""
import datetime
import decimal
import os
from dataclasses import dataclass, field
from typing import AnyStr, Callable, Generic, List, Optional, Tuple, Union

from . import _native
from ._errors import VekturoError
from ._text import DEFAULT_ENCODING, from_bytes, path_bytes

PathLike = Union[str, bytes, "os.PathLike[str]", "os.PathLike[bytes]"]

# How often a file that keeps changing while it is read is read before giving up.
_READS = 3
# The library's status for a file that is damaged or unfinished.
_UNFINISHED = 13


@dataclass(frozen=True)
class Totals:
    """A batch's count, amount total and hash total; None or "" where the
    layout writes none."""

    count: Optional[int]
    total: Optional[decimal.Decimal]
    #: As the trailer writes it, leading zeros kept.
    hash: str


@dataclass(frozen=True)
class Payment(Generic[AnyStr]):
    """One payment as the file holds it: texts without the layout's fill,
    "" where the layout holds none; the account as 16 digits."""

    line: int
    account: str
    amount: Optional[decimal.Decimal]
    name: AnyStr
    particulars: AnyStr
    code: AnyStr
    reference: AnyStr
    # Bank 38's texts of each payment.
    originator_name: AnyStr
    originator_code: AnyStr
    originator_reference: AnyStr
    other_party_name: AnyStr
    transaction_code: str


@dataclass(frozen=True)
class BatchFile(Generic[AnyStr]):
    """What a batch file holds: its batch values (None or "" where the file
    holds none), its trailer's figures and its payments' own."""

    status: int
    #: The library's account of the problem that decided the status, with its
    #: line; "" for a complete batch.
    problem: str
    layout: str
    process_date: Optional[datetime.date]
    due_date: Optional[datetime.date]
    originator_name: AnyStr
    originator_particulars: AnyStr
    originator_code: AnyStr
    originator_reference: AnyStr
    batch_description: AnyStr
    customer_number: AnyStr
    transaction_code: str
    #: 16 digits, "" where the file holds no originating account.
    originator_account: str
    #: As the trailer writes them.
    written: Totals
    #: As the payments read give them.
    computed: Totals
    payments: List[Payment[AnyStr]] = field(default_factory=list)


def _date(text: bytes) -> Optional[datetime.date]:
    if not text:
        return None
    return datetime.datetime.strptime(text.decode("ascii"), "%Y%m%d").date()


def _number(text: bytes) -> Optional[int]:
    return int(text) if text else None


def _amount(text: bytes) -> Optional[decimal.Decimal]:
    return decimal.Decimal(text.decode("ascii")) if text else None


def _ascii(text: bytes) -> str:
    return text.decode("ascii", "replace")


def _totals(first: int) -> Totals:
    values = [_native.get_read_property(0, number) for number in (first, first + 1, first + 2)]
    return Totals(_number(values[0]), _amount(values[1]), _ascii(values[2]))


def _payment(n: int, text: Callable[[bytes], AnyStr]) -> "Payment[AnyStr]":
    def value(number: int) -> bytes:
        return _native.get_read_property(n, number)

    return Payment(
        line=int(value(38) or b"0"), account=_ascii(value(20)), amount=_amount(value(16)),
        name=text(value(15)), particulars=text(value(18)), code=text(value(17)),
        reference=text(value(19)), originator_name=text(value(21)),
        originator_code=text(value(22)), originator_reference=text(value(23)),
        other_party_name=text(value(25)), transaction_code=_ascii(value(29)))


def _read_payments(path: PathLike,
                   text: Callable[[bytes], AnyStr]) -> "Tuple[int, List[Payment[AnyStr]]]":
    """The status of reading the file and its payments. A file changed after
    the library read it serves a changed block's payments as "" and says so in
    payment 0's problem: those are not the file's, so it is read again."""
    raw_path = path_bytes(path)
    for _ in range(_READS):
        status = _native.VekReadFile(raw_path)
        problem = _native.get_read_property(0, 37)
        payments = [_payment(n, text) for n in range(1, _native.VekGetReadCount() + 1)]
        if _native.get_read_property(0, 37) == problem:
            return status, payments
    raise VekturoError(f"reading {os.fsdecode(path)}", _UNFINISHED,
                       problem=from_bytes(_native.get_read_property(0, 37), DEFAULT_ENCODING))


@_native.one_thread_at_a_time
def _read(path: PathLike, text: Callable[[bytes], AnyStr], check: bool) -> "BatchFile[AnyStr]":
    status, payments = _read_payments(path, text)

    def batch(number: int) -> bytes:
        return _native.get_read_property(0, number)

    result = BatchFile(
        status=status, problem=from_bytes(batch(37), DEFAULT_ENCODING),
        layout=_ascii(batch(30)), process_date=_date(batch(5)), due_date=_date(batch(6)),
        originator_name=text(batch(7)), originator_particulars=text(batch(8)),
        originator_code=text(batch(9)), originator_reference=text(batch(10)),
        batch_description=text(batch(11)), customer_number=text(batch(12)),
        transaction_code=_ascii(batch(13)), originator_account=_ascii(batch(14)),
        written=_totals(31), computed=_totals(34), payments=payments)
    if check and status != 0:
        raise VekturoError(f"reading {os.fsdecode(path)}", status, problem=result.problem,
                           result=result)
    return result


def read(path: PathLike, *, encoding: str = DEFAULT_ENCODING,
         check: bool = True) -> "BatchFile[str]":
    """Reads the batch file at ``path``, of any layout, and checks it whole.

    Texts are decoded with ``encoding`` (UTF-8 unless given) and
    ``surrogateescape``, so no byte of the file raises. A file that is not a
    complete batch agreeing with its trailer raises :class:`VekturoError`
    (status 12, 13 or 24) carrying what could be read as ``result``; with
    ``check=False`` it is returned with its ``status`` instead. A file that
    changes while it is read is read again; one that keeps changing raises
    status 13 whatever ``check`` says, since no payments read are the file's.
    """
    return _read(path, lambda raw: from_bytes(raw, encoding), check)


def read_bytes(path: PathLike, *, check: bool = True) -> "BatchFile[bytes]":
    """As :func:`read`, with every text of the file as the bytes it holds."""
    return _read(path, lambda raw: raw, check)
