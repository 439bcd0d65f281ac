// Build-time data compiler.
//   zc_datac table SOURCE.tsv OUT.dat    a typed table from its readable source
//   zc_datac pack OUT.dat FILE...         a resource pack of the files, each under its file name
#include "calc/TableSource.h"
#include "common/Errors.h"
#include "common/Files.h"
#include "data/ZeltaPack.h"

#include "app/BuiltInDictionary.h"

#include <iostream>

namespace {

// Reads a whole file into a string with 256 << 20 = 268,435,456 as the size argument, and turns a
// failed read into an EZeltaError naming the path.
std::string Read(const std::string& path) {
    auto data = zc::ReadWholeFile(path, std::size_t{256} << 20);
    if (!data) throw zc::EZeltaError("cannot read " + path);
    return *data;
}

std::string BaseName(const std::string& path) {
    // When the path has no '/', rfind gives npos and npos + 1 wraps to 0, so the whole path is
    // kept; "out/a.tsv" gives "a.tsv".
    return path.substr(path.rfind('/') + 1);
}

} // namespace

int main(int argc, char** argv) {
    const std::string usage = "usage: zc_datac table SOURCE.tsv OUT.dat | zc_datac pack OUT.dat FILE...\n";
    if (argc < 4) {
        std::cerr << usage;
        return 2;
    }
    zc::LoadBuiltInDictionary();
    const std::string cmd = argv[1];
    try {
        if (cmd == "table" && argc == 4) {
            try {
                // Rethrows a data error with the source path in front, e.g. "src.tsv: ...".
                zc::WriteFileAtomically(argv[3], zc::ParseTableSource(Read(argv[2])).SaveToBytes());
            } catch (const zc::EDataError& e) {
                throw zc::EDataError(std::string(argv[2]) + ": " + e.what());
            }
            return 0;
        }
        if (cmd == "pack") {
            std::vector<std::pair<std::string, std::string>> resources;
            // Files are stored under their base names in argument order, so two files with the
            // same name in different directories both go in under that one name.
            for (int i = 3; i < argc; ++i) resources.emplace_back(BaseName(argv[i]), Read(argv[i]));
            zc::WriteFileAtomically(argv[2], zc::BuildPack(resources));
            return 0;
        }
        std::cerr << usage;
        return 2;
    } catch (const zc::EZeltaError& e) {
        std::cerr << "zc_datac: " << e.what() << "\n";
        return 1;
    }
}
