"""Writing through Batch gives, byte for byte, the files the C library's own
tests write for every layout (the golden files)."""
import datetime
import decimal
import os

import pytest

import vekturo
from cases import LAYOUTS, batch_values, golden, payments, without_writing_time


def write_small_batch(folder, layout, account, own_layout, file_name, first=0, last=None,
                      continue_file=False):
    with vekturo.Batch(folder=str(folder), originator_account=account, own_layout=own_layout,
                       file_name=file_name, continue_file=continue_file,
                       **batch_values(layout)) as batch:
        for payment in payments(layout)[first:last]:
            batch.add(**payment)
    return batch


def expect_golden(layout, written, relative):
    expected, _ = without_writing_time(layout, golden(relative))
    got, stamp = without_writing_time(layout, written)
    assert got == expected
    today = datetime.date.today()
    if layout == "38":
        assert stamp == today.strftime("%y%m%d").encode() * 2
    elif layout == "30":
        assert stamp[:8] == today.strftime("%Y%m%d").encode() and stamp[8:].isdigit()


@pytest.mark.parametrize("layout, relative, account, own_layout, file_name, written", LAYOUTS,
                         ids=[case[0] for case in LAYOUTS])
class TestEveryLayout:
    def test_the_whole_batch_is_the_golden_file(self, tmp_path, layout, relative, account,
                                                 own_layout, file_name, written):
        batch = write_small_batch(tmp_path, layout, account, own_layout, file_name)
        assert (batch.file_name, batch.layout) == (written, layout)
        expect_golden(layout, (tmp_path / written).read_bytes(), relative)

    def test_two_runs_continuing_the_file_write_the_same_batch(self, tmp_path, layout, relative,
                                                                account, own_layout, file_name,
                                                                written):
        write_small_batch(tmp_path, layout, account, own_layout, file_name, 0, 2)
        write_small_batch(tmp_path, layout, account, own_layout, file_name, 2, None,
                          continue_file=True)
        if layout == "38":
            # Each run of bank 38 writes its own trailer.
            relative = "bank38/continued_after_two.kbb"
        expect_golden(layout, (tmp_path / written).read_bytes(), relative)


def test_the_trailer_figures_are_those_written(tmp_path):
    batch = write_small_batch(tmp_path, "15", "15-3900-1234560-00", True, "wages")
    assert (batch.trailer_count, batch.trailer_total, batch.trailer_hash) == (
        "0004", decimal.Decimal("1334.85"), "0002")


@pytest.mark.parametrize("amount, written", [
    (decimal.Decimal("1234.5"), b"123450"),
    (7, b"700"),
    ("  0.05", b"5"),
])
def test_amounts_as_decimal_int_or_text(tmp_path, amount, written):
    with vekturo.Batch(folder=str(tmp_path), file_name="one",
                       originator_account="01-0902-1234560-00") as batch:
        batch.add(account="12-3140-0123452-00", amount=amount)
    assert (tmp_path / "one.txt").read_bytes().split(b"\r\n")[1].split(b",")[3] == written


@pytest.mark.parametrize("amount, error", [
    (12.5, TypeError),
    (True, TypeError),
    (decimal.Decimal("1.005"), ValueError),
])
def test_an_amount_that_cannot_be_cents_exactly_is_refused(tmp_path, amount, error):
    with pytest.raises(error):
        with vekturo.Batch(folder=str(tmp_path), file_name="one",
                           originator_account="01-0902-1234560-00") as batch:
            batch.add(account="12-3140-0123452-00", amount=amount)
    # The refusal reset the library: the next batch starts afresh.
    assert not (tmp_path / "one.txt").read_bytes().count(b"\r\n3,")


def test_attributes_set_before_the_block_are_the_batch_values(tmp_path):
    batch = vekturo.Batch()
    batch.folder = str(tmp_path)
    batch.originator_account = "12-3140-0123452-00"
    batch.file_name = "wages"
    batch.batch_description = "June"
    with batch:
        batch.add(account="01-0902-1234560-00", amount="1.00", name="J Smith")
    assert batch.file_name == "wages.csv"
    assert (tmp_path / "wages.csv").read_bytes().startswith(b"June,")


class TestTexts:
    """Texts are 8-bit bytes in the file: str in the encoding asked for,
    bytes as they are, and every byte read back without a decode error."""

    def write_name(self, folder, name, **options):
        with vekturo.Batch(folder=str(folder), file_name="t",
                           originator_account="12-3140-0123452-00", **options) as batch:
            batch.add(account="01-0902-1234560-00", amount="1.00", name=name)
        return (folder / "t.csv").read_bytes()

    @pytest.mark.parametrize("name, options, written", [
        ("Māori Café", {}, "Māori Café".encode("utf-8")),
        ("Café", {"encoding": "cp1252"}, b"Caf\xe9"),
        (b"Caf\xe9", {}, b"Caf\xe9"),
    ])
    def test_what_is_written(self, tmp_path, name, options, written):
        assert self.write_name(tmp_path, name, **options).endswith(b"," + written)

    def test_a_byte_invalid_in_the_encoding_reads_back_and_writes_again_unchanged(self, tmp_path):
        self.write_name(tmp_path, b"Caf\xe9 \xff")
        name = vekturo.read(tmp_path / "t.csv").payments[0].name
        assert name == "Caf\udce9 \udcff"
        assert vekturo.read_bytes(tmp_path / "t.csv").payments[0].name == b"Caf\xe9 \xff"
        os.remove(tmp_path / "t.csv")
        assert self.write_name(tmp_path, name).endswith(b",Caf\xe9 \xff")

    def test_latin1_reads_every_byte_as_its_character(self, tmp_path):
        self.write_name(tmp_path, bytes(range(0xF0, 0x100)))
        name = vekturo.read(tmp_path / "t.csv", encoding="latin-1").payments[0].name
        assert name == bytes(range(0xF0, 0x100)).decode("latin-1")


def test_the_folder_and_file_name_are_paths_whatever_the_texts_encoding(tmp_path):
    # Named in the file system's encoding: in the texts' latin-1 the folder
    # would be another name, and the file could not be created.
    folder = tmp_path / "Café Māori"
    folder.mkdir()
    with vekturo.Batch(folder=folder, file_name="wäges", originator_account="01-0902-1234560-00",
                       encoding="latin-1") as batch:
        batch.add(account="12-3140-0123452-00", amount="1.00", name="Café")
    assert batch.file_name == "wäges.txt"
    assert b",Caf\xe9," in (folder / "wäges.txt").read_bytes()
