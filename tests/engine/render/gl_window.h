#pragma once
// A display and a GL 3.3 context for render tests. When DISPLAY is unset an
// Xvfb server is started for the test run (and stopped at exit); without
// Xvfb the tests skip.
#include <SDL.h>
#include <epoxy/gl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace render_test {

class Display {
public:
    static Display& get() {
        static Display d;
        return d;
    }
    bool available() const { return ok_; }
    const std::string& why() const { return why_; }
    ~Display() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

private:
    Display() {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        if (const char* d = std::getenv("DISPLAY"); d && *d) {
            ok_ = true;
            return;
        }
        std::string xvfb;
        for (const char* p : {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"})
            if (access(p, X_OK) == 0) xvfb = p;
        if (xvfb.empty()) {
            why_ = "no DISPLAY and Xvfb is not installed";
            return;
        }
        for (int n = 97; n < 140 && !ok_; ++n) {
            if (std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
            std::string display = ":" + std::to_string(n);
            pid_t pid = fork();
            if (pid == 0) {
                execl(xvfb.c_str(), "Xvfb", display.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
                      static_cast<char*>(nullptr));
                _exit(127);
            }
            if (pid < 0) break;
            // Parallel test processes race for display numbers: the server is
            // ours only when its lock file names our child.
            const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
            for (int i = 0; i < 100 && !ok_; ++i) {
                if (waitpid(pid, nullptr, WNOHANG) == pid) break;  // it died: display taken
                std::ifstream in(lock);
                long owner = 0;
                if (in >> owner && owner == long(pid) &&
                    std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n))) {
                    pid_ = pid;
                    ok_ = true;
                    setenv("DISPLAY", display.c_str(), 1);
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            if (!ok_ && waitpid(pid, nullptr, WNOHANG) == 0) {
                kill(pid, SIGTERM);
                waitpid(pid, nullptr, 0);
            }
        }
        if (!ok_) why_ = "Xvfb could not be started";
    }
    bool ok_ = false;
    std::string why_;
    pid_t pid_ = -1;
};

// A window with a current GL 3.3 core context (shown: the frame is read
// back from its back buffer, and an unmapped window may not own its pixels).
class GlWindow {
public:
    bool open(int w = 1280, int h = 720) {
        if (!Display::get().available()) return false;
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window_ = SDL_CreateWindow("render test", 0, 0, w, h, SDL_WINDOW_OPENGL);
        if (!window_) return false;
        context_ = SDL_GL_CreateContext(window_);
        return context_ != nullptr;
    }
    ~GlWindow() {
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        // No SDL_Quit: it unloads the GL driver, and the leak check could then
        // no longer tell the driver's own allocations from ours.
    }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

}  // namespace render_test
