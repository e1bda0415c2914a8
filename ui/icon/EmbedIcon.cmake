# Writes OUTPUT from TEMPLATE with @ICON_BYTES@ replaced by the bytes of
# ICON_FILE as hexadecimal literals, sixteen to a line, and @ICON_SIZE@ by
# their count.
file(READ ${ICON_FILE} hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR ICON_SIZE "${hex_length} / 2")

set(ICON_BYTES "")
set(line_start 0)
while(line_start LESS hex_length)
  string(SUBSTRING "${hex}" ${line_start} 32 line)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1, " line "${line}")
  string(STRIP "${line}" line)
  string(APPEND ICON_BYTES "    ${line}\n")
  math(EXPR line_start "${line_start} + 32")
endwhile()

# The template puts its own line break after the last line.
string(REGEX REPLACE "\n$" "" ICON_BYTES "${ICON_BYTES}")

configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
