/*
 * Turns bytes into Base64 text and back, keeping no state between calls. Encoding packs three
 * bytes into a 24-bit number and cuts it into four six-bit indexes into the alphabet; decoding
 * runs that packing backwards, with sextet as the reverse lookup. Both take the full groups in a
 * loop and deal with a short last group afterwards.
 */
#include "libs/Base64.h"

namespace namespaceQZ {
namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Six-bit value of an alphabet character, or -1.
int sextet(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::string base64_encode(const unsigned char* bytes, unsigned int length) {
    std::string out;
    if (!bytes || length == 0) return out;
    // Rounds up to whole groups of four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((length + 2) / 3 * 4);
    unsigned int i = 0;
    for (; i + 3 <= length; i += 3) {
        unsigned int n = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    unsigned int left = length - i;
    if (left == 1) {
        unsigned int n = bytes[i] << 16;
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += "==";
    } else if (left == 2) {
        unsigned int n = (bytes[i] << 16) | (bytes[i + 1] << 8);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += '=';
    }
    return out;
}

std::string base64_decode(const std::string& encoded) {
    std::string out;
    unsigned int group = 0;  // bits of the current group, 6 per character
    int count = 0;           // characters in the current group
    for (unsigned char c : encoded) {
        int v = sextet(c);
        if (v < 0) break;  // "=" and every other character end the input
        group = (group << 6) | static_cast<unsigned int>(v);
        if (++count == 4) {
            out += static_cast<char>((group >> 16) & 0xFF);
            out += static_cast<char>((group >> 8) & 0xFF);
            out += static_cast<char>(group & 0xFF);
            group = 0;
            count = 0;
        }
    }
    // Two characters hold 12 bits, and the low 4 are filler to shift out: "TQ" is 19 and 16, so
    // group is 19 * 64 + 16 = 1232, and 1232 >> 4 = 77, the letter M. Three characters hold 18
    // bits with 2 of filler.
    if (count == 2) {
        out += static_cast<char>((group >> 4) & 0xFF);
    } else if (count == 3) {
        out += static_cast<char>((group >> 10) & 0xFF);
        out += static_cast<char>((group >> 2) & 0xFF);
    }
    return out;
}

}  // namespace namespaceQZ
