# Writes OUT, an HTML page, from TEMPLATE with the script SCRIPT written into it, whole, in place
# of the template's line that loads NAME as a module.
#   cmake -DTEMPLATE=... -DSCRIPT=... -DNAME=frame.js -DOUT=... -P inline_script.cmake
cmake_minimum_required(VERSION 3.20)
file(READ ${TEMPLATE} text)
set(tag "<script type=\"module\" src=\"${NAME}\"></script>")
string(FIND "${text}" "${tag}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${TEMPLATE} has no ${tag}")
endif()
file(READ ${SCRIPT} code)
# Inside a script element, the HTML parser ends the script at "</script" and reads "<!--" as a
# comment's start: the script may hold neither.
string(TOLOWER "${code}" lower)
foreach(ending "</script" "<!--")
  string(FIND "${lower}" "${ending}" found)
  if(NOT found EQUAL -1)
    message(FATAL_ERROR "${SCRIPT} holds ${ending}, which would end its script element")
  endif()
endforeach()
string(REPLACE "${tag}" "<script>\n${code}</script>" text "${text}")
file(WRITE ${OUT} "${text}")
