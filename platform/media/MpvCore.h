#pragma once
#include <atomic>

struct mpv_handle;

namespace quenvia {

// One libmpv core, shared by the engine (the GUI thread) and any video renderer (the render thread).
// Shared ownership gives the order libmpv asks for: a renderer frees its render context before it lets
// go of the core, and the core is destroyed when the last holder lets go, whichever goes first.
class MpvCore
{
public:
    explicit MpvCore(mpv_handle *handle) : m_handle(handle) {}
    ~MpvCore();
    MpvCore(const MpvCore &) = delete;
    MpvCore &operator=(const MpvCore &) = delete;

    mpv_handle *handle() const { return m_handle; }

    // Render contexts that exist on this core (a video output needs one before a file loads).
    void renderContextCreated() { ++m_renderContexts; }
    void renderContextFreed() { --m_renderContexts; }
    bool hasRenderContext() const { return m_renderContexts.load() > 0; }

private:
    mpv_handle *m_handle;
    std::atomic<int> m_renderContexts{0};
};

} // namespace quenvia
