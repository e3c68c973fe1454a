# Writes OUT, the installed page's maskable icon as SVG: the desktop icon SVG at four fifths of
# its size, in the middle of the window's black, so that a launcher's mask, which keeps a circle
# of 80 % of the icon at the least, cuts none of it.
#   cmake -DSVG=... -DOUT=... -P maskable_icon.cmake
cmake_minimum_required(VERSION 3.20)
file(READ ${SVG} icon)
string(REGEX REPLACE "^<\\?xml[^>]*>\n?" "" icon "${icon}")
file(WRITE ${OUT}
     "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"128\" height=\"128\" "
     "viewBox=\"0 0 128 128\">\n<rect width=\"128\" height=\"128\" fill=\"#000000\"/>\n"
     "<svg x=\"12.8\" y=\"12.8\" width=\"102.4\" height=\"102.4\" viewBox=\"0 0 128 128\">\n"
     "${icon}</svg>\n</svg>\n")
