#pragma once
#include <coroutine>
#include <memory>
#include <optional>

namespace quenvia {

// A one-shot result that one coroutine awaits: the engine finishes it when a load or seek ends, or
// when it goes away. The waiter is resumed from the event loop, never from inside the engine's own
// event handling or destructor, so it may call the engine again (or find it gone) safely.
template<typename T>
class PlaybackCompletion
{
public:
    bool isFinished() const { return m_result.has_value(); }
    // Only the first result counts.
    void finish(T result);

    struct Awaiter
    {
        std::shared_ptr<PlaybackCompletion> completion;
        bool await_ready() const noexcept { return completion->isFinished(); }
        void await_suspend(std::coroutine_handle<> handle) noexcept { completion->m_waiter = handle; }
        T await_resume() const { return *completion->m_result; }
    };

private:
    std::optional<T> m_result;
    std::coroutine_handle<> m_waiter;
};

// Posts the resumption of a waiting coroutine to the main event loop.
void resumeLater(std::coroutine_handle<> handle);

template<typename T>
void PlaybackCompletion<T>::finish(T result)
{
    if (m_result)
        return;
    m_result = std::move(result);
    if (m_waiter) {
        resumeLater(m_waiter);
        m_waiter = {};
    }
}

} // namespace quenvia
