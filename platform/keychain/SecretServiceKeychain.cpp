/*
 * Keeps keychain items in the Secret Service through libsecret, with a memory copy that takes over
 * when the service fails. A public call, holding the keychain's mutex, submits a shared
 * SecretRequest to a SecretServiceWorker thread and waits for it up to the call timeout. On that
 * thread SecretSession connects when first needed, checks that the collection is unlocked and runs
 * the operation. A call that is not answered drops the worker, and later writes are noted as
 * pending. Another write, or SecretServiceWatch seeing the service's name appear, tries a new
 * worker and carries the pending writes over before adopting it.
 */
#include "platform/keychain/SecretServiceKeychain.h"

#include <QDebug>

#include <libsecret/secret.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <thread>

namespace quenvia {

enum class SecretOperation : int { read, save, remove };

namespace {

// Schema name shared by every item; "service" and "account" address one item.
constexpr const char *schemaName = "org.quenvia.Keychain";
constexpr const char *collectionInterface = "org.freedesktop.Secret.Collection";
constexpr const char *secretServiceName = "org.freedesktop.secrets";
// The longest that stop() holds up its caller while the worker thread winds down.
constexpr auto stopWait = std::chrono::milliseconds(500);

// Owns the GError a GLib call may hand out and frees it on scope exit. GLib wants the error
// pointer to be null on entry, so a slot that has caught one failure must not be passed on to
// another call.
struct ErrorSlot
{
    GError *error = nullptr;
    ErrorSlot() = default;
    ErrorSlot(const ErrorSlot &) = delete;
    ErrorSlot &operator=(const ErrorSlot &) = delete;
    ~ErrorSlot()
    {
        if (error)
            g_error_free(error);
    }
    GError **out() { return &error; }
};

struct ObjectUnref
{
    void operator()(gpointer object) const
    {
        // g_object_unref does not accept null, and the session's destructor passes null for each
        // connection step that was never reached.
        if (object)
            g_object_unref(object);
    }
};
using ResultPtr = std::unique_ptr<GAsyncResult, ObjectUnref>;

std::string failure(const char *what, const GError *error)
{
    std::string text(what);
    if (error && error->message) {
        text += ": ";
        text += error->message;
    }
    return text;
}

// Looks where GLib itself looks before it would launch a bus: the address variable, then the "bus"
// socket in the runtime directory. An empty variable counts as unset. A true result means that
// there is an address to try, not that anyone answers there.
bool hasSessionBusAddress()
{
    const gchar *address = g_getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address)
        return true;
    const gchar *runtime = g_getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime)
        return false;
    gchar *socket = g_build_filename(runtime, "bus", nullptr);
    const bool exists = g_file_test(socket, G_FILE_TEST_EXISTS);
    g_free(socket);
    return exists;
}

} // namespace

// The result of one request. When `available` is true the service carried the operation out, and
// an empty `value` after a read means that there is no such item. When it is false, `failure`
// holds the reason and `absent` tells a missing service from one that merely failed.
struct SecretOutcome
{
    bool available = false;
    std::optional<QByteArray> value;
    std::string failure;
    // No service could be reached at all (no bus, no Secret Service, no default
    // collection): there is no keyring that could hold an item.
    bool absent = false;

    static SecretOutcome unavailable(std::string why) { return {false, std::nullopt, std::move(why)}; }
    static SecretOutcome noService(std::string why) { return {false, std::nullopt, std::move(why), true}; }
    static SecretOutcome done(std::optional<QByteArray> value = std::nullopt) { return {true, std::move(value), {}}; }
};

// One operation, shared by the waiting caller and the worker thread through a shared_ptr, so
// either side may let go first after a timeout. The inputs are const and need no lock; `done` and
// `outcome` are guarded by `mutex`. The cancellable is how a caller that has stopped waiting
// reaches a call still under way.
struct SecretRequest
{
    SecretRequest(SecretOperation operation, std::string service, std::string account, QByteArray data)
        : operation(operation), service(std::move(service)), account(std::move(account)), data(std::move(data))
    {
    }
    SecretRequest(const SecretRequest &) = delete;
    SecretRequest &operator=(const SecretRequest &) = delete;
    ~SecretRequest() { g_object_unref(cancellable); }

