/*
 * Writes trace records to a file as JSON, one object per line. The file pointer and the current
 * time are shared under m_mutex, so records from several threads do not mix, and each gets the
 * time last given to setTime(). write() builds the line with format(), which passes its strings
 * through quote() to keep the output valid JSON and UTF-8.
 */
#include "desktop/Trace.h"

#include <cerrno>
#include <cstring>

namespace desktop {
namespace {

// Length of the valid UTF-8 sequence at s[i], or 0.
std::size_t utf8Length(const std::string& s, std::size_t i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    std::size_t n = 0;
    unsigned int minimum = 0, code = 0;
    // 80 to BF are continuation bytes and C0 and C1 could only start overlong forms, so none of
    // them is accepted as a first byte.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2, code = c & 0x1F, minimum = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3, code = c & 0x0F, minimum = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4, code = c & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the string is refused before its missing bytes are read.
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // Refuses overlong forms (E0 80 80 decodes to 0, below 0x800), surrogates and values above the
    // Unicode range.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return n;
}

}  // namespace

Trace::~Trace() { close(); }

bool Trace::open(const std::string& path, std::string& error) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Reopening closes the former file first. If the new one cannot be opened, m_file is null and
    // write() drops its records.
    if (m_file) std::fclose(m_file);
    m_file = std::fopen(path.c_str(), "w");
    if (!m_file) {
        error = "cannot write the trace \"" + path + "\": " + std::strerror(errno);
        return false;
    }
    return true;
}

void Trace::close() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_file) std::fclose(m_file);
    m_file = nullptr;
}

void Trace::setTime(double seconds) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_time = seconds;
}

double Trace::getTime() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_time;
}

void Trace::write(const std::string& kind, const Fields& fields) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_file) return;
    std::string line = format(m_time, kind, fields);
    line += '\n';
    // The line end is already part of the string, so the record goes out in one call, still under
    // the lock.
    std::fwrite(line.data(), 1, line.size(), m_file);
}

void Trace::flush() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_file) std::fflush(m_file);
}

std::string Trace::quote(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            std::size_t n = utf8Length(text, i);
            if (n == 0) {
                // Only one byte is replaced and the scan resumes at the next: E2 82 41 becomes two
                // replacement characters and then "A".
                out += "\xEF\xBF\xBD";
                ++i;
            } else {
                out.append(text, i, n);
                i += n;
            }
            continue;
        }
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
        ++i;
    }
    out += '"';
    return out;
}

// Uses no members, so write() can call it while holding the lock. Time 0.5, kind "scene" and a
// field name = Menu give {"t":0.5000,"kind":"scene","name":"Menu"}.
std::string Trace::format(double time, const std::string& kind, const Fields& fields) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%.4f", time);
    std::string line = "{\"t\":";
    line += stamp;
    line += ",\"kind\":";
    line += quote(kind);
    for (const auto& field : fields) {
        line += ',';
        line += quote(field.first);
        line += ':';
        line += quote(field.second);
    }
    line += '}';
    return line;
}

}  // namespace desktop
