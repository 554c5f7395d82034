#include "install/folder_proof.h"

#include "app/text.h"

static const uint32_t K[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

static uint32_t Rotate(uint32_t x, int n) {
    return (x >> n) | (x << (32 - n));
}

static void Compress(Sha256* hash, const unsigned char* block) {
    uint32_t w[64];
    for (int i = 0; i < 16; ++i)
        w[i] = (uint32_t(block[4 * i]) << 24) | (uint32_t(block[4 * i + 1]) << 16) | (uint32_t(block[4 * i + 2]) << 8) |
               uint32_t(block[4 * i + 3]);
    for (int i = 16; i < 64; ++i) {
        uint32_t s0 = Rotate(w[i - 15], 7) ^ Rotate(w[i - 15], 18) ^ (w[i - 15] >> 3);
        uint32_t s1 = Rotate(w[i - 2], 17) ^ Rotate(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t a = hash->state[0], b = hash->state[1], c = hash->state[2], d = hash->state[3];
    uint32_t e = hash->state[4], f = hash->state[5], g = hash->state[6], h = hash->state[7];
    for (int i = 0; i < 64; ++i) {
        uint32_t t1 = h + (Rotate(e, 6) ^ Rotate(e, 11) ^ Rotate(e, 25)) + ((e & f) ^ (~e & g)) + K[i] + w[i];
        uint32_t t2 = (Rotate(a, 2) ^ Rotate(a, 13) ^ Rotate(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    hash->state[0] += a;
    hash->state[1] += b;
    hash->state[2] += c;
    hash->state[3] += d;
    hash->state[4] += e;
    hash->state[5] += f;
    hash->state[6] += g;
    hash->state[7] += h;
}

void Sha256Begin(Sha256* hash) {
    static const uint32_t initial[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                        0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    for (int i = 0; i < 8; ++i) hash->state[i] = initial[i];
    hash->length = 0;
    hash->filled = 0;
}

void Sha256Add(Sha256* hash, const void* bytes, size_t count) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    hash->length += count;
    while (count) {
        size_t take = 64 - hash->filled;
        if (take > count) take = count;
        for (size_t i = 0; i < take; ++i) hash->block[hash->filled + i] = p[i];
        hash->filled += take;
        p += take;
        count -= take;
        if (hash->filled == 64) {
            Compress(hash, hash->block);
            hash->filled = 0;
        }
    }
}

void Sha256End(Sha256* hash, char (&hex)[65]) {
    uint64_t bits = hash->length * 8;
    const unsigned char one = 0x80, zero = 0;
    Sha256Add(hash, &one, 1);
    while (hash->filled != 56) Sha256Add(hash, &zero, 1);
    unsigned char tail[8];
    for (int i = 0; i < 8; ++i) tail[i] = static_cast<unsigned char>(bits >> (56 - 8 * i));
    Sha256Add(hash, tail, 8);
    static const char digits[] = "0123456789abcdef";
    for (int i = 0; i < 32; ++i) {
        unsigned byte = (hash->state[i / 4] >> (24 - 8 * (i % 4))) & 0xFF;
        hex[2 * i] = digits[byte >> 4];
        hex[2 * i + 1] = digits[byte & 15];
    }
    hex[64] = 0;
}

bool IsPackageFolder(const wchar_t* path, const RecordEntry* entries, size_t count) {
    for (size_t i = 0; i < count; ++i)
        if (entries[i].kind == RECORD_FOLDER && AsciiEqualNoCase(path, entries[i].path)) return true;
    return false;
}

const PackageFile* PackageFileFor(const FoundEntry& entry, const PackageFile* files, size_t count) {
    if (entry.kind != FOUND_ENTRY_FILE) return nullptr;
    for (size_t i = 0; i < count; ++i)
        if (AsciiEqualNoCase(entry.path, files[i].path)) return files[i].size == entry.size ? &files[i] : nullptr;
    return nullptr;
}

FolderOwnership JudgeFolderOwnership(const FolderFacts& facts) {
    if (!facts.exists) return OWNED_MISSING;
    if (!facts.folder) return OWNED_FOREIGN;
    if (facts.record) return facts.listed && facts.foreign == 0 ? OWNED_LEFTOVERS : OWNED_RECORDED;
    if (!facts.listed) return OWNED_FOREIGN;
    if (facts.entries == 0) return OWNED_EMPTY;
    return facts.foreign == 0 ? OWNED_LEFTOVERS : OWNED_FOREIGN;
}

bool MayInstallInto(FolderOwnership ownership) {
    return ownership != OWNED_FOREIGN;
}

bool FolderBecomesOurs(FolderOwnership ownership) {
    return ownership == OWNED_MISSING || ownership == OWNED_EMPTY || ownership == OWNED_LEFTOVERS;
}