    void complete(SecretOutcome result)
    {
        {
            // The outcome and the flag change under one lock, so a waiter that sees `done` also
            // sees the finished outcome.
            std::lock_guard lock(mutex);
            outcome = std::move(result);
            done = true;
        }
        finished.notify_all();
    }

    const SecretOperation operation;
    const std::string service;
    const std::string account;
    const QByteArray data;
    GCancellable *const cancellable = g_cancellable_new();

    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    SecretOutcome outcome;
};

// The connection to the service; lives on the worker thread and is used only there.
class SecretSession
{
public:
    explicit SecretSession(GMainContext *context)
        : m_context(context),
          m_schema(secret_schema_new(schemaName, SECRET_SCHEMA_NONE, "service", SECRET_SCHEMA_ATTRIBUTE_STRING,
                                     "account", SECRET_SCHEMA_ATTRIBUTE_STRING, nullptr))
    {
    }
    SecretSession(const SecretSession &) = delete;
    SecretSession &operator=(const SecretSession &) = delete;
    ~SecretSession()
    {
        // Released in the reverse order of connecting. The context is borrowed from the worker and
        // is not released here.
        ObjectUnref unref;
        unref(m_collection);
        unref(m_service);
        unref(m_bus);
        secret_schema_unref(m_schema);
    }

    SecretOutcome perform(const SecretRequest &request)
    {
        if (auto failed = connect(request.cancellable))
            return *failed;
        // Never touch a locked collection: libsecret would ask the user to unlock it.
        if (auto why = checkUnlocked(request.cancellable); !why.empty())
            return SecretOutcome::unavailable(why);
        // The table has no free functions and borrows the request's strings without copying them,
        // so the request must live until the table is released below.
        GHashTable *attributes = g_hash_table_new(g_str_hash, g_str_equal);
        g_hash_table_insert(attributes, const_cast<char *>("service"), const_cast<char *>(request.service.c_str()));
        g_hash_table_insert(attributes, const_cast<char *>("account"), const_cast<char *>(request.account.c_str()));
        SecretOutcome outcome;
        switch (request.operation) {
        case SecretOperation::read:
            outcome = read(attributes, request.cancellable);
            break;
        case SecretOperation::save:
            outcome = save(attributes, request);
            break;
        case SecretOperation::remove:
            outcome = remove(attributes, request.cancellable);
            break;
        }
        g_hash_table_unref(attributes);
        return outcome;
    }

private:
    // Starts an asynchronous call and runs this thread's context until it completes.
    // Completion is guaranteed for every call here once its cancellable fires.
    template <class Start>
    ResultPtr await(Start &&start)
    {
        // The callback writes to this stack variable, so the function must not return before it
        // has run. This is why the loop has no other way out and relies on the cancellable to end
        // a call that gets no answer.
        GAsyncResult *result = nullptr;
        start(+[](GObject *, GAsyncResult *res, gpointer slot) {
            *static_cast<GAsyncResult **>(slot) = G_ASYNC_RESULT(g_object_ref(res));
        }, static_cast<gpointer>(&result));
        while (!result)
            g_main_context_iteration(m_context, TRUE);
        return ResultPtr(result);
    }

