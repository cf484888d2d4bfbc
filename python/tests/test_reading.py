"""read() gives every golden file's batch values, trailer and payments typed."""
import datetime
import decimal
import os
import pickle
import shutil
import threading

import pytest

import vekturo
from cases import GOLDEN_DIR

D = decimal.Decimal

# file, layout, written count, written total, written hash, first payee, third payee
GOLDENS = [
    ("bank01/small_batch.txt", "01", 4, D("1334.85"), "30654547122", "Smith  John",
     "Line  Break Ltd"),
    ("bank02/small_batch.afi", "02csv", 4, D("1334.85"), "30654547122", "Smith  John",
     "Line  Break Ltd"),
    ("bank02/small_batch.dat", "02fixed", 4, D("1334.85"), "0002", "Smith, John",
     "Line  Break Ltd"),
    ("bank03/small_batch.dbk", "03", None, None, "", "  SMITH, JOHN", "LINE  BREAK LTD"),
    ("bank03_branch1353/small_batch.aba", "03-1353", 4, D("1334.85"), "", "Smith, John",
     "Line  Break Ltd"),
    ("bank06/small_batch.blk", "06", None, None, "", "Smith  John", "Line  Break Ltd"),
    ("bank12/small_batch.csv", "12", None, None, "", "Smith  John", "Line  Break Ltd"),
    ("bank15/small_batch.tsb", "15", 4, D("1334.85"), "0002", "Smith, John", "Line  Break Ltd"),
    ("bank30/small_batch.txt", "30", 4, D("1334.85"), "7122", "Smith, John", "Line  Break Ltd"),
    ("bank31/small_batch.txt", "31", None, None, "", "Smith, John", "Line  Break Ltd"),
    ("bank38/small_batch.kbb", "38", 4, D("1334.85"), "30654547122", "  Smith  John  ",
     "Line  Break Ltd"),
    ("imp/small_batch.imp", "imp", 4, D("1334.85"), "", "Smith, John", "Line  Break Ltd"),
    ("mt9/small_batch.mt9", "mt9", None, D("1334.85"), "30654547122", "Smith, John",
     "Line  Break Ltd"),
    ("pc1/small_batch.pc1", "pc1", None, D("1334.85"), "30654547122", "Smith, John",
     "Line  Break Ltd"),
]

ACCOUNTS = ["1231400123452000", "0109021234560000", "0865231954520001", "2525001234590001"]
AMOUNTS = [D("1234.56"), D("0.29"), D("100.00"), D("0.00")]


@pytest.mark.parametrize("relative, layout, count, total, hash_total, first, third", GOLDENS,
                         ids=[case[1] for case in GOLDENS])
def test_every_layout_reads_back(relative, layout, count, total, hash_total, first, third):
    batch = vekturo.read(os.path.join(GOLDEN_DIR, relative))
    assert (batch.status, batch.problem, batch.layout) == (0, "", layout)
    assert (batch.written.count, batch.written.total, batch.written.hash) == (
        count, total, hash_total)
    assert batch.computed.total == D("1334.85")
    assert [p.account for p in batch.payments] == ACCOUNTS
    assert [p.amount for p in batch.payments] == AMOUNTS
    name = (lambda p: p.other_party_name) if layout == "38" else (lambda p: p.name)
    assert (name(batch.payments[0]), name(batch.payments[2])) == (first, third)
    lines = [p.line for p in batch.payments]
    assert lines == sorted(lines) and lines[0] >= 1


def test_batch_values_are_typed():
    batch = vekturo.read(os.path.join(GOLDEN_DIR, "bank01/small_batch.txt"))
    assert (batch.process_date, batch.due_date) == (datetime.date(2090, 7, 1),
                                                     datetime.date(2090, 7, 2))
    assert batch.payments[0].line == 2
    assert (batch.payments[0].particulars, batch.payments[0].code,
            batch.payments[0].reference) == ("Wages", "EMP001", "June week 26")
    raw = vekturo.read_bytes(os.path.join(GOLDEN_DIR, "bank01/small_batch.txt"))
    assert raw.payments[0].name == b"Smith  John" and raw.payments[0].account == ACCOUNTS[0]


def test_bank38_payments_carry_their_own_texts():
    batch = vekturo.read(os.path.join(GOLDEN_DIR, "bank38/small_batch.kbb"))
    second = batch.payments[1]
    assert (second.transaction_code, second.originator_code) == (
        "52", "CODE WRITTEN WHOLE HOWEVER LONG")


