#pragma once
#include <QString>

namespace quenvia::test {

// Folder with the files scripts/setup.sh makes (fonts/, pki/, media/).
QString generatedDir();
QString caCertificatePath();       // the test CA that signed the server certificate
QString otherCaCertificatePath();  // an unrelated CA
QString serverCertificatePath();
QString serverKeyPath();
QString mediaDir();

} // namespace quenvia::test
