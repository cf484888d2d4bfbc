"""Refusals raise VekturoError with the library's status; an exception inside
the block writes no trailer and puts a continued file back."""
import contextlib
import os
import resource
import signal

import pytest

import vekturo
from cases import GOLDEN_DIR


def open_batch(folder, **values):
    values = dict(dict(folder=str(folder), file_name="wages",
                       originator_account="01-0902-1234560-00"), **values)
    return vekturo.Batch(**values)


@pytest.mark.parametrize("values, status, number", [
    ({"originator_account": "01-0902-1234561-00"}, 2, 14),
    ({"process_date": "20100229"}, 14, 5),
    ({"transaction_code": "99"}, 21, 13),
    ({"continue_file": "maybe"}, None, None),
])
def test_a_refused_batch_value_names_its_property(tmp_path, values, status, number):
    batch = open_batch(tmp_path, **values)
    if status is None:
        # A switch is a truth value: any object is one, and the batch opens.
        with batch:
            pass
        return
    with pytest.raises(vekturo.VekturoError) as refused:
        with batch:
            pytest.fail("the block must not run")
    assert (refused.value.status, refused.value.property) == (status, number)
    assert refused.value.status_text in str(refused.value)
    assert refused.value.problem and refused.value.problem in str(refused.value)
    assert not os.listdir(tmp_path)


@pytest.mark.parametrize("payment, status, number", [
    (dict(account="12-3140-0123452-0", amount="1.00"), 3, 20),
    (dict(account="12-3140-0123452-00", amount="1.5"), 18, 16),
    (dict(account="12-3140-0123452-00", amount="-1.00"), 19, 16),
    (dict(account="", amount="1.00"), 19, 20),
])
def test_a_refused_payment_raises_and_leaves_no_trailer(tmp_path, payment, status, number):
    with pytest.raises(vekturo.VekturoError) as refused:
        with open_batch(tmp_path) as batch:
            batch.add(**payment)
    assert (refused.value.status, refused.value.property) == (status, number)
    assert refused.value.problem
    # The header is all the new file holds.
    assert (tmp_path / "wages.txt").read_bytes().count(b"\r\n") == 1


def test_a_file_that_cannot_be_created_blames_no_property(tmp_path):
    with pytest.raises(vekturo.VekturoError) as refused:
        with open_batch(tmp_path / "missing"):
            pass
    assert (refused.value.status, refused.value.property) == (12, None)
    assert refused.value.problem


def test_an_exception_in_the_block_puts_a_continued_file_back(tmp_path):
    with open_batch(tmp_path) as batch:
        batch.add(account="12-3140-0123452-00", amount="1.00")
    before = (tmp_path / "wages.txt").read_bytes()
    with pytest.raises(KeyError):
        with open_batch(tmp_path, continue_file=True) as batch:
            batch.add(account="12-3140-0123452-00", amount="2.00")
            raise KeyError("stopped")
    assert (tmp_path / "wages.txt").read_bytes() == before
    assert sorted(os.listdir(tmp_path)) == ["wages.txt"]  # no journal left


@contextlib.contextmanager
def files_may_not_grow_past(size):
    """Every write of the process past ``size`` bytes fails (EFBIG), as on a
    full disk."""
    soft, hard = resource.getrlimit(resource.RLIMIT_FSIZE)
    handler = signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
    resource.setrlimit(resource.RLIMIT_FSIZE, (size, hard))
    try:
        yield
    finally:
        resource.setrlimit(resource.RLIMIT_FSIZE, (soft, hard))
        signal.signal(signal.SIGXFSZ, handler)


@pytest.mark.parametrize("continued", [False, True], ids=["new file", "continued file"])
def test_a_trailer_that_cannot_be_written_raises(tmp_path, continued):
    if continued:
        with open_batch(tmp_path) as batch:
            batch.add(account="12-3140-0123452-00", amount="1.00")
    before = (tmp_path / "wages.txt").read_bytes() if continued else b""
    batch = open_batch(tmp_path, continue_file=continued)
    with pytest.raises(vekturo.VekturoError) as refused:
        with batch:
            batch.add(account="12-3140-0123452-00", amount="2.00")
            with files_may_not_grow_past(os.path.getsize(tmp_path / "wages.txt")):
                batch.close()
    assert refused.value.status == 13 and "trailer" in refused.value.problem
    assert "trailer" in str(refused.value)
    if continued:
        assert (tmp_path / "wages.txt").read_bytes() == before
    else:
        assert (tmp_path / "wages.txt").read_bytes().count(b"\r\n") == 2  # no trailer
    assert sorted(os.listdir(tmp_path)) == ["wages.txt"]  # no journal left
    with open_batch(tmp_path, file_name="again"):  # the library is free again
        pass


