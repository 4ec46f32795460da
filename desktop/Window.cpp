/*
 * Shows canvas frames in an SDL window and turns mouse, keyboard and focus events into HostInput
 * calls. open() creates the window, the renderer and a texture of the canvas size, falling back to
 * SDL's software renderer when needed; close() releases them and is also used when a later step of
 * open() fails. Between the two, pollEvents() feeds the input and present() draws a canvas of the
 * size given to open(). The left mouse button acts as a single finger, tracked in m_mouseDown and
 * m_lastPoint.
 */
#include "desktop/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "desktop/ScriptPlayer.h"
#include "engine/base/Log.h"
#include "engine/render/Canvas.h"

namespace desktop {

Window::~Window() {
    close();
}

bool Window::isProcessorRasteriser(const std::string& glRenderer) {
    std::string name;
    // The cast matters because tolower() is undefined for negative char values.
    for (char c : glRenderer) name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* software : {"llvmpipe", "softpipe", "software rasterizer", "swrast", "swiftshader"})
        if (name.find(software) != std::string::npos) return true;
    return false;
}

bool Window::createWindow(const std::string& title, int width, int height, std::string& error) {
    m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_RESIZABLE);
    if (m_window) return true;
    // The message is fetched before close(), whose own SDL calls could replace it. The other
    // failure paths below keep the same order.
    error = std::string("SDL window: ") + SDL_GetError();
    close();
    return false;
}

std::string Window::glRendererName() const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(m_renderer, &info) != 0 || !info.name) return {};
    // The prefix accepts "opengl" as well as names like "opengles2". glGetString needs a current
    // context, so without one the name stays empty.
    if (std::string(info.name).compare(0, 6, "opengl") != 0 || !SDL_GL_GetCurrentContext()) return {};
    using GetString = const unsigned char* (*)(unsigned int);
    // Looked up at run time, so the program need not link to a GL library.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? std::string(reinterpret_cast<const char*>(name)) : std::string();
}

// A variable that is set but empty counts as no display.
bool Window::hasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

bool Window::open(const std::string& title, int width, int height, std::string& error) {
    // Opening again starts from nothing, so an earlier window and its resources are not leaked.
    close();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL video did not start: ") + SDL_GetError();
        return false;
    }
    // Set right after the start succeeds, so that close() balances it on each later failure.
    m_sdlStarted = true;
    // Scaled down to fit the screen's usable height, never up.
    float scale = 1.f;
    SDL_Rect usable;
    // A 1000 by 1900 canvas on a usable area of 1920 by 1000 gets the scale 0.5 from its height, a
    // window of about 500 by 950. If the bounds cannot be read, the scale stays 1.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0)
        scale = std::min({1.f, 0.95f * usable.h / height, 0.95f * usable.w / width});
    const int windowWidth = std::max(1, static_cast<int>(width * scale));
    const int windowHeight = std::max(1, static_cast<int>(height * scale));
    if (!createWindow(title, windowWidth, windowHeight, error)) return false;
    // A driver picked through the hint is respected: the check for processor rendering below is
    // then skipped.
    const char* chosenDriver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED);
    std::string glName = m_renderer ? glRendererName() : std::string();
    if (m_renderer && !(chosenDriver && *chosenDriver) && isProcessorRasteriser(glName)) {
        // A GL that rasterises on the processor (llvmpipe under Xvfb) spends several cores on one
        // scaled quad a frame; SDL's own blitter shows the same picture for a fraction of that.
        engine::log("host: the GL renderer \"%s\" draws on the processor", glName.c_str());
        // The renderer goes before the window it draws to.
        SDL_DestroyRenderer(m_renderer);
        m_renderer = nullptr;
        // The GL window is dropped too, so that the software frames go straight to X.
        SDL_DestroyWindow(m_window);
        m_window = nullptr;
        if (!createWindow(title, windowWidth, windowHeight, error)) return false;
    }
    // Reached without a renderer either because the accelerated one failed or because it was given
    // up above.
    if (!m_renderer) {
        // Has to be set before the software renderer asks for the window's surface, or SDL may put
        // that surface on an accelerated path again.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!m_renderer) {
        error = std::string("SDL renderer: ") + SDL_GetError();
        close();
        return false;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(m_renderer, &info) == 0 && info.name) engine::log("host: renderer %s", info.name);
    // SDL reads this hint when a texture is created, so it must come before SDL_CreateTexture.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Letterboxed scaling; mouse positions arrive in canvas pixels.
    SDL_RenderSetLogicalSize(m_renderer, width, height);
    // Canvas bytes are R, G, B, A in memory.
    m_texture =
        SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!m_texture) {
        error = std::string("SDL texture: ") + SDL_GetError();
        close();
        return false;
    }
    // The canvas replaces what is beneath it; its alpha must not mix the picture with the cleared
    // background.
    SDL_SetTextureBlendMode(m_texture, SDL_BLENDMODE_NONE);
    // Kept for present(), which refuses canvases of another size.
    m_width = width;
    m_height = height;
    return true;
}

