# --append continues an existing batch file: the second half written onto the
# first gives the file of the whole batch. A file that does not end with a
# trailer of the layout is refused and keeps its bytes.
include(${CMAKE_CURRENT_LIST_DIR}/../vekbatch_case.cmake)
case_input(${DATA}/first_half.csv)
case_input(${DATA}/second_half.csv)
set(batch --from-account 01-1840-0219931-00 --process-date 20490314
  --due-date 20490315 --folder out)

# --append continues only a file that is there: a mistyped name, or the
# extension of another layout, is refused, naming the file it would not
# continue; nothing is written.
run_vekbatch(write ${batch} --file batch --append first_half.csv)
expect_exit(1)
expect_stdout("")
expect_stderr("\
option --file: \"batch\": with --append, out${SEP}batch.txt must be a batch file to continue, and there is none: check the name, or leave out --append to begin a new one
No file written: 1 option refused.
")
expect_folder(out)
file(MAKE_DIRECTORY ${WORK}/out)
file(WRITE ${WORK}/out/suppliers.afi "")
run_vekbatch(write ${batch} --file suppliers.afi --append first_half.csv)
expect_exit(1)
expect_stderr("\
option --file: \"suppliers.afi\": layout 01 writes the file as \"suppliers.txt\", so --append would not continue \"suppliers.afi\": give the name of the file this layout writes, or leave out --append to begin a new one
No file written: 1 option refused.
")
expect_folder(out suppliers.afi)
file(REMOVE ${WORK}/out/suppliers.afi)

# Each layout's own extension: a file named for another layout is not the
# one --append would continue (bank 02's fixed-width layout names its file
# from the customer number, and mt9 from the name given: left out here).
# account | --file given | the name the layout gives
foreach(row "02-0123-0123457-00|suppliers.txt|suppliers.afi"
            "12-3140-0123452-00|suppliers.afi|suppliers.csv"
            "38-9000-0123458-00|suppliers.csv|suppliers.kbb"
            "15-3901-0123458-00|suppliers.kbb|suppliers.tsb")
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 account)
  list(GET fields 1 given)
  list(GET fields 2 named)
  file(WRITE ${WORK}/out/${given} "")
  run_vekbatch(write --from-account ${account} --process-date 20490314 --due-date 20490315
    --folder out --file ${given} --append first_half.csv)
  expect_exit(1)
  string(REGEX MATCH "layout [0-9a-z]+ writes the file as \"${named}\", so --append would not continue \"${given}\"" named_both "${RUN_STDERR}")
  if(named_both STREQUAL "")
    case_fail("the refusal does not name both ${given} and ${named}")
  endif()
  expect_folder(out ${given})
  file(REMOVE ${WORK}/out/${given})
endforeach()

run_vekbatch(write ${batch} --file batch first_half.csv)
expect_exit(0)
expect_stdout("Wrote out${SEP}batch.txt (layout 01): 2 payments, total 350.50, hash total 40420383638\n")

run_vekbatch(write ${batch} --file batch --append second_half.csv)
expect_exit(0)
expect_stdout("Added 2 payments, total 1075.25, to out${SEP}batch.txt (layout 01); its trailer: count 4, total 1425.75, hash total 70130847494; layout 01 writes no originating account, so the file cannot show which account it was begun for\n")
expect_stderr("")
expect_file(out/batch.txt ${GOLDEN}/appended_bank01.txt)
expect_folder(out batch.txt)

file(WRITE ${WORK}/out/damaged.txt "not a batch file\r\n")
remember(out/damaged.txt)
run_vekbatch(write ${batch} --file damaged --append second_half.csv)
expect_exit(1)
expect_stdout("")
expect_stderr("\
option --file: \"damaged\": the existing file cannot be continued: it does not end with a complete batch of this layout
out${SEP}damaged.txt was left as it was.
")
expect_unchanged(out/damaged.txt)
expect_folder(out batch.txt damaged.txt)

# A batch of credits is not continued with debits: the file's header holds
# its transaction code, which the continuation takes, and an option that
# contradicts it is refused before anything is written.
run_vekbatch(write ${batch} --file credits --alternative-layout first_half.csv)
expect_exit(0)
remember(out/credits.pc1)
run_vekbatch(write ${batch} --file credits --alternative-layout --append --transaction-code 00
  second_half.csv)
expect_exit(1)
expect_stderr("\
option --transaction-code: \"00\": the file continued, out${SEP}credits.pc1, holds \"50\": leave --transaction-code out to continue with the file's, or write a new file
No file written: 1 option refused.
")
expect_unchanged(out/credits.pc1)

# Bank 02's fixed-width file holds its customer number in its header: a
# continuation without that number takes the file's.
run_vekbatch(write --from-account 02-0123-0456788-012 --process-date 20490314 --due-date 20490315
  --folder out --alternative-layout --customer-number 42 --file any first_half.csv)
expect_exit(0)
remember(out/ptmd0042.dat)
run_vekbatch(write --from-account 02-0123-0456788-012 --process-date 20490314 --due-date 20490315
  --folder out --alternative-layout --file ptmd0042 --append second_half.csv)
expect_exit(0)
expect_stderr("")
expect_stdout("Added 2 payments, total 1075.25, to out${SEP}ptmd0042.dat (layout 02fixed); its trailer: count 0004, total 1425.75, hash total 0000\n")

# The finished batch is renamed into place; what it replaces keeps what the
# library, writing the file itself, would keep. The rest of this case needs
# POSIX links and permissions.
if(WINDOWS)
  return()
endif()

# A batch file reached through a link is continued where the link leads; the
# link stays a link.
run_vekbatch(write --from-account 01-1840-0219931-00 --process-date 20490314 --due-date 20490315
  --folder linked --file real first_half.csv)
expect_exit(0)
file(CREATE_LINK ../linked/real.txt ${WORK}/out/link.txt SYMBOLIC)
run_vekbatch(write ${batch} --file link --append second_half.csv)
expect_exit(0)
expect_stdout("Added 2 payments, total 1075.25, to out/link.txt (layout 01); its trailer: count 4, total 1425.75, hash total 70130847494; layout 01 writes no originating account, so the file cannot show which account it was begun for\n")
if(NOT IS_SYMLINK ${WORK}/out/link.txt)
  case_fail("out/link.txt is no longer a link")
endif()
expect_file(linked/real.txt ${GOLDEN}/appended_bank01.txt)
expect_folder(linked real.txt)

# A file readable only by its owner stays so, and stays its owner's and its
# group's, when a new batch replaces or continues it. Run as root, the file
# belongs to another user, whom a batch owned by root would lock out.
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND id -g OUTPUT_VARIABLE gid OUTPUT_STRIP_TRAILING_WHITESPACE)
set(owner "${uid}:${gid}")
if(uid STREQUAL "0")
  set(owner "65534:65534")
endif()
foreach(mode_of_writing --replace --append)
  file(REMOVE ${WORK}/out/private.txt)
  run_vekbatch(write ${batch} --file private first_half.csv)
  expect_exit(0)
  execute_process(COMMAND chown ${owner} ${WORK}/out/private.txt RESULT_VARIABLE failed)
  if(failed)
    case_fail("out/private.txt cannot be given to ${owner}")
  endif()
  file(CHMOD ${WORK}/out/private.txt PERMISSIONS OWNER_READ OWNER_WRITE)
  run_vekbatch(write ${batch} --file private ${mode_of_writing} second_half.csv)
  expect_exit(0)
  execute_process(COMMAND stat -c %a:%u:%g ${WORK}/out/private.txt OUTPUT_VARIABLE kept
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT kept STREQUAL "600:${owner}")
    case_fail("out/private.txt has mode:owner:group ${kept} after ${mode_of_writing}, "
              "expected 600:${owner}")
  endif()
endforeach()

# A link that leads to no file yet is written where it leads.
file(CREATE_LINK ../linked/later.txt ${WORK}/out/later.txt SYMBOLIC)
run_vekbatch(write ${batch} --file later --append first_half.csv)
expect_exit(0)
expect_stdout("Wrote out/later.txt (layout 01): 2 payments, total 350.50, hash total 40420383638\n")
if(NOT IS_SYMLINK ${WORK}/out/later.txt)
  case_fail("out/later.txt is no longer a link")
endif()
expect_folder(linked later.txt real.txt)
# One that leads into a missing folder is refused.
file(CREATE_LINK ../nowhere/lost.txt ${WORK}/out/lost.txt SYMBOLIC)
run_vekbatch(write ${batch} --file lost first_half.csv)
expect_exit(1)
expect_stderr("out/lost.txt: is a symbolic link to a file that cannot be reached: No such file or directory\n")

# A link that leads to a pipe is refused: the rename would put a regular file
# in the pipe's place.
execute_process(COMMAND mkfifo ${WORK}/linked/pipe.txt RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  case_fail("mkfifo could not make linked/pipe.txt")
endif()
file(CREATE_LINK ../linked/pipe.txt ${WORK}/out/pipe.txt SYMBOLIC)
run_vekbatch(write ${batch} --file pipe first_half.csv)
expect_exit(1)
expect_stdout("")
expect_stderr("\
out/pipe.txt: is not a regular file, so no batch replaces it
out/pipe.txt was left as it was.
")
execute_process(COMMAND stat -c %F ${WORK}/linked/pipe.txt OUTPUT_VARIABLE kind
  OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT kind STREQUAL "fifo")
  case_fail("linked/pipe.txt is a ${kind} after the run, expected the pipe")
endif()
expect_folder(linked later.txt pipe.txt real.txt)

# A file the user may not write is not replaced, though its folder may be
# written. Root may write any file, so a root run checks as nobody.
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
set(as_user "")
if(uid STREQUAL "0")
  find_program(SETPRIV setpriv)
  if(NOT SETPRIV)
    case_fail("setpriv (util-linux) is needed to run this check as another user")
  endif()
  set(as_user ${SETPRIV} --reuid=65534 --regid=65534 --clear-groups)
endif()
file(MAKE_DIRECTORY ${WORK}/shared)
file(CHMOD ${WORK}/shared PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
  GROUP_WRITE GROUP_EXECUTE WORLD_READ WORLD_WRITE WORLD_EXECUTE)
file(WRITE ${WORK}/shared/sent.txt "a batch already sent\r\n")
file(CHMOD ${WORK}/shared/sent.txt PERMISSIONS OWNER_READ GROUP_READ WORLD_READ)
remember(shared/sent.txt)
set(EMULATOR ${as_user} ${EMULATOR})
run_vekbatch(write --from-account 01-1840-0219931-00 --process-date 20490314 --due-date 20490315 --file sent
  --folder shared --replace first_half.csv)
expect_exit(1)
expect_stderr("\
shared/sent.txt: cannot be written: Permission denied
shared/sent.txt was left as it was.
")
expect_unchanged(shared/sent.txt)
expect_folder(shared sent.txt)
