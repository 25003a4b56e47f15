#include "services/PlaybackEngineFactory.h"

#include "api/HttpSession.h"
#include "api/TlsTrust.h"
#include "platform/media/MpvPlaybackEngine.h"

namespace quenvia {

PlaybackEngine *createPlaybackEngine(QObject *parent)
{
    MpvEngineSettings settings;
    settings.caBundlePath = TlsTrust::caBundlePath();
    settings.tls = TlsTrust::configuration();
    settings.network = &HttpSession::shared().manager();
    return new MpvPlaybackEngine(settings, parent);
}

} // namespace quenvia
