/*
 * Fills the engine's settings with the trust object's CA path and TLS configuration and the
 * network manager's address; without a parent, the caller owns the engine.
 */
#include "services/PlaybackEngineFactory.h"

#include "api/TlsTrust.h"
#include "platform/media/MpvPlaybackEngine.h"

namespace quenvia {

PlaybackEngine *createPlaybackEngine(TlsTrust &trust, QNetworkAccessManager &network, QObject *parent)
{
    MpvEngineSettings settings;
    settings.caBundlePath = trust.caBundlePath();
    settings.tls = trust.configuration();
    settings.network = &network;
    return new MpvPlaybackEngine(settings, parent);
}

} // namespace quenvia