    // Nothing when connected. A failure says whether there is no keyring at all
    // (no bus, no Secret Service, no default collection) or only none that answers.
    std::optional<SecretOutcome> connect(GCancellable *cancellable)
    {
        // One slot serves all three steps, which works because each failing step returns at once
        // and leaves the slot empty for the next. Steps that succeeded are kept in members, so a
        // later request goes straight through, and one after a partial failure resumes at the step
        // that failed.
        ErrorSlot error;
        if (!m_bus) {
            // Without an address GLib would autolaunch a bus of its own (under X11),
            // which outlives the app and never holds a keyring.
            if (!hasSessionBusAddress())
                return SecretOutcome::noService("no session bus address");
            auto result = await([&](GAsyncReadyCallback ready, gpointer slot) {
                g_bus_get(G_BUS_TYPE_SESSION, cancellable, ready, slot);
            });
            m_bus = g_bus_get_finish(result.get(), error.out());
            if (!m_bus) {
                // Nobody at the address: no bus. Anything else (cancelled, a bus that
                // broke off) may hide a keyring.
                const bool nobody = error.error && (g_error_matches(error.error, G_IO_ERROR, G_IO_ERROR_NOT_FOUND)
                                                    || g_error_matches(error.error, G_IO_ERROR,
                                                                       G_IO_ERROR_CONNECTION_REFUSED));
                const std::string why = failure("no session bus", error.error);
                return nobody ? SecretOutcome::noService(why) : SecretOutcome::unavailable(why);
            }
            // The shared session bus ends the process when it closes; a keyring
            // that goes away must not take the app with it.
            g_dbus_connection_set_exit_on_close(m_bus, FALSE);
        }
        if (!m_service) {
            auto result = await([&](GAsyncReadyCallback ready, gpointer slot) {
                // Opens a service proxy of this session's own instead of libsecret's shared one.
                // The flag also sets up the session over which secrets are transferred.
                secret_service_open(SECRET_TYPE_SERVICE, nullptr, SECRET_SERVICE_OPEN_SESSION, cancellable, ready,
                                    slot);
            });
            m_service = secret_service_open_finish(result.get(), error.out());
            if (!m_service) {
                // Only this error proves that nobody provides the service. A timeout or a
                // cancelled call leaves open whether a keyring exists, and so must not be reported
                // as absent.
                const bool none = error.error && g_error_matches(error.error, G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN);
                const std::string why = failure("no Secret Service", error.error);
                return none ? SecretOutcome::noService(why) : SecretOutcome::unavailable(why);
            }
        }
        if (!m_collection) {
            auto result = await([&](GAsyncReadyCallback ready, gpointer slot) {
                secret_collection_for_alias(m_service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE,
                                            cancellable, ready, slot);
            });
            m_collection = secret_collection_for_alias_finish(result.get(), error.out());
            if (!m_collection) {
                // Without an error the service simply has no default collection to hold items.
                const std::string why = failure("no default collection", error.error);
                return error.error ? SecretOutcome::unavailable(why) : SecretOutcome::noService(why);
            }
        }
        return std::nullopt;
    }

