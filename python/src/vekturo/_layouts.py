"""The library's table of layouts, and checking an account number."""
import decimal
from dataclasses import dataclass
from typing import Any, List, Optional, Tuple

from . import _native
from ._errors import VekturoError
from ._text import DEFAULT_ENCODING, to_bytes


@dataclass(frozen=True)
class Layout:
    """One row of the library's table of layouts (manual, section 8)."""

    name: str
    extension: str
    #: Banks choosing it with their own layout (``own_layout`` True).
    own_banks: Tuple[str, ...]
    #: Banks choosing it as their alternative (``own_layout`` False).
    alternative_banks: Tuple[str, ...]
    #: What else decides it, "" for nothing.
    condition: str
    #: None where there is no limit.
    max_payments: Optional[int]
    max_amount: Optional[decimal.Decimal]
    #: None where the layout writes no total.
    max_total: Optional[decimal.Decimal]
    #: The text properties the layout writes.
    texts: Tuple[int, ...]


def _item(row: int, item: int) -> str:
    return (_native.VekGetLayoutInfo(row, item) or b"").decode("ascii", "replace")


def _list(text: str) -> Tuple[str, ...]:
    return tuple(text.split(",")) if text else ()


@_native.one_thread_at_a_time
def layouts() -> List[Layout]:
    """Every row of the library's table of layouts, in its order."""
    rows = []
    row = 1
    while _item(row, 1):
        items = [_item(row, item) for item in range(1, 10)]
        rows.append(Layout(
            name=items[0], extension=items[1], own_banks=_list(items[2]),
            alternative_banks=_list(items[3]), condition=items[4],
            max_payments=int(items[5]) if items[5] else None,
            max_amount=decimal.Decimal(items[6]) if items[6] else None,
            max_total=decimal.Decimal(items[7]) if items[7] else None,
            texts=tuple(int(number) for number in _list(items[8]))))
        row += 1
    return rows


@_native.one_thread_at_a_time
def check_account(text: Any, *, encoding: str = DEFAULT_ENCODING) -> str:
    """The 16 digits of a valid New Zealand account number such as
    "12-3140-0123452-00" (blanks between its parts read as "-"); raises
    :class:`VekturoError` with status 2-7 for a number the library refuses.

    Uses the library's payment account: do not call it between setting a
    payment's values and writing it (``Batch.add`` sets them all at once).
    """
    raw = to_bytes(text, encoding).strip()
    if b"-" not in raw and len(raw.split()) > 1:
        raw = b"-".join(raw.split())
    status = _native.VekSetProperty(20, raw)
    digits = _native.get_property(20)
    _native.VekResetDetailProperties()
    if status != 0:
        problem = _native.get_property(37).decode(encoding, "surrogateescape")
        raise VekturoError(f"account {text!r}", status, problem=problem, property=20)
    if not digits:
        raise ValueError("no account number")
    return digits.decode("ascii")
