#pragma once
#include <QObject>

#include <exception>
#include <utility>
#include <variant>

namespace quenvia {

namespace ViewModelStatus {
Q_NAMESPACE

// What a screen shows for its view model's state; QML switches on it.
enum Status {
    // Nothing loaded yet, or to load again: the screen starts a load when shown.
    Idle,
    // A load runs: the screen shows a progress indicator.
    Loading,
    // The last load succeeded: the screen shows the value.
    Loaded,
    // The last load failed: the screen shows the error view, whose retry sets Idle.
    Failed,
};
Q_ENUM_NS(Status)

} // namespace ViewModelStatus

// The load state a view model publishes as its one `state`: idle, loading,
// loaded with a value, or failed with the error. A plain value; the loaded
// value is copied with it and the error is shared. Main thread only, like the
// view models that hold it.
template <class T>
class ViewModelState
{
public:
    ViewModelState() = default;

    static ViewModelState idle() { return ViewModelState(); }
    static ViewModelState loading() { return ViewModelState(Loading{}); }
    static ViewModelState loaded(T value) { return ViewModelState(std::move(value)); }
    // Usually std::current_exception() inside a catch block.
    static ViewModelState failed(std::exception_ptr error) { return ViewModelState(Failed{std::move(error)}); }

    ViewModelStatus::Status status() const { return ViewModelStatus::Status(m_state.index()); }
    bool isIdle() const { return status() == ViewModelStatus::Idle; }
    bool isLoading() const { return status() == ViewModelStatus::Loading; }

    // The loaded value; nullptr unless loaded.
    const T *value() const { return std::get_if<T>(&m_state); }
    // The failure; null unless failed.
    std::exception_ptr error() const
    {
        const auto *failed = std::get_if<Failed>(&m_state);
        return failed ? failed->error : nullptr;
    }
    // The failure as an E when it is one (the object lives as long as the error); else nullptr.
    template <class E>
    const E *errorAs() const
    {
        const std::exception_ptr failure = error();
        if (!failure)
            return nullptr;
        try {
            std::rethrow_exception(failure);
        } catch (const E &e) {
            return &e;
        } catch (...) {
            return nullptr;
        }
    }

private:
    struct Idle {};
    struct Loading {};
    struct Failed
    {
        std::exception_ptr error;
    };
    // Alternatives in the order of ViewModelStatus::Status.
    using State = std::variant<Idle, Loading, T, Failed>;

    template <class A>
    explicit ViewModelState(A alternative) : m_state(std::in_place_type<A>, std::move(alternative))
    {
    }

    State m_state;
};

} // namespace quenvia
