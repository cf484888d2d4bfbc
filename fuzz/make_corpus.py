#!/usr/bin/env python3
"""Writes the seed corpus of the API fuzzer (fuzz/corpus/), in the call
encoding that api_fuzzer.cc reads: for every layout of the library's table of
layouts a whole batch, its continuation and the continuation of a damaged
file; and one seed of hostile calls (odd property numbers, null and long
texts, calls out of order).
    fuzz/make_corpus.py [path of libvekturo.so, build/default's by default]"""
import ctypes
import os
import struct
import sys

SET, SET_NULL, GET, HEADER, DETAIL, TRAILER, RESET_DETAIL, RESET_ALL, VALUE, FILE = range(10)


def prop(number):
    if 0 <= number < 224:
        return bytes([number])
    return bytes([224]) + struct.pack("<h", number)


def set_(number, text):
    data = text.encode("latin-1")[:255]
    return bytes([SET]) + prop(number) + bytes([len(data)]) + data


def file_(data):
    return bytes([FILE]) + struct.pack("<H", len(data)) + data


def call(*ops):
    return bytes(ops)


# A valid originating account of each bank the library's table of layouts
# names, one at branch 1353 for the layout that branch chooses, and one at
# bank 08 (no layout of its own) for the layout any bank gets.
ACCOUNTS = {"01": "01-0902-1234560-00", "02": "02-0123-0456788-012", "03": "03-0123-1234560-00",
            "03-1353": "03-1353-1234560-00", "06": "06-0501-1234560-00",
            "12": "12-3140-1234560-00", "15": "15-3900-1234560-00", "30": "30-2900-1234560-00",
            "31": "31-2800-1234560-00", "38": "38-9000-1234560-00", "": "08-6523-1954520-025"}


def layouts(library):
    """The library's table of layouts, read through VekGetLayoutInfo: for each
    row its name, an originating account, property 3 and the file name."""
    info = library.VekGetLayoutInfo
    info.restype = ctypes.c_char_p
    info.argtypes = [ctypes.c_int16, ctypes.c_int16]
    name, extension, own, alternative, condition = 1, 2, 3, 4, 5
    row = 1
    while info(row, name):
        text = lambda item: info(row, item).decode("ascii")
        banks = text(own) or text(alternative)
        bank = banks[:2]
        account = ACCOUNTS["03-1353" if text(condition) == "branch 1353" else bank]
        own_layout = "F" if not text(own) and text(alternative) else "T"
        by_extension = text(condition).startswith("file name ending")
        yield (text(name), account, own_layout,
               "wages." + text(extension) if by_extension else "wages")
        row += 1



HEADER_TEXTS = [(5, "20900701"), (6, "20900702"), (7, "  Acme Payroll Services Limited  "),
                (8, "Wages June"), (9, "  JUN90 "), (10, "Week 26, pay"), (12, "1234"),
                (13, "50")]
PAYMENTS = [
    [(20, "12-3140-0123452-00"), (16, "1234.56"), (15, "  Smith, John  "), (17, "EMP001"),
     (18, "Wages"), (19, "June week 26 pay"), (25, "Smith@Co"), (29, "52")],
    [(20, "01-0902-1234560-00"), (16, "0.29"), (15, "A very long payee name that runs on")],
    [(20, "08-6523-1954520-001"), (16, "100.00"), (15, "Line\r\nBreak Ltd"), (17, "C3")],
    [(20, "25-2500-1234590-001"), (16, "-0.00"), (15, "Zero Test")],
]


def batch(originator, own_layout, name, payments, new_file="T"):
    data = set_(3, own_layout) + set_(4, new_file) + set_(14, originator)
    for number, text in HEADER_TEXTS:
        data += set_(number, text)
    data += set_(1, name) + call(HEADER)
    for payment in payments:
        data += call(RESET_DETAIL)
        for number, text in payment:
            data += set_(number, text)
        data += call(DETAIL)
    return data + call(TRAILER)


def seeds(library):
    for name, originator, own_layout, file_name in layouts(library):
        whole = batch(originator, own_layout, file_name, PAYMENTS)
        yield name + "-whole", whole
        yield name + "-continued", (batch(originator, own_layout, file_name, PAYMENTS[:2]) +
                                    call(RESET_ALL) +
                                    batch(originator, own_layout, file_name, PAYMENTS[2:], "F"))
        damaged = (set_(3, own_layout) + set_(14, originator) + set_(1, file_name) +
                   file_(b"3,12,1,00000000000\r\n" + b"1399" + b" " * 158 + b"\r\n") +
                   batch(originator, own_layout, file_name, PAYMENTS[:1], "F"))
        yield name + "-damaged", damaged
    hostile = b""
    for number in (-32768, -1, 0, 30, 32767, 224):
        hostile += set_(number, "x") + bytes([GET]) + prop(number)
    hostile += call(DETAIL, TRAILER)  # before any header
    hostile += set_(14, "01-0902-1234560-00") + set_(1, "../escape/..\\x")
    hostile += bytes([SET_NULL]) + prop(1) + bytes([SET_NULL]) + prop(16)
    hostile += set_(16, "1,234.56") + set_(16, "1e2.00") + set_(16, "-5.00")
    hostile += set_(5, "16001231") + set_(6, "99991232") + set_(13, "0")
    hostile += set_(7, "\x00\x01\xff\r\n,@") + set_(11, "d" * 255)
    hostile += call(HEADER, HEADER, DETAIL, TRAILER, TRAILER, RESET_ALL, DETAIL)
    yield "hostile", hostile


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default = os.path.join(here, "..", "build", "default", "libvekturo.so")
    library = ctypes.CDLL(sys.argv[1] if len(sys.argv) > 1 else default)
    folder = os.path.join(here, "corpus")
    os.makedirs(folder, exist_ok=True)
    for name, data in seeds(library):
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
