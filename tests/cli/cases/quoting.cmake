# CSV quoting as spreadsheets write it: a byte-order mark before the first
# column name, CR LF line ends, column names in any order and any case, quoted
# commas, doubled quotes, a line break inside quotes, a blank line, blanks
# around unquoted fields, and a last line without a line end. No text may add
# a field or a line to the batch file.
include(${CMAKE_CURRENT_LIST_DIR}/../vekbatch_case.cmake)
case_input(${DATA}/quoting.csv)

run_vekbatch(write --from-account 01-1840-0219931-00 --process-date 20490314
  --due-date 20490315 --file quoting --folder out quoting.csv)
expect_exit(0)
expect_stdout("Wrote out${SEP}quoting.txt (layout 01): 5 payments, total 150.00, hash total 57000617260\nSkipped 1 empty row of quoting.csv, on line 4\n")
# The layout's separator and the line break inside quotes are written as
# spaces, and said so.
expect_stderr("\
warning: quoting.csv:2: column name: \"Smith, J\": a separator or line break, which is written as a space: \"Smith  J\"
warning: quoting.csv:2: column reference: \"INV 1,2\": a separator or line break, which is written as a space: \"INV 1 2\"
warning: quoting.csv:5: column name: \"Unit 4\\r\\n12 Main St\": a separator or line break, which is written as a space: \"Unit 4  12 Main St\"
3 warnings.
")
expect_file(out/quoting.txt ${GOLDEN}/quoting_bank01.txt)

# A quote out of place is reported with its line, and nothing is written.
file(WRITE ${WORK}/stray_quote.csv "account,amount,name\n12-3140-0123452-00,1.00,\"Ok\"\n12-3140-0123452-00,2.00,5\" Nails Ltd\n")
run_vekbatch(write --from-account 01-1840-0219931-00 --file stray --folder out stray_quote.csv)
expect_exit(1)
expect_stderr("stray_quote.csv:3: a double quote out of place: put the whole field in quotes and write each quote inside it twice\n")
expect_folder(out quoting.txt)

file(WRITE ${WORK}/open_quote.csv "account,amount,name\n12-3140-0123452-00,1.00,\"Never closed\n12-3140-0123452-00,2.00,Ok\n")
run_vekbatch(write --from-account 01-1840-0219931-00 --file open --folder out open_quote.csv)
expect_exit(1)
expect_stderr("open_quote.csv:2: a quoted field is not closed: its closing quote is missing\n")
expect_folder(out quoting.txt)
