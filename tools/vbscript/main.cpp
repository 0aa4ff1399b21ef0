// vbscript FILE [ARGUMENTS...]: runs a .vbs file like the console script host.
#include "ConsoleHost.h"

#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: vbscript FILE [ARGUMENTS...]\n";
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    if (!file) {
        std::cerr << "vbscript: cannot open " << argv[1] << '\n';
        return 2;
    }
    std::ostringstream bytes;
    bytes << file.rdbuf();
    const std::vector<std::string> arguments(argv + 2, argv + argc);
    return vbscript_tool::RunScript(vbscript_tool::DecodeScript(bytes.str()), argv[1], arguments, std::cout, std::cerr);
}
