#pragma once
#include "platform/media/PlaybackEngine.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace quenvia {

class VideoFrameNotice;

// Shows the video of a playback engine: libmpv's render API draws, upright, the picture scaled to fit
// with its aspect kept and black bars around it, straight into the window's frame in the scene's
// order (no frame of its own that the scene then copies); an item smaller than the window gets a
// frame of its own, copied into place. Any other engine, or none, shows black. The render context
// lives on the render thread and is freed there before the node lets go of the mpv core, so the
// engine (and the view model holding it) may go first.
class VideoSurface : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quenvia::PlaybackEngine *engine READ engine WRITE setEngine NOTIFY engineChanged)
    // Frames drawn so far (from the render thread), for tests and the benchmark.
    Q_PROPERTY(int framesRendered READ framesRendered NOTIFY frameRendered)
    // Whether it paints every pixel of its rect itself (the video or black), as it does with the
    // OpenGL scene graph: what lies under it is then never seen, and a fill there would only cost
    // a window-sized draw in every video frame.
    Q_PROPERTY(bool opaque READ isOpaque CONSTANT)

public:
    explicit VideoSurface(QQuickItem *parent = nullptr);
    ~VideoSurface() override;

    PlaybackEngine *engine() const { return m_engine; }
    void setEngine(PlaybackEngine *engine);
    int framesRendered() const { return m_framesRendered; }
    static bool isOpaque();

Q_SIGNALS:
    void engineChanged();
    void frameRendered();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;

private:
    friend class VideoNode;
    Q_INVOKABLE void noteFrameRendered();

    QPointer<PlaybackEngine> m_engine;
    std::shared_ptr<VideoFrameNotice> m_notice;
    int m_framesRendered = 0;
};

} // namespace quenvia