    // Asks the service itself: the cached property may be stale.
    std::string checkUnlocked(GCancellable *cancellable)
    {
        ErrorSlot error;
        auto result = await([&](GAsyncReadyCallback ready, gpointer slot) {
            // A timeout of -1 means the proxy's default; the cancellable ends the call sooner when
            // the caller gives up.
            g_dbus_proxy_call(G_DBUS_PROXY(m_collection), "org.freedesktop.DBus.Properties.Get",
                              g_variant_new("(ss)", collectionInterface, "Locked"), G_DBUS_CALL_FLAGS_NONE, -1,
                              cancellable, ready, slot);
        });
        GVariant *reply = g_dbus_proxy_call_finish(G_DBUS_PROXY(m_collection), result.get(), error.out());
        if (!reply)
            return failure("the default collection did not answer", error.error);
        GVariant *value = nullptr;
        g_variant_get(reply, "(v)", &value);
        // A reply of an unexpected type counts as locked, so a doubtful state never leads to an
        // unlock prompt.
        const bool locked = !g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) || g_variant_get_boolean(value);
        g_variant_unref(value);
        g_variant_unref(reply);
        return locked ? std::string("the default collection is locked") : std::string();
    }

    // Null is also the valid result for no match, so callers must look at the error to tell an
    // empty search from a failed one. The caller owns the list and the references in it.
    GList *search(GHashTable *attributes, SecretSearchFlags flags, GCancellable *cancellable, GError **error)
    {
        auto result = await([&](GAsyncReadyCallback ready, gpointer slot) {
            secret_collection_search(m_collection, m_schema, attributes, flags, cancellable, ready, slot);
        });
        return secret_collection_search_finish(m_collection, result.get(), error);
    }

    SecretOutcome read(GHashTable *attributes, GCancellable *cancellable)
    {
        ErrorSlot error;
        // Without SECRET_SEARCH_ALL the search yields at most one item, which is enough because
        // saving replaces an item with the same attributes.
        GList *items = search(attributes, SECRET_SEARCH_LOAD_SECRETS, cancellable, error.out());
        if (error.error)
            return SecretOutcome::unavailable(failure("search failed", error.error));
        SecretOutcome outcome = SecretOutcome::done();
        if (items) {
            auto *item = SECRET_ITEM(items->data);
            SecretValue *secret = secret_item_get_locked(item) ? nullptr : secret_item_get_secret(item);
            if (secret) {
                gsize length = 0;
                const gchar *bytes = secret_value_get(secret, &length);
                // The length is passed on because the bytes may contain NULs. QByteArray makes its
                // own copy, so the secret can be released right after.
                outcome.value = QByteArray(bytes, qsizetype(length));
                secret_value_unref(secret);
            } else {
                // The item exists, so this must not look like a missing one: an available outcome
                // without a value would make the keychain drop its memory copy too.
                outcome = SecretOutcome::unavailable("the item's secret could not be loaded");
            }
        }
        g_list_free_full(items, g_object_unref);
        return outcome;
    }

    SecretOutcome save(GHashTable *attributes, const SecretRequest &request)
    {
        ErrorSlot error;
        SecretValue *value = secret_value_new(request.data.constData(), request.data.size(), "application/octet-stream");
        // The text a keyring manager shows for the item, for example "alice (mail)" for account
        // "alice" of service "mail". Lookups go by the attributes, not by this label.
        const std::string label = request.account + " (" + request.service + ")";
        auto result = await([&](GAsyncReadyCallback ready, gpointer slot) {
            // SECRET_ITEM_CREATE_REPLACE overwrites the item with the same attributes; without it
            // a second save would add a duplicate.
            secret_item_create(m_collection, m_schema, attributes, label.c_str(), value, SECRET_ITEM_CREATE_REPLACE,
                               request.cancellable, ready, slot);
        });
        secret_value_unref(value);
        SecretItem *item = secret_item_create_finish(result.get(), error.out());
        if (!item)
            return SecretOutcome::unavailable(failure("storing failed", error.error));
        g_object_unref(item);
        return SecretOutcome::done();
    }

    SecretOutcome remove(GHashTable *attributes, GCancellable *cancellable)
    {
        ErrorSlot error;
        // Asks for every match, so that duplicates go as well. No secrets are loaded, since
        // deleting does not need them.
        GList *items = search(attributes, SECRET_SEARCH_ALL, cancellable, error.out());
        if (error.error)
            return SecretOutcome::unavailable(failure("search failed", error.error));
        SecretOutcome outcome = SecretOutcome::done();
        // Stops at the first item that cannot be deleted. An empty list leaves the outcome as
        // done, so removing a missing item succeeds.
        for (GList *node = items; node && outcome.available; node = node->next) {
            auto *item = SECRET_ITEM(node->data);
            auto result = await([&](GAsyncReadyCallback ready, gpointer slot) {
                secret_item_delete(item, cancellable, ready, slot);
            });
            ErrorSlot deleteError;
            if (!secret_item_delete_finish(item, result.get(), deleteError.out()))
                outcome = SecretOutcome::unavailable(failure("deleting failed", deleteError.error));
        }
        g_list_free_full(items, g_object_unref);
        return outcome;
    }

    GMainContext *const m_context;
    SecretSchema *const m_schema;
    GDBusConnection *m_bus = nullptr;
    SecretService *m_service = nullptr;
    SecretCollection *m_collection = nullptr;
};

// A detached thread that iterates a private GLib main context. The thread keeps the
// worker alive, so a thread stuck in a call that never answers outlives its owner safely.
class SecretServiceWorker
{
public:
    static std::shared_ptr<SecretServiceWorker> start()
    {
        auto worker = std::make_shared<SecretServiceWorker>();
        // The lambda's copy of the pointer is the reference that keeps the worker and its context
        // alive until run() returns.
        std::thread([worker] { worker->run(); }).detach();
        return worker;
    }

    SecretServiceWorker() : m_context(g_main_context_new()) {}
    SecretServiceWorker(const SecretServiceWorker &) = delete;
    SecretServiceWorker &operator=(const SecretServiceWorker &) = delete;
    ~SecretServiceWorker() { g_main_context_unref(m_context); }

    void submit(std::shared_ptr<SecretRequest> request)
    {
        auto *job = new Job{this, std::move(request)};
        // The calling thread does not own the context, so GLib queues the job for the worker
        // thread. The last argument frees the job once it is dispatched, or when the context is
        // destroyed with the job still queued.
        g_main_context_invoke_full(m_context, G_PRIORITY_DEFAULT, &SecretServiceWorker::dispatch, job,
                                   [](gpointer data) { delete static_cast<Job *>(data); });
    }

    void requestStop()
    {
        // The flag must be set before the wakeup: the loop sleeps inside a blocking iteration and
        // checks the flag only after that returns.
        m_stopping = true;
        g_main_context_wakeup(m_context);
    }

