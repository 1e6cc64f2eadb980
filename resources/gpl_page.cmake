# Turns the plain text of the GNU General Public License into the licence page:
# cmake -DSOURCE=<text> -DTARGET=<html> -P gpl_page.cmake
file(READ "${SOURCE}" text)
string(REPLACE "&" "&amp;" text "${text}")
string(REPLACE "<" "&lt;" text "${text}")
string(REPLACE ">" "&gt;" text "${text}")
file(WRITE "${TARGET}"
  "<html><head><title>GNU General Public License, version 2</title></head><body>\n"
  "<h2>GNU General Public License, version 2</h2>\n<pre>\n${text}</pre>\n</body></html>\n")