def test_a_continued_file_of_another_account_is_refused_unchanged(tmp_path):
    with open_batch(tmp_path, own_layout=False) as batch:
        batch.add(account="12-3140-0123452-00", amount="1.00")
    before = (tmp_path / "wages.pc1").read_bytes()
    with pytest.raises(vekturo.VekturoError) as refused:
        with vekturo.Batch(folder=str(tmp_path), file_name="wages", own_layout=False,
                           originator_account="03-0123-1234560-00", continue_file=True):
            pass
    assert refused.value.status == 23
    assert (tmp_path / "wages.pc1").read_bytes() == before


def test_the_library_holds_one_batch_at_a_time(tmp_path):
    with open_batch(tmp_path):
        with pytest.raises(RuntimeError):
            with open_batch(tmp_path / "other"):
                pass
    with open_batch(tmp_path, continue_file=True) as batch:  # free again
        batch.add(account="12-3140-0123452-00", amount="1.00")


def test_stopping_a_batch_that_is_not_open_leaves_the_open_one_alone(tmp_path):
    with open_batch(tmp_path) as batch:
        refused = open_batch(tmp_path / "other")
        with pytest.raises(RuntimeError):
            refused.open()
        refused.abort()  # a cleanup of the refused one
        batch.add(account="12-3140-0123452-00", amount="1.00")
    assert len(vekturo.read(tmp_path / "wages.txt").payments) == 1


def test_reading_while_a_batch_is_open_disturbs_neither(tmp_path):
    with open_batch(tmp_path) as batch:
        batch.add(account="12-3140-0123452-00", amount="1.00")
    with open_batch(tmp_path, continue_file=True) as batch:
        batch.add(account="12-3140-0123452-00", amount="2.00")
        unfinished = vekturo.read(tmp_path / "wages.txt", check=False)
        assert unfinished.status == 13 and len(unfinished.payments) == 2
        assert len(vekturo.read(os.path.join(GOLDEN_DIR, "bank01/small_batch.txt")).payments) == 4
        batch.add(account="12-3140-0123452-00", amount="3.00")
    assert [str(p.amount) for p in vekturo.read(tmp_path / "wages.txt").payments] == [
        "1.00", "2.00", "3.00"]


@pytest.mark.parametrize("value", ["J\0Smith", b"J\0Smith"])
def test_a_text_holding_a_nul_is_refused_not_cut(tmp_path, value):
    with pytest.raises(ValueError):
        with open_batch(tmp_path) as batch:
            batch.add(account="12-3140-0123452-00", amount="1.00", name=value)
    with pytest.raises(ValueError):
        vekturo.read(str(tmp_path / "wages.txt") + "\0.old")


@pytest.mark.parametrize("call", [
    lambda folder: vekturo.Batch(folder=folder, acount="x"),
    lambda folder: open_batch(folder).add(account="12-3140-0123452-00", amount="1.00"),
])
def test_misuse_is_a_python_error_not_a_library_call(tmp_path, call):
    with pytest.raises((TypeError, RuntimeError)):
        call(str(tmp_path))


def test_an_unknown_payment_value_is_refused_before_anything_is_written(tmp_path):
    with pytest.raises(TypeError):
        with open_batch(tmp_path) as batch:
            batch.add(account="12-3140-0123452-00", amount="1.00", referense="x")
    assert (tmp_path / "wages.txt").read_bytes().count(b"\r\n") == 1


class TestCheckAccount:
    @pytest.mark.parametrize("text, digits", [
        ("12-3140-0123452-00", "1231400123452000"),
        ("12 3140 0123452 00", "1231400123452000"),
        (b" 08-6523-1954520-001 ", "0865231954520001"),
    ])
    def test_valid_numbers_give_their_16_digits(self, text, digits):
        assert vekturo.check_account(text) == digits

    @pytest.mark.parametrize("text, status", [
        ("12-3140-0123453-00", 2),
        ("12-3140-012345", 3),
        ("12-3140-0123452-00000", 4),
        ("99-3140-0123452-00", 5),
    ])
    def test_refused_numbers_raise_with_the_status(self, text, status):
        with pytest.raises(vekturo.VekturoError) as refused:
            vekturo.check_account(text)
        assert refused.value.status == status and refused.value.property == 20

    def test_no_number_at_all(self):
        with pytest.raises(ValueError):
            vekturo.check_account("  ")


def test_the_layout_table():
    table = {layout.name: layout for layout in vekturo.layouts()}
    assert list(table) == ["01", "02csv", "02fixed", "03", "03-1353", "06", "12", "15", "30",
                           "31", "38", "imp", "mt9", "pc1"]
    assert table["pc1"].alternative_banks == ("01", "03", "06")
    assert table["02fixed"].max_payments == 9999
    assert table["06"].max_total is None and table["06"].max_amount is None
    assert str(table["30"].max_amount) == "9999999999999.99"
    assert table["38"].texts == (12, 21, 22, 23, 25, 29)


def test_the_package_carries_the_library_of_its_version():
    assert vekturo.library_version() == vekturo.__version__ == os.environ["VEKTURO_VERSION"]
    assert os.path.dirname(vekturo.LIBRARY_PATH) == os.path.dirname(vekturo.__file__)
