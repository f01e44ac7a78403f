// The scrambling of update scripts, shared by the program that applies them and the tool that
// builds them: every byte after the two key bytes is stored as (plain - key) mod 256.
#pragma once

#include <cstdint>

namespace UpdateScrambler {

// The key is the sum of the two key bytes reduced by this constant.
constexpr int kModulus = 241;

constexpr int key(uint8_t first, uint8_t second) { return (int(first) + int(second)) % kModulus; }
constexpr char decode(char stored, int k) { return char(uint8_t(uint8_t(stored) + k)); }
constexpr char encode(char plain, int k) { return char(uint8_t(uint8_t(plain) - k)); }

}  // namespace UpdateScrambler
