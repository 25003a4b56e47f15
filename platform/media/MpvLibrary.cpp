/*
 * Stands in for libmpv at link time: it defines the mpv functions the program calls and loads the
 * real library only when one is needed. A call enters its forwarder, which looks up the real
 * function through resolve() and library() the first time and keeps the pointer in a static for
 * later calls. When the library or the function is missing, the forwarder returns its fallback
 * instead: a null pointer, an error code, a fixed text, or nothing for void functions. The load
 * happens at most once per process, and its result, good or bad, is shared by all callers.
 */
#include "platform/media/MpvLibrary.h"

#include <mpv/client.h>
#include <mpv/render.h>

#include <dlfcn.h>

#include <cstdio>
#include <thread>

namespace quenvia {

namespace {

// Callers that arrive while another thread is loading wait for it to finish. A failed load is
// remembered as null and not tried again, and the handle is never closed, so resolved pointers
// stay valid.
void *library()
{
    // Thread-safe once; the player's first use and preload() may race.
    static void *const handle = [] {
        // RTLD_NOW binds every function at load time, so an unresolved one fails here and not in
        // the middle of playback. RTLD_LOCAL keeps libmpv's symbols from serving libraries loaded
        // later.
        void *h = dlopen("libmpv.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!h)
            std::fprintf(stderr, "Could not load libmpv: %s\n", dlerror());
        return h;
    }();
    return handle;
}

// Declared without a body, so using it with anything but a plain function pointer fails to
// compile.
template <class Function>
struct ResultOf;
// Takes the return type out of a function pointer type. The forwarding macro uses it to copy each
// return type from the mpv headers: for mpv_create, a pointer to mpv_handle.
template <class R, class... Arguments>
struct ResultOf<R (*)(Arguments...)>
{
    using type = R;
};

// Null when the library did not load or has no such function; the forwarders test for that before
// calling.
template <class Function>
Function resolve(const char *name)
{
    void *h = library();
    // The null check matters: glibc takes a null handle as RTLD_DEFAULT and searches the whole
    // process, where it could find the forwarder of the same name instead of libmpv's function.
    return h ? reinterpret_cast<Function>(dlsym(h, name)) : nullptr;
}

} // namespace

void MpvLibrary::preload()
{
    // Detached, so the caller goes on at once. The result is dropped here because library() keeps
    // it; an mpv call made meanwhile waits for this load instead of starting a second one.
    std::thread([] { library(); }).detach();
}

bool MpvLibrary::load()
{
    // After a failed load this keeps returning false for the rest of the process.
    return library() != nullptr;
}

} // namespace quenvia

// The functions of libmpv that this program calls, each forwarding to the loaded library.
#define QUENVIA_MPV_FORWARD(name, fallback, params, args)                                                     \
    extern "C" quenvia::ResultOf<decltype(&::name)>::type name params                                          \
    {                                                                                                          \
        static const auto real = quenvia::resolve<decltype(&::name)>(#name);                                   \
        if (!real)                                                                                             \
            return fallback;                                                                                   \
        return real args;                                                                                      \
    }

// clang-format off
QUENVIA_MPV_FORWARD(mpv_create, nullptr, (void), ())
QUENVIA_MPV_FORWARD(mpv_error_string, "libmpv is missing", (int error), (error))
QUENVIA_MPV_FORWARD(mpv_initialize, MPV_ERROR_UNINITIALIZED, (mpv_handle *ctx), (ctx))
QUENVIA_MPV_FORWARD(mpv_terminate_destroy, , (mpv_handle *ctx), (ctx))
QUENVIA_MPV_FORWARD(mpv_free, , (void *data), (data))
QUENVIA_MPV_FORWARD(mpv_free_node_contents, , (mpv_node *node), (node))
QUENVIA_MPV_FORWARD(mpv_set_option, MPV_ERROR_UNINITIALIZED,
                    (mpv_handle *ctx, const char *name, mpv_format format, void *data), (ctx, name, format, data))
QUENVIA_MPV_FORWARD(mpv_set_option_string, MPV_ERROR_UNINITIALIZED,
                    (mpv_handle *ctx, const char *name, const char *data), (ctx, name, data))
QUENVIA_MPV_FORWARD(mpv_command, MPV_ERROR_UNINITIALIZED, (mpv_handle *ctx, const char **args), (ctx, args))
QUENVIA_MPV_FORWARD(mpv_command_ret, MPV_ERROR_UNINITIALIZED, (mpv_handle *ctx, const char **args, mpv_node *result),
                    (ctx, args, result))
QUENVIA_MPV_FORWARD(mpv_command_async, MPV_ERROR_UNINITIALIZED,
                    (mpv_handle *ctx, uint64_t reply_userdata, const char **args), (ctx, reply_userdata, args))
QUENVIA_MPV_FORWARD(mpv_set_property_string, MPV_ERROR_UNINITIALIZED,
                    (mpv_handle *ctx, const char *name, const char *data), (ctx, name, data))
QUENVIA_MPV_FORWARD(mpv_set_property_async, MPV_ERROR_UNINITIALIZED,
                    (mpv_handle *ctx, uint64_t reply_userdata, const char *name, mpv_format format, void *data),
                    (ctx, reply_userdata, name, format, data))
QUENVIA_MPV_FORWARD(mpv_get_property, MPV_ERROR_UNINITIALIZED,
                    (mpv_handle *ctx, const char *name, mpv_format format, void *data), (ctx, name, format, data))
QUENVIA_MPV_FORWARD(mpv_get_property_string, nullptr, (mpv_handle *ctx, const char *name), (ctx, name))
QUENVIA_MPV_FORWARD(mpv_observe_property, MPV_ERROR_UNINITIALIZED,
                    (mpv_handle *ctx, uint64_t reply_userdata, const char *name, mpv_format format),
                    (ctx, reply_userdata, name, format))
QUENVIA_MPV_FORWARD(mpv_request_log_messages, MPV_ERROR_UNINITIALIZED, (mpv_handle *ctx, const char *min_level),
                    (ctx, min_level))
QUENVIA_MPV_FORWARD(mpv_wait_event, nullptr, (mpv_handle *ctx, double timeout), (ctx, timeout))
QUENVIA_MPV_FORWARD(mpv_set_wakeup_callback, , (mpv_handle *ctx, void (*cb)(void *d), void *d), (ctx, cb, d))
QUENVIA_MPV_FORWARD(mpv_render_context_create, MPV_ERROR_UNINITIALIZED,
                    (mpv_render_context **res, mpv_handle *mpv, mpv_render_param *params), (res, mpv, params))
QUENVIA_MPV_FORWARD(mpv_render_context_set_update_callback, ,
                    (mpv_render_context *ctx, mpv_render_update_fn callback, void *callback_ctx),
                    (ctx, callback, callback_ctx))
QUENVIA_MPV_FORWARD(mpv_render_context_render, MPV_ERROR_UNINITIALIZED,
                    (mpv_render_context *ctx, mpv_render_param *params), (ctx, params))
QUENVIA_MPV_FORWARD(mpv_render_context_free, , (mpv_render_context *ctx), (ctx))
// clang-format on
