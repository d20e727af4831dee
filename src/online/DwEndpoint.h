#pragma once

#include <QString>

#include <chrono>

namespace orvane {

// Where a data-centre server listens and who signs in. A host written as
// "https://name" asks for TLS; the certificate is checked against the
// system's authorities, or against caFile when given.
struct DwEndpoint {
    QString host;
    int port = 0;
    QString user;
    QString password;
    QString caFile;
    std::chrono::seconds connectTimeout{10};
    std::chrono::seconds readTimeout{120};
    // The wire version named at sign-in; 0: the newest this program speaks.
    int wireVersion = 0;

    bool usesTls() const { return host.startsWith(QLatin1String("https://"), Qt::CaseInsensitive); }
    // The host without any scheme prefix.
    QString hostName() const;
    // "user@host:port", as the status bar shows it.
    QString label() const;
};

}  // namespace orvane