    // Asks the thread to end and waits a little for it; a stuck thread is left behind.
    void stop()
    {
        requestStop();
        std::unique_lock lock(m_mutex);
        m_stoppedChanged.wait_for(lock, stopWait, [this] { return m_stopped; });
    }

private:
    // What dispatch() needs for one request. The plain worker pointer is enough, because jobs run
    // on the worker's thread, which holds a reference of its own.
    struct Job
    {
        SecretServiceWorker *worker;
        std::shared_ptr<SecretRequest> request;
    };

    static gboolean dispatch(gpointer data)
    {
        auto *job = static_cast<Job *>(data);
        SecretRequest &request = *job->request;
        // A request whose caller gave up while it was queued is not carried out. It is still
        // completed, as is one that finds no session, so that no waiter is left without an answer.
        if (g_cancellable_is_cancelled(request.cancellable) || !job->worker->m_session)
            request.complete(SecretOutcome::unavailable("cancelled"));
        else
            request.complete(job->worker->m_session->perform(request));
        return G_SOURCE_REMOVE;
    }

    void run()
    {
        // GLib delivers the results of asynchronous calls to the thread's default context at the
        // time of the call. Without this they would go to the global context and the session's
        // await() would never see them.
        g_main_context_push_thread_default(m_context);
        {
            SecretSession session(m_context);
            m_session = &session;
            while (!m_stopping)
                g_main_context_iteration(m_context, TRUE);
            m_session = nullptr;
        }
        g_main_context_pop_thread_default(m_context);
        {
            // Setting the flag under the lock keeps the notification from falling between the
            // check and the sleep in stop().
            std::lock_guard lock(m_mutex);
            m_stopped = true;
        }
        m_stoppedChanged.notify_all();
    }

    GMainContext *const m_context;
    std::atomic<bool> m_stopping{false};
    SecretSession *m_session = nullptr; // worker thread only
    std::mutex m_mutex;
    std::condition_variable m_stoppedChanged;
    bool m_stopped = false;
};

// Watches the Secret Service's name on the session bus from a thread of its own, over a private
// connection, and calls `appeared` there each time the name gains an owner. Ends its thread when
// destroyed (after a call under way has returned).
class SecretServiceWatch
{
public:
    explicit SecretServiceWatch(std::function<void()> appeared) : m_appeared(std::move(appeared))
    {
        // The thread starts in the constructor body, when all the members it uses are initialised.
        m_thread = std::thread([this] { run(); });
    }
    SecretServiceWatch(const SecretServiceWatch &) = delete;
    SecretServiceWatch &operator=(const SecretServiceWatch &) = delete;
    ~SecretServiceWatch()
    {
        // The order matters: the flag tells the loop to end, the cancel breaks off a pending
        // connection, the wakeup gets the loop out of its sleep, and only after the join may the
        // objects the thread uses be released.
        m_stopping = true;
        g_cancellable_cancel(m_cancellable);
        g_main_context_wakeup(m_context);
        m_thread.join();
        g_object_unref(m_cancellable);
        g_main_context_unref(m_context);
    }

private:
    void run()
    {
        g_main_context_push_thread_default(m_context);
        // Connecting is asynchronous and cancelled on destruction: a bus that never answers must not
        // hold this thread.
        if (gchar *address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, m_cancellable, nullptr)) {
            // Both flags are needed to talk to a bus daemon over a private connection: one
            // authenticates as a client, the other says Hello and obtains a unique name.
            g_dbus_connection_new_for_address(
                address,
                GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT
                                     | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                nullptr, m_cancellable,
                +[](GObject *, GAsyncResult *result, gpointer self) {
                    static_cast<SecretServiceWatch *>(self)->connected(result);
                },
                this);
            g_free(address);
        }
        // Without an address or a connection the loop just sleeps here until the destructor wakes
        // it.
        while (!m_stopping)
            g_main_context_iteration(m_context, TRUE);
        if (m_watch)
            g_bus_unwatch_name(m_watch);
        if (m_bus)
            g_object_unref(m_bus);
        g_main_context_pop_thread_default(m_context);
    }

    void connected(GAsyncResult *result)
    {
        m_bus = g_dbus_connection_new_for_address_finish(result, nullptr);
        // The connection may arrive after stopping has begun; then no watch is set up, and run()
        // still releases the bus.
        if (!m_bus || m_stopping)
            return;
        // GLib also reports an owner that is already there when the watch begins, so a service
        // that returned in the meantime is noticed at once. The flags do not ask the bus to start
        // the service.
        m_watch = g_bus_watch_name_on_connection(
            m_bus, secretServiceName, G_BUS_NAME_WATCHER_FLAGS_NONE,
            +[](GDBusConnection *, const gchar *, const gchar *, gpointer self) {
                static_cast<SecretServiceWatch *>(self)->m_appeared();
            },
            nullptr, this, nullptr);
    }

    const std::function<void()> m_appeared;
    GMainContext *const m_context = g_main_context_new();
    GCancellable *const m_cancellable = g_cancellable_new();
    std::atomic<bool> m_stopping{false};
    GDBusConnection *m_bus = nullptr; // the watch thread only
    guint m_watch = 0;
    std::thread m_thread;
};

