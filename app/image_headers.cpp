#include "app/image_headers.h"

static unsigned ReadLittle(const unsigned char* bytes, size_t count) {
    unsigned value = 0;
    for (size_t i = count; i-- > 0;) value = value << 8 | bytes[i];
    return value;
}

// Offsets into the headers, by the PE format.
const size_t DOS_NT_OFFSET = 0x3C;             // e_lfanew
const size_t FILE_HEADER_SIZE = 20;            // after the 4-byte signature
const size_t OPTIONAL_MAGIC_PE32 = 0x10B;      // ImageBase: 4 bytes at 28
const size_t OPTIONAL_MAGIC_PE32PLUS = 0x20B;  // ImageBase: 8 bytes at 24

bool SameImageHeaders(const unsigned char* file, const unsigned char* loaded, size_t size) {
    if (size < DOS_NT_OFFSET + 4 || file[0] != 'M' || file[1] != 'Z') return false;
    size_t nt = ReadLittle(file + DOS_NT_OFFSET, 4);
    size_t optional = nt + 4 + FILE_HEADER_SIZE;
    // The signature, the file header and the optional header up to and with
    // its image base.
    if (nt >= size || size - nt < 4 + FILE_HEADER_SIZE + 32) return false;
    if (file[nt] != 'P' || file[nt + 1] != 'E' || file[nt + 2] != 0 || file[nt + 3] != 0) return false;
    size_t magic = ReadLittle(file + optional, 2);
    size_t baseAt, baseSize;
    if (magic == OPTIONAL_MAGIC_PE32PLUS) {
        baseAt = optional + 24;
        baseSize = 8;
    } else if (magic == OPTIONAL_MAGIC_PE32) {
        baseAt = optional + 28;
        baseSize = 4;
    } else {
        return false;
    }
    for (size_t i = 0; i < size; ++i)
        if ((i < baseAt || i >= baseAt + baseSize) && file[i] != loaded[i]) return false;
    return true;
}
