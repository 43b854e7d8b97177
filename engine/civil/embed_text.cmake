# Writes a C++ source that holds a text file as one string: cmake -DIN=file -DOUT=file.cpp
# -DNAME=identifier -P embed_text.cmake. Data stays a data file; the engine reads no file.
file(READ "${IN}" content)
string(FIND "${content}" ")zodrin_text\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${IN} holds the string's closing mark")
endif()
file(WRITE "${OUT}.tmp" "// Made from ${IN} by embed_text.cmake; do not edit.\n#include <string_view>\nnamespace zodrin::civil {\nextern const std::string_view ${NAME};\nconst std::string_view ${NAME} = R\"zodrin_text(${content})zodrin_text\";\n}  // namespace zodrin::civil\n")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
