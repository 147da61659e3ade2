#include "platform/core/Log.h"

#include <cstdio>

namespace plat {

namespace {
Log::Capture* g_capture = nullptr;
bool g_echo = true;
}  // namespace

void Log::line(std::string_view text) {
    if (g_echo) {
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fputc('\n', stderr);
    }
    for (Capture* c = g_capture; c; c = c->_outer) c->_lines.emplace_back(text);
}

void Log::setEcho(bool on) {
    g_echo = on;
}

Log::Capture::Capture() : _outer(g_capture) {
    g_capture = this;
}
Log::Capture::~Capture() {
    // Captures nest like scopes; unlink this one wherever it sits.
    Capture** p = &g_capture;
    while (*p && *p != this) p = &(*p)->_outer;
    if (*p) *p = _outer;
}

bool Log::Capture::contains(std::string_view fragment) const {
    return count(fragment) > 0;
}

std::size_t Log::Capture::count(std::string_view fragment) const {
    std::size_t n = 0;
    for (const auto& l : _lines)
        if (l.find(fragment) != std::string::npos) ++n;
    return n;
}

}  // namespace plat
