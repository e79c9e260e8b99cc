# Compiles a resource script's STRINGTABLE into a C++ source that a module links: the table the module
# exports for LoadStringW (see <win32/StringResources.h>).
#
#   vorlane_string_table(RC_FILE OUTPUT_FILE)   at configure time: adds the command that writes OUTPUT_FILE
#   cmake -DRC=... -DOUT=... -P StringTable.cmake   the command itself
if(CMAKE_SCRIPT_MODE_FILE)
  file(STRINGS "${RC}" lines ENCODING UTF-8)
  set(entries "")
  set(count 0)
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*([0-9]+)[ \t]+\"(.*)\"[ \t]*$")
      set(id ${CMAKE_MATCH_1})
      string(REPLACE "\"\"" "\\\"" text "${CMAKE_MATCH_2}")
      string(APPEND entries "    {${id}, L\"${text}\"},\n")
      math(EXPR count "${count} + 1")
    endif()
  endforeach()
  if(count EQUAL 0)
    message(FATAL_ERROR "${RC}: no string table entries")
  endif()
  file(WRITE "${OUT}.tmp" "// Generated from ${RC}: do not edit.\n#include <win32/StringResources.h>\n\n"
    "namespace {\nconst Win32::StringResource kEntries[] = {\n${entries}};\n}\n\n"
    "extern \"C\" const Win32::StringTable WIN32_STRING_TABLE_SYMBOL = {kEntries, sizeof kEntries / sizeof kEntries[0]};\n")
  configure_file("${OUT}.tmp" "${OUT}" COPYONLY) # rewritten only when it changed
  file(REMOVE "${OUT}.tmp")
  return()
endif()

set(VORLANE_STRING_TABLE_SCRIPT ${CMAKE_CURRENT_LIST_FILE})
function(vorlane_string_table rc out)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DRC=${rc} -DOUT=${out} -P ${VORLANE_STRING_TABLE_SCRIPT}
    DEPENDS ${rc} ${VORLANE_STRING_TABLE_SCRIPT}
    COMMENT "Compiling the string table of ${rc}")
endfunction()
