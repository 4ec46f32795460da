/*
 * Random draws, small conversions, dates, folder listing and one curve formula, all as stateless
 * calls except for the random ones. Those share the single engine behind generator(), so
 * setRandomSeed changes the sequence of each later draw, whichever function makes it. The
 * one-argument overloads pass on to the two-argument ones. getFiles filters directory entries
 * through the two file-local helpers.
 */
#include "libs/QZUtility.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <random>
#include <utility>

#include "engine/base/Log.h"

namespace namespaceQZ {
namespace {

// Built on the first call, which the initializer of s_seeded forces. The seed counts whole
// seconds, so two runs started within the same second draw the same sequence.
std::mt19937& generator() {
    static std::mt19937 gen(static_cast<std::mt19937::result_type>(std::time(nullptr)));
    return gen;
}

// Seeds the generator during start-up, whatever other start-up code draws first.
[[maybe_unused]] const bool s_seeded = (generator(), true);

bool endsWithIgnoringCase(const std::string& name, const std::string& suffix) {
    // Keeps the iterator arithmetic below inside the name. An empty suffix passes and matches any
    // name.
    if (name.size() < suffix.size()) return false;
    return std::equal(suffix.begin(), suffix.end(), name.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                      [](char a, char b) {
                          // std::tolower is undefined for negative values other than EOF, which a
                          // plain char can hold for bytes above 127.
                          return std::tolower(static_cast<unsigned char>(a)) ==
                                 std::tolower(static_cast<unsigned char>(b));
                      });
}

bool isRegularFile(const std::string& folder, const struct dirent* entry) {
    if (entry->d_type == DT_REG) return true;
    // Some file systems do not report the type, so only DT_UNKNOWN is worth an lstat. A symbolic
    // link does not count as regular, since lstat does not follow it.
    if (entry->d_type != DT_UNKNOWN) return false;
    std::string path = folder;
    if (path.empty() || path.back() != '/') path += '/';
    path += entry->d_name;
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

int QZUtility::getRandNum(int a, int b) {
    // The distribution requires a <= b.
    if (a > b) std::swap(a, b);
    return std::uniform_int_distribution<int>(a, b)(generator());
}

int QZUtility::getRandNum(int n) { return getRandNum(0, n); }

double QZUtility::getRandNum(double a, double b) {
    if (a > b) std::swap(a, b);
    // The half-open range would be empty here; the generator does not advance.
    if (a == b) return a;
    return std::uniform_real_distribution<double>(a, b)(generator());
}

double QZUtility::getRandNum(double x) { return getRandNum(0.0, x); }

double QZUtility::getNormalDistribution(double mean, double deviation) {
    // Negated so that a NaN deviation also returns the mean.
    if (!(deviation > 0.0)) return mean;
    return std::normal_distribution<double>(mean, deviation)(generator());
}

bool QZUtility::getBernoulliDistribution(double p) {
    p = std::clamp(p, 0.0, 1.0);
    return std::bernoulli_distribution(p)(generator());
}

bool QZUtility::isOddNumber(int n) { return (n & 1) != 0; }

bool QZUtility::parseBoolean(const std::string& s) {
    return !(s.empty() || s == "0" || s == "false" || s == "FALSE");
}

void QZUtility::setRandomSeed(unsigned int seed) { generator().seed(seed); }

long QZUtility::getCurrentTimeSeconds() { return static_cast<long>(std::time(nullptr)); }

std::string QZUtility::getYMD(long seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!::localtime_r(&t, &local)) return std::string();
    char buf[32];
    std::size_t n = std::strftime(buf, sizeof buf, "%m/%d/%Y", &local);
    return std::string(buf, n);
}

long QZUtility::getHoursByTimeInterval(long from, long to) { return (to - from) / 3600; }

void QZUtility::getFiles(const std::string& folder, const std::string& extension, std::vector<std::string>& names) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) {
        engine::log("Can't open %s", folder.c_str());
        return;
    }
    while (struct dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (isRegularFile(folder, entry) && endsWithIgnoringCase(name, extension)) names.push_back(name);
    }
    ::closedir(dir);
}

float QZUtility::getParabolaPoint(const engine::Vec2& vertex, float x) {
    float a = vertex.x;
    float b = vertex.y;
    if (a == 0.f) {
        engine::log("error vertex");
        return 0.f;
    }
    // The curve is y = b - b(x - a)^2 / a^2. With vertex (2, 4) and x = 1 it gives 4 - 1 = 3, and
    // x = 0 gives 0.
    return ((x - a) * (-b / (a * a))) * (x - a) + b;
}

}  // namespace namespaceQZ
