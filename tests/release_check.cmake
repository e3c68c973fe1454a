# The version and date that cmake/release.cmake reads from a changelog's newest entry, for
# trailers as dpkg and people write them.
#   cmake -DSCRATCH=DIR -P release_check.cmake
set(cases
  "1.0.0|Wed, 23 Dec 2026 12:00:00 +0000|2026-12-23"
  "1.2.3|Thu, 03 Sep 2026 08:00:00 +0200|2026-09-03" # date -R: a day of two digits
  "10.0.1|Mon, 1 Feb 2027 00:00:00 +0000|2027-02-01"  # RFC 5322: a day of one
)
file(MAKE_DIRECTORY ${SCRATCH})
set(PLANETS_CHANGELOG ${SCRATCH}/changelog)
set(failed "")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 version)
  list(GET fields 1 trailer)
  list(GET fields 2 date)
  file(WRITE ${PLANETS_CHANGELOG}
       "planets (${version}) unstable; urgency=medium\n\n  * An entry.\n\n"
       " -- The planets authors <a@example.org>  ${trailer}\n\n"
       "planets (0.9.0) unstable; urgency=medium\n\n  * An older one.\n\n"
       " -- The planets authors <a@example.org>  Sun, 01 Jan 2026 00:00:00 +0000\n")
  include(${CMAKE_CURRENT_LIST_DIR}/../cmake/release.cmake)
  if(NOT PLANETS_VERSION STREQUAL version OR NOT PLANETS_RELEASE_DATE STREQUAL date)
    string(APPEND failed "\n  '${trailer}': ${PLANETS_VERSION} ${PLANETS_RELEASE_DATE}, not "
           "${version} ${date}")
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "release.cmake read these wrong:${failed}")
endif()
