// Writes a C++ source holding the bytes of one file, so resources ship inside the executable.
// Usage: qm_embed_tool <symbol> <input> <output.cpp>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s symbol input output\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "embed: cannot read %s\n", argv[2]);
        return 1;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string tmp = std::string(argv[3]) + ".tmp";
    std::FILE* out = std::fopen(tmp.c_str(), "w");
    if (!out) {
        std::fprintf(stderr, "embed: cannot write %s\n", argv[3]);
        return 1;
    }
    std::fprintf(out,
                 "#include <cstddef>\nextern const unsigned char %s[];\nextern const std::size_t %s_size;\n",
                 argv[1], argv[1]);
    std::fprintf(out, "alignas(16) const unsigned char %s[] = {", argv[1]);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        std::fprintf(out, "%s%u,", (i % 24 == 0) ? "\n" : "", bytes[i]);
    std::fprintf(out, "0};\nconst std::size_t %s_size = %zu;\n", argv[1], bytes.size());
    std::fclose(out);
    return std::rename(tmp.c_str(), argv[3]) == 0 ? 0 : 1;
}
