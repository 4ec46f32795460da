#pragma once

#include <string>

#include "engine/base/Geometry.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {
class Canvas;
}

namespace desktop {

class HostInput;

// The SDL2 window: shows the software canvas at the design size, scaled to fit (letterboxed);
// the left mouse button is one finger, Escape the back key, S a shake, focus loss and gain
// the background and the foreground.
class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Whether a display is named in the environment (X11 or Wayland).
    static bool hasDisplay();

    // A window for a canvas of width x height pixels, scaled to fit the screen. False with a
    // reason when SDL cannot make one.
    bool open(const std::string& title, int width, int height, std::string& error);
    bool isOpen() const { return m_window != nullptr; }
    void close();

    // Hands the pending events to the input, mouse positions mapped through the canvas to
    // design points; false once the window has been closed.
    bool pollEvents(HostInput& input, const engine::Canvas& canvas);
    // True once after S was pressed: the host then runs a shake over the next frames.
    bool takeShakeRequest();

    void present(const engine::Canvas& canvas);

    // Whether a GL renderer string (GL_RENDERER) names a rasteriser that runs on the processor.
    static bool isProcessorRasteriser(const std::string& glRenderer);

private:
    bool createWindow(const std::string& title, int width, int height, std::string& error);
    // GL_RENDERER of the renderer's current GL context; empty for other renderers.
    std::string glRendererName() const;

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    int m_width = 0;
    int m_height = 0;
    bool m_mouseDown = false;
    engine::Vec2 m_lastPoint;  // design points of the held finger
    bool m_shakeRequested = false;
    bool m_focusLost = false;
    bool m_sdlStarted = false;
};

}  // namespace desktop
