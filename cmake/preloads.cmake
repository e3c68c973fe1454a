# Writes OUT, the page's index.html, from TEMPLATE, with a modulepreload line for each of the
# page's MODULES (separated by commas) in place of the template's marker comment, all its lines.
#   cmake -DTEMPLATE=... -DOUT=... -DMODULES=a,b -P preloads.cmake
cmake_minimum_required(VERSION 3.20)
string(REPLACE "," ";" modules "${MODULES}")
set(lines "")
foreach(module IN LISTS modules)
  string(APPEND lines "<link rel=\"modulepreload\" href=\"${module}.js\">\n")
endforeach()
file(READ ${TEMPLATE} text)
string(REGEX MATCH "<!--[^>]*@MODULE_PRELOADS@[^>]*-->\n" marker "${text}")
if(NOT marker)
  message(FATAL_ERROR "${TEMPLATE} has no comment with @MODULE_PRELOADS@")
endif()
string(REPLACE "${marker}" "${lines}" text "${text}")
file(WRITE ${OUT} "${text}")