// Destroying a renderer also frees its textures, so the texture must go first. The null pointers
// and cleared flag let a repeated call do nothing.
void Window::close() {
    if (m_texture) SDL_DestroyTexture(m_texture);
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_window) SDL_DestroyWindow(m_window);
    m_texture = nullptr;
    m_renderer = nullptr;
    m_window = nullptr;
    if (m_sdlStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    m_sdlStarted = false;
    m_mouseDown = false;
}

// Reading clears the request, so several presses between two calls count as one shake.
bool Window::takeShakeRequest() {
    bool requested = m_shakeRequested;
    m_shakeRequested = false;
    return requested;
}

bool Window::pollEvents(HostInput& input, const engine::Canvas& canvas) {
    if (!m_window) return false;
    // On a canvas 960 pixels high with scale 2, the mouse at (100, 200) becomes the point (50,
    // 380).
    auto toPoints = [&](int x, int y) {
        // Canvas rows count from the top; design points from the bottom.
        return engine::Vec2(static_cast<float>(x) / canvas.getScaleX(),
                            static_cast<float>(canvas.getHeight() - y) / canvas.getScaleY());
    };
    SDL_Event event;
    bool open = true;
    // Drains the whole queue; after a quit event the remaining events are still handled before
    // false is returned.
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT && !m_mouseDown) {
                    m_mouseDown = true;
                    m_lastPoint = toPoints(event.button.x, event.button.y);
                    input.touch(engine::TouchPhase::Began, m_lastPoint);
                }
                break;
            case SDL_MOUSEMOTION:
                // Moves without a held button are not touches and are ignored.
                if (m_mouseDown) {
                    m_lastPoint = toPoints(event.motion.x, event.motion.y);
                    input.touch(engine::TouchPhase::Moved, m_lastPoint);
                }
                break;
            case SDL_MOUSEBUTTONUP:
                // A release after the touch was cancelled by a focus loss finds m_mouseDown false
                // and sends nothing.
                if (event.button.button == SDL_BUTTON_LEFT && m_mouseDown) {
                    m_mouseDown = false;
                    input.touch(engine::TouchPhase::Ended, toPoints(event.button.x, event.button.y));
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Auto-repeat is dropped, so a held back key gives one press and one release.
                if (event.key.repeat) break;
                if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK)
                    input.backKey(event.type == SDL_KEYDOWN);
                else if (event.key.keysym.sym == SDLK_s && event.type == SDL_KEYDOWN)
                    m_shakeRequested = true;
                break;
            case SDL_WINDOWEVENT:
                // Events of the GL window given up at opening are not this window's.
                if (event.window.windowID != SDL_GetWindowID(m_window)) break;
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    // A finger held while the game leaves the screen is lifted.
                    if (m_mouseDown) {
                        m_mouseDown = false;
                        // A focus event carries no position, so the last known point is used. The
                        // touch ends before background() is called.
                        input.touch(engine::TouchPhase::Cancelled, m_lastPoint);
                    }
                    // m_focusLost pairs the calls: a second loss without a gain between sends no
                    // second background().
                    if (!m_focusLost) input.background();
                    m_focusLost = true;
                } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    // The first focus of a new window is no return from the background.
                    if (m_focusLost) input.foreground();
                    m_focusLost = false;
                }
                break;
            default:
                break;
        }
    }
    return open;
}

void Window::present(const engine::Canvas& canvas) {
    // The size check also protects the upload below, which reads m_height rows of m_width pixels
    // from the canvas.
    if (!m_renderer || canvas.getWidth() != m_width || canvas.getHeight() != m_height) return;
    // Rows are packed at four bytes a pixel, so a width of 640 gives a pitch of 2560.
    SDL_UpdateTexture(m_texture, nullptr, canvas.getData(), m_width * 4);
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    // The clear also paints the letterbox bars, which the copied canvas does not cover.
    SDL_RenderClear(m_renderer);
    SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
    SDL_RenderPresent(m_renderer);
}

}  // namespace desktop
