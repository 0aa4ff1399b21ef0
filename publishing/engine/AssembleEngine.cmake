# cmake -DTEMPLATE=<page engine> -DPARTS=<folder> -DOUTPUT=<file> [-DCRLF=ON] -P AssembleEngine.cmake
# Writes the page engine with each "//#include NAME" line replaced by the text of PARTS/NAME (the
# parts that the web-page engine and the handheld engine share), in CR LF lines with CRLF.
file(READ "${TEMPLATE}" text)
string(REGEX MATCHALL "//#include [^\n]+\n" includes "${text}")
foreach(line IN LISTS includes)
    string(REGEX REPLACE "//#include ([^\n]+)\n" "\\1" name "${line}")
    file(READ "${PARTS}/${name}" part)
    string(REPLACE "${line}" "${part}" text "${text}")
endforeach()
if(CRLF)
    string(REPLACE "\n" "\r\n" text "${text}")
endif()
file(WRITE "${OUTPUT}" "${text}")
