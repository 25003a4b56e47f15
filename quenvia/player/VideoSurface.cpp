#include "player/VideoSurface.h"

#include "platform/media/MpvCore.h"
#include "platform/media/MpvPlaybackEngine.h"

#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>
#include <QQuickWindow>
#include <QSGRenderNode>

#include <mpv/render_gl.h>

#include <memory>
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

// Lives on the render thread; sync() runs there while the GUI thread is blocked, render() inside the
// scene's render pass with the window's OpenGL context current.
class VideoNode : public QSGRenderNode
{
public:
    explicit VideoNode(std::shared_ptr<VideoFrameNotice> notice) : m_notice(std::move(notice)) {}
    ~VideoNode() override { release(); }

    void sync(VideoSurface *surface)
    {
        auto *engine = qobject_cast<MpvPlaybackEngine *>(surface->engine());
        std::shared_ptr<MpvCore> core = engine ? engine->core() : nullptr;
        if (core != m_core) {
            release();
            m_core = std::move(core);
        }
        m_rect = surface->boundingRect();
        // Read at each update; a player moving with its page gets a new frame from mpv soon enough.
        m_sceneRect = surface->mapRectToScene(m_rect);
        QQuickWindow *window = surface->window();
        m_pixelRatio = window->effectiveDevicePixelRatio();
        m_windowPixels = window->size() * m_pixelRatio;
        // Without an item mpv would go on showing the last frame of the one before.
        m_showVideo = engine && engine->hasItem();
        // The engine hears of it on its own thread (a load may be waiting for the video output).
        if (m_core && !m_context && create() && engine)
            QMetaObject::invokeMethod(engine, &MpvPlaybackEngine::renderSurfaceAttached, Qt::QueuedConnection);
        markDirty(DirtyMaterial);
    }

    StateFlags changedStates() const override
    {
        return DepthState | StencilState | ScissorState | ColorState | BlendState | CullState | ViewportState |
               RenderTargetState;
    }
    RenderingFlags flags() const override { return BoundedRectRendering | OpaqueRendering; }
    QRectF rect() const override { return m_rect; }
    void releaseResources() override { release(); }

    void render(const RenderState *) override
    {
        QOpenGLContext *context = QOpenGLContext::currentContext();
        if (!context)
            return;
        QOpenGLExtraFunctions *gl = context->extraFunctions();
        GLint target = 0;
        gl->glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
        // The item's place in the frame, in pixels.
        const QRectF &scene = m_sceneRect;
        const QRect pixels(qRound(scene.x() * m_pixelRatio), qRound(scene.y() * m_pixelRatio),
                           qRound(scene.width() * m_pixelRatio), qRound(scene.height() * m_pixelRatio));
        if (pixels.isEmpty())
            return;
        const QRect frame(QPoint(0, 0), m_windowPixels);
        // The same from the frame's lower left corner, as OpenGL counts.
        const QRect lower(pixels.x(), m_windowPixels.height() - pixels.y() - pixels.height(), pixels.width(),
                          pixels.height());
        const bool whole = pixels.contains(frame);
        if (!m_context || !m_showVideo) {
            gl->glEnable(GL_SCISSOR_TEST);
            gl->glScissor(lower.x(), lower.y(), lower.width(), lower.height());
            gl->glClearColor(0, 0, 0, 1);
            gl->glClear(GL_COLOR_BUFFER_BIT);
            gl->glDisable(GL_SCISSOR_TEST);
            return;
        }
        if (whole) {
            // The usual case, a full-window player: mpv draws into the window's frame itself.
            m_frame.reset();
            draw(int(target), m_windowPixels);
        } else {
            // Smaller than the window: mpv only draws whole frames, so it gets one of its own.
            if (!m_frame || m_frame->size() != pixels.size())
                m_frame = std::make_unique<QOpenGLFramebufferObject>(pixels.size());
            draw(int(m_frame->handle()), pixels.size());
            gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, m_frame->handle());
            gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(target));
            gl->glBlitFramebuffer(0, 0, pixels.width(), pixels.height(), lower.x(), lower.y(),
                                  lower.x() + lower.width(), lower.y() + lower.height(), GL_COLOR_BUFFER_BIT,
                                  GL_NEAREST);
        }
        gl->glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target));
        m_notice->post("noteFrameRendered");
    }

private:
    void draw(int fbo, QSize size)
    {
        mpv_opengl_fbo target{fbo, size.width(), size.height(), 0};
        // OpenGL's frames are bottom-up.
        int flip = 1;
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_OPENGL_FBO, &target},
            {MPV_RENDER_PARAM_FLIP_Y, &flip},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        mpv_render_context_render(m_context, params);
    }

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

    // The render context goes before this node's hold on the core.
    void release()
    {
        if (m_context) {
            mpv_render_context_set_update_callback(m_context, nullptr, nullptr);
            mpv_render_context_free(m_context);
            m_context = nullptr;
            m_core->renderContextFreed();
        }
        m_core.reset();
        m_frame.reset();
    }

    std::shared_ptr<VideoFrameNotice> m_notice;
    std::shared_ptr<MpvCore> m_core;
    mpv_render_context *m_context = nullptr;
    std::unique_ptr<QOpenGLFramebufferObject> m_frame;
    QRectF m_rect;
    QRectF m_sceneRect;
    qreal m_pixelRatio = 1;
    QSize m_windowPixels;
    bool m_showVideo = false;
};

VideoSurface::VideoSurface(QQuickItem *parent)
    : QQuickItem(parent)
    , m_notice(std::make_shared<VideoFrameNotice>(this))
{
    setFlag(ItemHasContents);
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
    // When the engine goes, the next frame lets the node drop its render context.
    if (engine) {
        connect(engine, &QObject::destroyed, this, &QQuickItem::update);
        connect(engine, &PlaybackEngine::itemChanged, this, &QQuickItem::update);
    }
    update();
    Q_EMIT engineChanged();
}

bool VideoSurface::isOpaque()
{
    return QQuickWindow::graphicsApi() == QSGRendererInterface::OpenGL;
}

void VideoSurface::noteFrameRendered()
{
    ++m_framesRendered;
    Q_EMIT frameRendered();
}

QSGNode *VideoSurface::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    if (width() <= 0 || height() <= 0) {
        delete old;
        return nullptr;
    }
    auto *node = static_cast<VideoNode *>(old);
    if (!node)
        node = new VideoNode(m_notice);
    node->sync(this);
    return node;
}

} // namespace quenvia
