# This release's version and date: the newest entry of packaging/changelog, as in a Debian
# package, so that a new version is a new entry there and the changelog cannot be left behind.
# Read before project(), which takes the version. Sets PLANETS_VERSION and PLANETS_RELEASE_DATE
# (YYYY-MM-DD, for the manual page and AppStream). PLANETS_CHANGELOG names another changelog,
# for tests/release_check.cmake.
if(DEFINED PLANETS_CHANGELOG)
  set(changelog ${PLANETS_CHANGELOG})
else()
  set(changelog ${CMAKE_CURRENT_LIST_DIR}/../packaging/changelog)
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
file(STRINGS ${changelog} entry_first REGEX "^planets \\(" LIMIT_COUNT 1)
file(STRINGS ${changelog} entry_last REGEX "^ -- " LIMIT_COUNT 1)
if(NOT entry_first MATCHES "^planets \\(([0-9]+\\.[0-9]+\\.[0-9]+)\\) ")
  message(FATAL_ERROR "${changelog}: the first line is not 'planets (X.Y.Z) ...'")
endif()
set(PLANETS_VERSION ${CMAKE_MATCH_1})
# The trailer's date is RFC 5322's: "Wed, 23 Dec 2026 12:00:00 +0000".
if(NOT entry_last MATCHES "  [A-Z][a-z][a-z], ([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "${changelog}: the first entry's trailer has no date of the form "
                      "'  Wed, 23 Dec 2026 12:00:00 +0000'")
endif()
set(day ${CMAKE_MATCH_1})
set(month_name ${CMAKE_MATCH_2})
set(year ${CMAKE_MATCH_3})
string(REGEX REPLACE "^0" "" day ${day}) # date -R writes 03, RFC 5322 allows 3 too
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${month_name} month)
if(month LESS 0)
  message(FATAL_ERROR "${changelog}: '${month_name}' is not a month")
endif()
math(EXPR month "${month} + 1")
foreach(part day month)
  if(${part} LESS 10)
    string(PREPEND ${part} 0)
  endif()
endforeach()
set(PLANETS_RELEASE_DATE ${year}-${month}-${day})
unset(changelog)
unset(months)
unset(month_name)
