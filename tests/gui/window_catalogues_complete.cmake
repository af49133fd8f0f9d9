# Extracts the window's texts (and the core's texts it shows, marked PELMORA_TEXT) again
# into a copy of a committed catalogue and fails when the copy has a text without its
# translation, or a text the window no longer has: the catalogue must be complete and up
# to date. Run by CTest with
#   -DLUPDATE=<lupdate> -DCATALOGUE=<.ts> -DSOURCES=<folder,folder,...> -DINCLUDE=<include folder>
#   -DWORK=<scratch folder>
string(REPLACE "," ";" folders "${SOURCES}")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
get_filename_component(name "${CATALOGUE}" NAME)
configure_file("${CATALOGUE}" "${WORK}/${name}" COPYONLY)
execute_process(
  COMMAND "${LUPDATE}" -locations none -tr-function-alias QT_TRANSLATE_NOOP+=PELMORA_TEXT
          -I "${INCLUDE}" ${folders} -ts "${WORK}/${name}"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "lupdate failed (${result}):\n${output}")
endif()

file(READ "${WORK}/${name}" extracted)
string(REGEX MATCHALL "<source>[^<]*</source>[ \t\r\n]*<translation type=\"(unfinished|vanished|obsolete)\""
       faults "${extracted}")
if(faults)
  set(report "")
  foreach(fault IN LISTS faults)
    string(REGEX REPLACE "<source>([^<]*)</source>[ \t\r\n]*<translation type=\"([a-z]+)\"" "  \\2: \\1"
           line "${fault}")
    string(APPEND report "${line}\n")
  endforeach()
  message(FATAL_ERROR
    "${name} is not complete (unfinished: a text without its translation; vanished or obsolete: "
    "a text the window no longer has). Run `cmake --build build --target update_translations`, "
    "translate the new texts and commit the catalogue.\n${report}")
endif()
message(STATUS "${name}: every text of the window is translated")
