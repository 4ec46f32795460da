// The particle-file reader on arbitrary bytes: it must answer or refuse, never crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Log.h"
#include "engine/particles/ParticleConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = (engine::Log::setEcho(false), true);
    (void)quiet;
    engine::ParticleConfig config;
    std::string error;
    if (engine::readParticleConfig(reinterpret_cast<const char*>(data), size, config, error)) {
        if (config.maxParticles < 1 || config.maxParticles > engine::kMaxParticlesLimit) __builtin_trap();
        if (!(config.emissionRate >= 0.f)) __builtin_trap();
    }
    return 0;
}
