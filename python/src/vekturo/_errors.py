"""The one exception the package raises for a refusal of the library."""
from typing import Any, Optional, Tuple

from . import _native


class VekturoError(Exception):
    """The library refused a call.

    ``status`` is the library's status number (manual, section 7),
    ``status_text`` its meaning, ``problem`` the library's own account of what
    it refused, naming the rule and the value ("" where it gives none),
    ``property`` the number of the property it blames (None for none, as for
    a file that cannot be created), and ``result``,
    for :func:`vekturo.read`, what could be read of the file.
    """

    def __init__(self, action: str, status: int, *, problem: str = "",
                 property: Optional[int] = None, result: Any = None) -> None:
        self.action = action
        self.status = status
        self.status_text = _native.status_text(status)
        self.problem = problem
        self.property = property
        self.result = result
        message = f"{action}: {self.status_text} (status {status})"
        if problem:
            message += f": {problem}"
        super().__init__(message)

    def __reduce__(self) -> Tuple[Any, ...]:
        # Rebuilt from its own values, so that it crosses to another process
        # whole (multiprocessing, concurrent.futures): the default would call
        # the class with the message alone, which fails and loses the error.
        return (_rebuilt, (self.action, self.status, self.problem, self.property, self.result))


def _rebuilt(action: str, status: int, problem: str, property: Optional[int],
             result: Any) -> VekturoError:
    return VekturoError(action, status, problem=problem, property=property, result=result)