class TestRefusedFiles:
    def test_a_missing_file_raises_status_12(self, tmp_path):
        with pytest.raises(vekturo.VekturoError) as refused:
            vekturo.read(tmp_path / "none.txt")
        assert refused.value.status == 12
        assert refused.value.status_text == vekturo.status_text(12) != ""

    def test_a_damaged_file_keeps_the_payments_before_the_damage(self, tmp_path):
        data = open(os.path.join(GOLDEN_DIR, "bank01/small_batch.txt"), "rb").read()
        lines = data.split(b"\r\n")
        lines[3] = b"2,not an account"
        (tmp_path / "pay.txt").write_bytes(b"\r\n".join(lines))
        with pytest.raises(vekturo.VekturoError) as refused:
            vekturo.read(tmp_path / "pay.txt")
        error = refused.value
        assert error.status == 13
        assert error.problem.startswith("line 4: ")
        assert error.problem in str(error)
        assert [p.account for p in error.result.payments] == ACCOUNTS[:2]
        assert vekturo.read(tmp_path / "pay.txt", check=False).status == 13

    def test_the_error_crosses_to_another_process_whole(self, tmp_path):
        # A process pool hands a worker's exception back pickled.
        (tmp_path / "pay.txt").write_bytes(b"no batch\r\n")
        with pytest.raises(vekturo.VekturoError) as refused:
            vekturo.read(tmp_path / "pay.txt")
        copy = pickle.loads(pickle.dumps(refused.value))
        assert type(copy) is vekturo.VekturoError and str(copy) == str(refused.value)
        assert (copy.status, copy.status_text, copy.problem, copy.property) == (
            13, refused.value.status_text, refused.value.problem, None)
        assert copy.result == refused.value.result

    def test_a_trailer_that_disagrees_gives_status_24_and_every_payment(self, tmp_path):
        data = open(os.path.join(GOLDEN_DIR, "bank01/small_batch.txt"), "rb").read()
        (tmp_path / "pay.txt").write_bytes(data.replace(b"\r\n3,133485,", b"\r\n3,133486,"))
        batch = vekturo.read(tmp_path / "pay.txt", check=False)
        assert batch.status == 24 and len(batch.payments) == 4
        assert (batch.written.total, batch.computed.total) == (D("1334.86"), D("1334.85"))

    def test_a_file_with_bytes_above_127_never_raises_a_decode_error(self, tmp_path):
        data = open(os.path.join(GOLDEN_DIR, "bank12/small_batch.csv"), "rb").read()
        (tmp_path / "pay.csv").write_bytes(data.replace(b"Zero Test", b"Zero\xe9\x80\xff"))
        assert vekturo.read(tmp_path / "pay.csv").payments[3].name == "Zero\udce9\udc80\udcff"


def test_a_path_may_be_a_path_object_str_or_bytes(tmp_path):
    shutil.copy(os.path.join(GOLDEN_DIR, "bank12/small_batch.csv"), tmp_path / "p.csv")
    for path in (tmp_path / "p.csv", str(tmp_path / "p.csv"), os.fsencode(tmp_path / "p.csv")):
        assert len(vekturo.read(path).payments) == 4


class TestAFileChangedWhileRead:
    """The library serves the payments of a block changed since it read the
    file as "": those must never be given as the file's."""

    @staticmethod
    def big_file(folder):
        with vekturo.Batch(folder=str(folder), file_name="big",
                           originator_account="01-0902-1234560-00") as batch:
            for n in range(600):
                batch.add(account="12-3140-0123452-00", amount="1.00", name=f"N{n}")
        return folder / "big.txt"

    @staticmethod
    def change_after_reads(monkeypatch, path, reads):
        """Changes payment 301's name just after each of the first ``reads``
        reads of the library."""
        real = vekturo._native.VekReadFile
        done = []

        def read_then_change(raw_path):
            status = real(raw_path)
            if len(done) < reads:
                done.append(raw_path)
                data = path.read_bytes()
                path.write_bytes(data.replace(b",N300,", b",X300,") if b",N300," in data
                                 else data.replace(b",X300,", b",N300,"))
            return status

        monkeypatch.setattr(vekturo._native, "VekReadFile", read_then_change)

    def test_a_file_changed_once_is_read_again(self, tmp_path, monkeypatch):
        path = self.big_file(tmp_path)
        self.change_after_reads(monkeypatch, path, 1)
        batch = vekturo.read(path)
        assert (batch.status, batch.problem) == (0, "")
        assert [p.name for p in batch.payments[299:302]] == ["N299", "X300", "N301"]
        assert all(p.amount == D("1.00") for p in batch.payments)

    @pytest.mark.parametrize("check", [True, False])
    def test_a_file_that_keeps_changing_raises(self, tmp_path, monkeypatch, check):
        path = self.big_file(tmp_path)
        self.change_after_reads(monkeypatch, path, 100)
        with pytest.raises(vekturo.VekturoError) as refused:
            vekturo.read(path, check=check)
        assert refused.value.status == 13
        assert refused.value.problem == "the file changed while it was read"


def test_threads_reading_at_once_each_get_their_own_file():
    # The library holds one file read per process, and a call into it lets
    # another thread run: unguarded, a thread got another file's payments.
    paths = [os.path.join(GOLDEN_DIR, case[0]) for case in GOLDENS]
    expected = {path: vekturo.read(path) for path in paths}
    wrong = []

    def read_again(path):
        for _ in range(40):
            if vekturo.read(path) != expected[path]:
                wrong.append(path)
                return

    threads = [threading.Thread(target=read_again, args=(path,)) for path in paths]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert wrong == []
