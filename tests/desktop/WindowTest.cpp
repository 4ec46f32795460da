/*
 * Checks that isProcessorRasteriser() tells software renderers from graphics cards by the renderer
 * string alone.
 */
#include "desktop/Window.h"

#include <gtest/gtest.h>

namespace {

// GL_RENDERER strings as drivers give them: only rasterisers that run on the processor count.
TEST(Window, ProcessorRasterisersAreToldFromGraphicsCards) {
    struct Case {
        const char* glRenderer;
        bool onProcessor;
    };
    // "LLVM" and "Mesa" occur on both sides of the table, so neither word can decide the answer.
    // The software names also differ in letter case.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa DRI SWRAST", true},
        {"Google SwiftShader", true},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(desktop::Window::isProcessorRasteriser(c.glRenderer), c.onProcessor) << c.glRenderer;
}

}  // namespace
