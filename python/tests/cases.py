"""The small batch every layout's golden file holds, and how each layout is
chosen: the same values the library's own tests write the golden files with."""
import datetime
import os

GOLDEN_DIR = os.environ["VEKTURO_GOLDEN_DIR"]

BATCH_VALUES = dict(
    process_date="20900701",
    due_date=datetime.date(2090, 7, 2),
    originator_name="  Acme Payroll Services Limited  ",
    originator_particulars="Wages June",
    originator_code="  JUN90 ",
    originator_reference="Week 26, pay",
    customer_number="1234",
    transaction_code="50",
)

PAYMENTS = [
    dict(account="12-3140-0123452-00", amount="1234.56", name="  Smith, John  ", code="EMP001",
         particulars="Wages", reference="June week 26 pay"),
    dict(account="01-0902-1234560-00", amount="0.29", name="A very long payee name that runs on"),
    dict(account="08-6523-1954520-001", amount="100.00", name="Line\r\nBreak Ltd", code="C3",
         particulars="Inv 4471", reference="PO-88"),
    dict(account="25-2500-1234590-001", amount="-0.00", name="Zero Test"),
]

# Bank 38 writes each payment's own texts in place of the batch's.
BANK38_TEXTS = [
    dict(transaction_code="50", other_party_name="  Smith, John  ",
         originator_name="Acme Payroll Services Limited", originator_code="  JUN90 ",
         originator_reference="Week 26, pay"),
    dict(transaction_code="52", other_party_name="A very long payee name that runs on",
         originator_code="CODE WRITTEN WHOLE HOWEVER LONG"),
    dict(transaction_code="50", other_party_name="Line\r\nBreak Ltd", originator_name="Acme,Payroll",
         originator_code="C,3", originator_reference="Inv\n4471"),
    dict(transaction_code="50", other_party_name="Zero Test"),
]

# layout, golden file, originating account, own layout, file name given, file written
LAYOUTS = [
    ("01", "bank01/small_batch.txt", "01-0902-1234560-00", True, "wages", "wages.txt"),
    ("02csv", "bank02/small_batch.afi", "02-0123-0456788-012", True, "wages", "wages.afi"),
    ("02fixed", "bank02/small_batch.dat", "02-0123-0456788-012", False, "wages", "wages.dat"),
    ("03", "bank03/small_batch.dbk", "03-0123-1234560-00", True, "wages", "wages.dbk"),
    ("03-1353", "bank03_branch1353/small_batch.aba", "03-1353-1234560-00", True, "wages",
     "wages.aba"),
    ("06", "bank06/small_batch.blk", "06-0501-1234560-00", True, "wages", "wages.blk"),
    ("12", "bank12/small_batch.csv", "12-3140-1234560-00", True, "wages", "wages.csv"),
    ("15", "bank15/small_batch.tsb", "15-3900-1234560-00", True, "wages", "wages.tsb"),
    ("30", "bank30/small_batch.txt", "30-2900-1234560-00", True, "wages", "wages.txt"),
    ("31", "bank31/small_batch.txt", "31-2800-1234560-00", True, "wages", "wages.txt"),
    ("38", "bank38/small_batch.kbb", "38-9000-1234560-00", True, "wages", "wages.kbb"),
    ("imp", "imp/small_batch.imp", "30-2900-1234560-00", True, "wages.imp", "wages.imp"),
    ("mt9", "mt9/small_batch.mt9", "08-6523-1954520-025", True, "wages.mt9", "wages.mt9"),
    ("pc1", "pc1/small_batch.pc1", "01-0902-1234560-00", False, "wages", "wages.pc1"),
]


def golden(relative):
    with open(os.path.join(GOLDEN_DIR, relative), "rb") as file:
        return file.read()


def batch_values(layout):
    """Bank 38's batch sets no originator texts: an empty text of a payment
    would be written as the batch's, and its golden file shows the payments'
    own alone."""
    if layout != "38":
        return BATCH_VALUES
    return {key: value for key, value in BATCH_VALUES.items()
            if key not in ("originator_name", "originator_code", "originator_reference")}


def payments(layout):
    if layout != "38":
        return PAYMENTS
    return [dict(payment, **texts) for payment, texts in zip(PAYMENTS, BANK38_TEXTS)]


def without_writing_time(layout, data):
    """The file with the day (and time) it was written blanked out: the golden
    files were written on the test clock's day, 2090-06-15. Also returns what
    was blanked, to be checked against today."""
    lines = data.split(b"\r\n")
    if layout == "38":
        fields = lines[0].split(b",")
        stamp = fields[6] + fields[7]
        fields[6] = fields[7] = b"DAY"
        lines[0] = b",".join(fields)
    elif layout == "30":
        stamp = lines[0][10:24]
        lines[0] = lines[0][:10] + b"WRITTEN-AT" + lines[0][24:]
    else:
        stamp = b""
    return b"\r\n".join(lines), stamp
