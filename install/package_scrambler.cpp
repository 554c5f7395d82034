// Host tool of the build: scrambles the product's ZIP archive with the very
// routine the setup program descrambles it with.
//   package_scrambler INPUT.zip OUTPUT.bin
#include <cstdio>
#include <vector>

#include "install/descramble.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s INPUT OUTPUT\n", argv[0]);
        return 2;
    }
    std::FILE* in = std::fopen(argv[1], "rb");
    if (!in) {
        std::perror(argv[1]);
        return 1;
    }
    std::vector<unsigned char> bytes;
    unsigned char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, in)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    bool readFailed = std::ferror(in) != 0;
    std::fclose(in);
    // The resource size is a 32-bit count.
    if (readFailed || bytes.empty() || bytes.size() > 0xFFFFFFFFu) {
        std::fprintf(stderr, "%s: unreadable, empty or larger than 4 GiB\n", argv[1]);
        return 1;
    }
    DescramblePackage(bytes.data(), static_cast<uint32_t>(bytes.size()));
    std::FILE* out = std::fopen(argv[2], "wb");
    if (!out) {
        std::perror(argv[2]);
        return 1;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    ok = std::fclose(out) == 0 && ok;
    if (!ok) {
        std::fprintf(stderr, "%s: write failed\n", argv[2]);
        std::remove(argv[2]);
        return 1;
    }
    return 0;
}
