// Compiles the dictionary source into a C++ file holding the resource bytes as an array.
// Usage: zc_dictc SOURCE.txt OUTPUT.cpp SYMBOL
#include "app/DictSource.h"
#include "common/Errors.h"
#include "common/MultiLang.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: zc_dictc SOURCE.txt OUTPUT.cpp SYMBOL\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "zc_dictc: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::string resource;
    try {
        auto entries = zc::ParseDictSource(ss.str());
        resource = zc::BuildDictResource("ru", &entries, nullptr);
    } catch (const zc::EZeltaError& e) {
        std::cerr << argv[1] << ": " << e.what() << "\n";
        return 1;
    }
    const std::string symbol = argv[3];
    std::ostringstream out;
    out << "// Generated from the dictionary source; do not edit.\n"
        << "#include \"app/BuiltInDictionary.h\"\n#include \"common/MultiLang.h\"\n\nnamespace zc {\n\n"
        << "const unsigned char " << symbol << "[] = {";
    for (std::size_t i = 0; i < resource.size(); ++i) {
        if (i % 20 == 0) out << "\n   ";
        out << ' ' << static_cast<unsigned>(static_cast<unsigned char>(resource[i])) << ',';
    }
    out << "\n};\nconst std::size_t " << symbol << "_SIZE = sizeof " << symbol << ";\n\n"
        << "void LoadBuiltInDictionary() { Dict().LoadFromBytes({" << symbol << ", " << symbol
        << "_SIZE}); }\n\n} // namespace zc\n";
    std::string tmp = std::string(argv[2]) + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f << out.str();
        if (!f) {
            std::cerr << "zc_dictc: cannot write " << tmp << "\n";
            return 1;
        }
    }
    if (std::rename(tmp.c_str(), argv[2]) != 0) {
        std::cerr << "zc_dictc: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
