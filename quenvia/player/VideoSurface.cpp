#include "player/VideoSurface.h"

#include "platform/media/MpvCore.h"
#include "platform/media/MpvPlaybackEngine.h"

#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QQuickOpenGLUtils>
#include <QQuickWindow>

#include <mpv/render_gl.h>

#include <mutex>

namespace quenvia {

// The link from mpv's threads to the item: mpv's "new frame" callback posts an update to the item only
// while the item exists (its destructor clears the pointer under the lock).
class VideoFrameNotice
{
public:
    explicit VideoFrameNotice(VideoSurface *surface) : m_surface(surface) {}
    void forget()
    {
        std::lock_guard lock(m_mutex);
        m_surface = nullptr;
    }
    void post(const char *method)
    {
        std::lock_guard lock(m_mutex);
        if (m_surface)
            QMetaObject::invokeMethod(m_surface, method, Qt::QueuedConnection);
    }

private:
    std::mutex m_mutex;
    VideoSurface *m_surface;
};

namespace {

void *glProcAddress(void *, const char *name)
{
    QOpenGLContext *context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void *>(context->getProcAddress(QByteArray(name))) : nullptr;
}

void onMpvFrame(void *notice)
{
    static_cast<VideoFrameNotice *>(notice)->post("update");
}

} // namespace

// Lives on the render thread; synchronize() runs there while the GUI thread is blocked.
class VideoRenderer : public QQuickFramebufferObject::Renderer
{
public:
    explicit VideoRenderer(std::shared_ptr<VideoFrameNotice> notice) : m_notice(std::move(notice)) {}
    ~VideoRenderer() override { release(); }

    void synchronize(QQuickFramebufferObject *item) override
    {
        auto *surface = static_cast<VideoSurface *>(item);
        auto *engine = qobject_cast<MpvPlaybackEngine *>(surface->engine());
        std::shared_ptr<MpvCore> core = engine ? engine->core() : nullptr;
        if (core != m_core) {
            release();
            m_core = std::move(core);
        }
        m_window = item->window();
        // Without an item mpv would go on showing the last frame of the one before.
        m_showVideo = engine && engine->hasItem();
        // The engine hears of it on its own thread (a load may be waiting for the video output).
        if (m_core && !m_context && create() && engine)
            QMetaObject::invokeMethod(engine, &MpvPlaybackEngine::renderSurfaceAttached, Qt::QueuedConnection);
    }

    void render() override
    {
        QOpenGLFramebufferObject *fbo = framebufferObject();
        if (!m_context || !m_showVideo) {
            QOpenGLFunctions *gl = QOpenGLContext::currentContext()->functions();
            gl->glClearColor(0, 0, 0, 1);
            gl->glClear(GL_COLOR_BUFFER_BIT);
            return;
        }
        mpv_opengl_fbo target{int(fbo->handle()), fbo->width(), fbo->height(), 0};
        int flip = 0;
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_OPENGL_FBO, &target},
            {MPV_RENDER_PARAM_FLIP_Y, &flip},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        mpv_render_context_render(m_context, params);
        if (m_window)
            QQuickOpenGLUtils::resetOpenGLState();
        m_notice->post("noteFrameRendered");
    }

    QOpenGLFramebufferObject *createFramebufferObject(const QSize &size) override
    {
        return new QOpenGLFramebufferObject(size);
    }

private:
    bool create()
    {
        mpv_opengl_init_params gl{&glProcAddress, nullptr};
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_API_TYPE, const_cast<char *>(MPV_RENDER_API_TYPE_OPENGL)},
            {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        if (mpv_render_context_create(&m_context, m_core->handle(), params) < 0) {
            qInfo().noquote() << "mpv: the video output could not be started";
            m_context = nullptr;
            m_core.reset();
            return false;
        }
        m_core->renderContextCreated();
        mpv_render_context_set_update_callback(m_context, &onMpvFrame, m_notice.get());
        return true;
    }

    // The render context goes before this renderer's hold on the core.
    void release()
    {
        if (m_context) {
            mpv_render_context_set_update_callback(m_context, nullptr, nullptr);
            mpv_render_context_free(m_context);
            m_context = nullptr;
            m_core->renderContextFreed();
        }
        m_core.reset();
    }

    std::shared_ptr<VideoFrameNotice> m_notice;
    std::shared_ptr<MpvCore> m_core;
    mpv_render_context *m_context = nullptr;
    QQuickWindow *m_window = nullptr;
    bool m_showVideo = false;
};

VideoSurface::VideoSurface(QQuickItem *parent)
    : QQuickFramebufferObject(parent)
    , m_notice(std::make_shared<VideoFrameNotice>(this))
{
}

VideoSurface::~VideoSurface()
{
    m_notice->forget();
}

void VideoSurface::setEngine(PlaybackEngine *engine)
{
    if (m_engine == engine)
        return;
    if (m_engine)
        disconnect(m_engine, nullptr, this, nullptr);
    m_engine = engine;
    // When the engine goes, the next frame lets the renderer drop its render context.
    if (engine) {
        connect(engine, &QObject::destroyed, this, &QQuickItem::update);
        connect(engine, &PlaybackEngine::itemChanged, this, &QQuickItem::update);
    }
    update();
    Q_EMIT engineChanged();
}

void VideoSurface::noteFrameRendered()
{
    ++m_framesRendered;
    Q_EMIT frameRendered();
}

QQuickFramebufferObject::Renderer *VideoSurface::createRenderer() const
{
    return new VideoRenderer(m_notice);
}

} // namespace quenvia
