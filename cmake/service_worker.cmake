# Writes the page's service worker, OUT, from its source, TEMPLATE: the files of the page's folder
# DIR that it keeps (FILES, separated by commas), and a version made of their contents, so that
# any change to the page is a new worker, which browsers then install in place of the old.
#   cmake -DDIR=... -DTEMPLATE=... -DOUT=... -DFILES=a,b -P service_worker.cmake
cmake_minimum_required(VERSION 3.20)
string(REPLACE "," ";" files "${FILES}")
set(contents "")
set(names "'./'")
foreach(file IN LISTS files)
  file(SHA256 ${DIR}/${file} hash)
  string(APPEND contents "${file} ${hash}\n")
  string(APPEND names ", '${file}'")
endforeach()
string(SHA256 version "${contents}")
string(SUBSTRING ${version} 0 16 version)
file(READ ${TEMPLATE} text)
string(REPLACE "@VERSION@" "${version}" text "${text}")
string(REPLACE "/* @FILES@ */" "${names}" text "${text}")
file(WRITE ${OUT} "${text}")