// Nothing is contacted here; the worker starts with the first call that needs the service.
SecretServiceKeychain::SecretServiceKeychain(std::chrono::milliseconds callTimeout) : m_callTimeout(callTimeout) {}

SecretServiceKeychain::~SecretServiceKeychain()
{
    // First the watch: its call may make a new worker.
    m_watch.reset();
    if (m_worker)
        m_worker->stop();
}

void SecretServiceKeychain::save(const QString &service, const QString &account, const QByteArray &data)
{
    std::lock_guard lock(m_mutex);
    // Memory comes first, so the value can be read back in this run even if the service fails
    // below.
    m_memory.save(service, account, data);
    write(service, account, data);
}

std::optional<QByteArray> SecretServiceKeychain::read(const QString &service, const QString &account)
{
    std::lock_guard lock(m_mutex);
    if (!m_unavailable) {
        std::optional<QByteArray> value;
        if (runOnService(SecretOperation::read, service, account, {}, &value) == Reach::answered) {
            // The memory copy follows the service's answer in both directions. Dropping it for a
            // missing item keeps an old value from coming back if the service fails later.
            if (value)
                m_memory.save(service, account, *value);
            else
                m_memory.remove(service, account);
            return value;
        }
    }
    // Reached when the service was given up on earlier and also when it failed just now, so the
    // failing read itself still returns the memory copy.
    return m_memory.read(service, account);
}

void SecretServiceKeychain::remove(const QString &service, const QString &account)
{
    std::lock_guard lock(m_mutex);
    m_memory.remove(service, account);
    // An empty optional stands for a removal, here and in m_notStored.
    write(service, account, std::nullopt);
}

bool SecretServiceKeychain::removeForGood(const QString &service, const QString &account)
{
    std::lock_guard lock(m_mutex);
    Reach reach = Reach::failed;
    if (!m_unavailable) {
        reach = runOnService(SecretOperation::remove, service, account, {}, nullptr);
    } else {
        // Given up on earlier in the run: one more try over a connection of its
        // own, so a keyring unlocked since then is reached. The run stays in memory.
        auto worker = SecretServiceWorker::start();
        // This runs with m_mutex held, so other calls wait for up to one call timeout.
        reach = await(*worker, SecretOperation::remove, service, account, {}, nullptr, nullptr);
        worker->requestStop();
    }
    // Returning before the memory copy is touched is what keeps the item whole when the service
    // could not remove it.
    if (reach == Reach::failed)
        return false;
    m_memory.remove(service, account);
    if (reach == Reach::answered)
        m_notStored.erase({service, account});
    return true;
}

bool SecretServiceKeychain::isPersistent() const
{
    std::lock_guard lock(m_mutex);
    // True before the first call, since the service counts as usable until a call fails, and true
    // again once tryServiceAgain() has succeeded.
    return !m_unavailable;
}

// Must be called with m_mutex held. Any result but an answer switches the whole keychain to memory
// before this returns, so callers find m_unavailable already set. `result` is written only for an
// answer.
SecretServiceKeychain::Reach SecretServiceKeychain::runOnService(SecretOperation operation, const QString &service,
                                                                const QString &account, const QByteArray &data,
                                                                std::optional<QByteArray> *result)
{
    if (!m_worker)
        m_worker = SecretServiceWorker::start();
    std::string why;
    const Reach reach = await(*m_worker, operation, service, account, data, result, &why);
    if (reach != Reach::answered)
        fallBackToMemory(why);
    return reach;
}

