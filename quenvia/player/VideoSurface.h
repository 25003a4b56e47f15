#pragma once
#include "platform/media/PlaybackEngine.h"

#include <QPointer>
#include <QQuickFramebufferObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace quenvia {

class VideoFrameNotice;

// Shows the video of a playback engine: libmpv's render API draws into the item's framebuffer, upright,
// the picture scaled to fit with its aspect kept and black bars around it. Any other engine, or none,
// shows black. The render context lives on the render thread and is freed there before the renderer lets
// go of the mpv core, so the engine (and the view model holding it) may go first.
class VideoSurface : public QQuickFramebufferObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quenvia::PlaybackEngine *engine READ engine WRITE setEngine NOTIFY engineChanged)
    // Frames drawn so far (from the render thread), for tests and the benchmark.
    Q_PROPERTY(int framesRendered READ framesRendered NOTIFY frameRendered)

public:
    explicit VideoSurface(QQuickItem *parent = nullptr);
    ~VideoSurface() override;

    PlaybackEngine *engine() const { return m_engine; }
    void setEngine(PlaybackEngine *engine);
    int framesRendered() const { return m_framesRendered; }

    Renderer *createRenderer() const override;

Q_SIGNALS:
    void engineChanged();
    void frameRendered();

private:
    friend class VideoRenderer;
    Q_INVOKABLE void noteFrameRendered();

    QPointer<PlaybackEngine> m_engine;
    std::shared_ptr<VideoFrameNotice> m_notice;
    int m_framesRendered = 0;
};

} // namespace quenvia
