# Writes the bytes of IN as a C++ source OUT defining `const char NAME[]` (NUL-terminated) and
# `const std::size_t NAME_SIZE`, in namespace velmo: data of the repository compiled into the
# program. Run as cmake -DIN=... -DOUT=... -DNAME=... -P Embed.cmake.
file(READ "${IN}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
file(WRITE "${OUT}" "// Made from ${IN} at build time; do not edit.\n#include <cstddef>\nnamespace velmo {\n"
  "extern const char ${NAME}[] = {${bytes}'\\0'};\n"
  "extern const std::size_t ${NAME}_SIZE = ${size};\n}\n")
