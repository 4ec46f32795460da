#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Vector.h"

namespace namespaceQZ {

// Static helpers: one shared random generator (a Mersenne Twister seeded once with the
// calendar time at program start-up), file listing, dates, a parabola.
class QZUtility {
public:
    // Uniform over a..b, both ends included (the ends are swapped when a > b).
    static int getRandNum(int a, int b);
    // Uniform over 0..n, both ends included: n + 1 values.
    static int getRandNum(int n);
    // Uniform over [a, b) (the ends are swapped when a > b).
    static double getRandNum(double a, double b);
    static double getRandNum(double x);
    // A normal draw; a deviation that is not above 0 gives the mean.
    static double getNormalDistribution(double mean, double deviation);
    // True with probability p (clamped to 0..1).
    static bool getBernoulliDistribution(double p);
    // Seeds the shared generator again (tests and replays that must draw the same numbers).
    static void setRandomSeed(unsigned int seed);

    // For each position i in order, swaps it with a uniform j in 0..n-1. Only positions move:
    // the vector keeps the same references.
    template <class T>
    static void shuffleArray(engine::Vector<T>* v) {
        if (!v || v->size() < 2) return;
        const int n = static_cast<int>(v->size());
        for (int i = 0; i < n; ++i) {
            v->swap(static_cast<std::size_t>(i), static_cast<std::size_t>(getRandNum(0, n - 1)));
        }
    }

    // The lowest bit is set (so -3 is odd).
    static bool isOddNumber(int n);
    // False for "", "0", "false" and "FALSE"; true for any other text.
    static bool parseBoolean(const std::string& s);

    static long getCurrentTimeSeconds();
    // Local date of the time, "%m/%d/%Y".
    static std::string getYMD(long seconds);
    // (to - from) / 3600, truncated toward zero.
    static long getHoursByTimeInterval(long from, long to);

    // Appends the names (not paths) of the regular files of folder whose names end with the
    // extension, compared without regard to case, in the order the system lists them. A folder
    // that cannot be opened logs "Can't open <folder>" and appends nothing.
    static void getFiles(const std::string& folder, const std::string& extension, std::vector<std::string>& names);

    // Height at x of the parabola through the origin with its vertex at the given point. A vertex
    // with x = 0 logs "error vertex" and gives 0.
    static float getParabolaPoint(const engine::Vec2& vertex, float x);
};

}  // namespace namespaceQZ
