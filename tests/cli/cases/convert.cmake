# vekbatch convert moves a batch to another bank's layout with its batch
# values (the due date, the transaction code, the originator's texts) and
# every payment: a file converted to a layout that holds them all is the
# file written there from the payments CSV and the options (the hand-made
# golden files), and only a complete, consistent batch is converted.
include(${CMAKE_CURRENT_LIST_DIR}/../vekbatch_case.cmake)
set(layouts ${GOLDEN}/layouts)
foreach(source 01.txt 02csv.afi 12.csv)
  configure_file(${layouts}/${source} ${WORK}/source-${source} COPYONLY)
endforeach()

# source | originating account | file written | golden
set(cases
  "01.txt|01-0902-0123456-00|moved.txt|01.txt"
  "01.txt|02-0123-0123457-00|moved.afi|02csv.afi"
  "02csv.afi|01-0902-0123456-00|moved.txt|01.txt"
  "12.csv|12-3140-0123452-00|moved.csv|12.csv")
foreach(row IN LISTS cases)
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 source)
  list(GET fields 1 account)
  list(GET fields 2 written)
  list(GET fields 3 golden)
  get_filename_component(layout ${golden} NAME_WE)
  run_vekbatch(convert source-${source} --from-account ${account} --file moved --folder out)
  expect_exit(0)
  string(REGEX MATCH "^Wrote out.moved[.a-z]+ \\(layout ${layout}\\): 2 payments, total 2825.60"
    summary "${RUN_STDOUT}")
  if(summary STREQUAL "")
    case_fail("no summary of the file written")
  endif()
  expect_file(out/${written} ${layouts}/${golden})
  file(REMOVE ${WORK}/out/${written})
endforeach()

# Bank 02's file to bank 38, which writes the originator's name, code and
# reference and the transaction code in each payment: they come from the
# file's header; what bank 38 writes nowhere is warned of, as write does.
run_vekbatch(convert source-02csv.afi --from-account 38-9000-0123458-00 --folder out)
expect_exit(0)
expect_stdout("Wrote out${SEP}source-02csv.kbb (layout 38): 2 payments, total 2825.60, hash total 14031121100\n")
expect_stderr("\
warning: source-02csv.afi's process date: layout 38 does not write it
warning: source-02csv.afi's due date: layout 38 does not write it
warning: source-02csv.afi's originator particulars: layout 38 does not write it
warning: column particulars: layout 38 does not write it
warning: column code: layout 38 does not write it
warning: column reference: layout 38 does not write it
6 warnings.
")
run_vekbatch(inspect out/source-02csv.kbb)
expect_stdout_contains("\"Aroha Ngata\", \"\", \"\", \"\"; originator name \"Kowhai Ltd\"; originator code \"C1\"; originator reference \"Mar 2049\"; transaction code \"52\"\n")

# The report for scripts, as write --json gives it (with --quiet, nothing
# on the standard error, but the warnings in the document).
run_vekbatch(convert source-01.txt --from-account 12-3140-0123452-00 --folder json --json
  --quiet)
expect_exit(0)
expect_stdout("{\"status\":0,\"dry_run\":false,\"files\":[{\"file\":\"json${JSON_SEP}source-01.csv\",\"layout\":\"12\",\"continued\":false,\"payments_added\":2,\"total_added\":\"2825.60\",\"count\":2,\"total\":\"2825.60\",\"hash\":\"\"}],\"empty_rows\":0,\"refused\":[],\"warnings\":[{\"line\":null,\"column\":null,\"option\":null,\"what\":\"source-01.txt's process date: layout 12 does not write it\"},{\"line\":null,\"column\":null,\"option\":null,\"what\":\"source-01.txt's originator name: layout 12 does not write it\"},{\"line\":null,\"column\":null,\"option\":null,\"what\":\"source-01.txt's transaction code: layout 12 does not write it\"}],\"warnings_count\":3,\"messages\":[]}\n")

# A payment the new layout cannot hold is refused, named by its line in the
# file converted; nothing is written.
file(WRITE ${WORK}/big.csv "account,amount,name\n01-0902-0260186-00,5.00,A\n01-0902-0260186-00,1000000000.00,Big\n")
run_vekbatch(write --from-account 12-3140-0123452-00 --due-date 2049-03-15 --file large
  --folder from --quiet big.csv)
expect_exit(0)
run_vekbatch(convert from/large.csv --from-account 15-3901-0123458-00 --folder none)
expect_exit(1)
expect_stderr("\
from/large.csv:2: column amount: \"1000000000.00\": too large for layout 15, whose largest payment is 999,999,999.99
No file written: 1 of 2 payments refused.
")
expect_folder(none)

# A file cut short, or no batch file, is refused; nothing is written.
file(READ ${layouts}/01.txt whole)
string(FIND "${whole}" "\n3," trailer)
string(SUBSTRING "${whole}" 0 ${trailer} cut)
file(WRITE ${WORK}/cut.txt "${cut}\n")
run_vekbatch(convert cut.txt --from-account 12-3140-0123452-00 --folder none)
expect_exit(1)
expect_stdout("")
string(REGEX MATCH "^cut.txt: [^\n]+: only a complete, consistent batch is converted\n$" refusal
  "${RUN_STDERR}")
if(refusal STREQUAL "")
  case_fail("the cut file is not refused as incomplete")
endif()
expect_folder(none)
