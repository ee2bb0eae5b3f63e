# Turns a resource file into a C++ source that holds its bytes, so that the program
# carries the resource without reading it from disk. Run in script mode:
#   cmake -DINPUT=<file> -DOUTPUT=<source.cpp> -DSYMBOL=<name> -P EmbedResource.cmake
# The source defines `const uint8_t <SYMBOL>Data[]` and `const size_t <SYMBOL>Size`.
foreach(argument IN ITEMS INPUT OUTPUT SYMBOL)
  if(NOT DEFINED ${argument})
    message(FATAL_ERROR "EmbedResource.cmake needs -D${argument}=...")
  endif()
endforeach()

file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
# Sixteen bytes a line keep the generated file readable.
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# (CMake's regular expressions have no repeat counts.)
string(REPEAT "0x[0-9a-f][0-9a-f]," 16 line)
string(REGEX REPLACE "(${line})" "\\1\n    " bytes "${bytes}")

get_filename_component(name "${INPUT}" NAME)
set(text "// Generated from ${name} by cmake/EmbedResource.cmake; do not edit.\n")
string(APPEND text "#include <cstddef>\n#include <cstdint>\n\n")
# A zero keeps the array valid for an empty resource; the size does not count it.
string(APPEND text "extern const uint8_t ${SYMBOL}Data[] = {\n    ${bytes}0x00\n};\n")
string(APPEND text "extern const size_t ${SYMBOL}Size = ${size};\n")

file(WRITE "${OUTPUT}" "${text}")
