#pragma once
// The MD5 message digest (RFC 1321) with the interface of the RFC's reference
// code. The context is the caller's value; MD5Final wipes it.

#include <cstdint>

struct MD5_CTX {
    std::uint32_t state[4];    // A, B, C, D
    std::uint32_t count[2];    // number of bits hashed, modulo 2^64, low word first
    unsigned char buffer[64];  // bytes waiting for a full block
};

void MD5Init(MD5_CTX& context);
void MD5Update(MD5_CTX& context, const unsigned char* input, std::uint32_t inputLen);
void MD5Final(unsigned char digest[16], MD5_CTX& context);