SecretServiceKeychain::Reach SecretServiceKeychain::await(SecretServiceWorker &worker, SecretOperation operation,
                                                         const QString &service, const QString &account,
                                                         const QByteArray &data, std::optional<QByteArray> *result,
                                                         std::string *why)
{
    auto request = std::make_shared<SecretRequest>(operation, service.toStdString(), account.toStdString(), data);
    worker.submit(request);
    std::unique_lock lock(request->mutex);
    // Tells whether the latest call timed out, as opposed to failing with a reply; write() uses it
    // to decide whether another try is worth the wait.
    m_silent = false;
    // The predicate covers an answer that came before the wait began as well as spurious wakeups.
    if (!request->finished.wait_for(lock, m_callTimeout, [&] { return request->done; })) {
        // The worker needs this mutex to complete the request, so it is released before the
        // cancel. The queued job keeps its own reference, so the request may outlive this call.
        lock.unlock();
        g_cancellable_cancel(request->cancellable);
        m_silent = true;
        if (why)
            *why = "no answer within " + std::to_string(m_callTimeout.count()) + " ms";
        return Reach::failed;
    }
    if (!request->outcome.available) {
        if (why)
            *why = request->outcome.failure;
        return request->outcome.absent ? Reach::noService : Reach::failed;
    }
    if (result)
        *result = std::move(request->outcome.value);
    return Reach::answered;
}

// Must be called with m_mutex held and a worker in place, as runOnService() ensures.
void SecretServiceKeychain::fallBackToMemory(const std::string &reason)
{
    m_unavailable = true;
    qWarning().noquote() << "Secret Service unavailable (" + QString::fromStdString(reason)
                                + "); keychain items are kept in memory until it answers again";
    // The old worker is told to stop but not waited for, since it may be the very thread that is
    // stuck.
    m_worker->requestStop();
    m_worker.reset();
    // The watch is created once and then kept through later recoveries and failures.
    if (!m_watch && hasSessionBusAddress()) {
        m_watch = std::make_unique<SecretServiceWatch>([this] {
            // This runs on the watch's thread and waits for a call under way. A write may have
            // restored the service by then, hence the second look at m_unavailable.
            std::lock_guard lock(m_mutex);
            if (m_unavailable)
                tryServiceAgain();
        });
    }
}

void SecretServiceKeychain::write(const QString &service, const QString &account, const std::optional<QByteArray> &value)
{
    if (!m_unavailable) {
        const SecretOperation operation = value ? SecretOperation::save : SecretOperation::remove;
        if (runOnService(operation, service, account, value.value_or(QByteArray()), nullptr) != Reach::answered)
            m_notStored[{service, account}] = value;
        return;
    }
    // One entry per item, holding just the latest wish: saving A, saving B and then removing
    // leaves a single removal to carry.
    m_notStored[{service, account}] = value;
    // A service that let the last call time out is not waited for on every write: a daemon that comes
    // back takes a new owner of its name, and the watch tries then.
    if (!m_silent)
        tryServiceAgain();
}

// Must be called with m_mutex held while the keychain is on memory. The new worker becomes the
// current one only after every pending write was answered; until then reads keep coming from
// memory.
void SecretServiceKeychain::tryServiceAgain()
{
    auto worker = SecretServiceWorker::start();
    // With nothing to carry, a read of an item nobody writes says whether the service answers now.
    if (m_notStored.empty()
        && await(*worker, SecretOperation::read, QLatin1String(schemaName), QStringLiteral("probe"), {}, nullptr,
                 nullptr)
               != Reach::answered) {
        worker->requestStop();
        return;
    }
    for (auto item = m_notStored.begin(); item != m_notStored.end();) {
        const auto &[key, value] = *item;
        const SecretOperation operation = value ? SecretOperation::save : SecretOperation::remove;
        // Stopping at the first call without an answer limits the wait to one timeout instead of
        // one per item. With three items pending and the second failing, the first is already
        // erased and the next try starts at the second.
        if (await(*worker, operation, key.first, key.second, value.value_or(QByteArray()), nullptr, nullptr)
            != Reach::answered) {
            worker->requestStop();
            return;
        }
        // `key` and `value` refer into the erased entry and must not be used after this.
        item = m_notStored.erase(item);
    }
    m_worker = std::move(worker);
    m_unavailable = false;
    qInfo().noquote() << "Secret Service available again; keychain items are stored there again";
}

} // namespace quenvia
