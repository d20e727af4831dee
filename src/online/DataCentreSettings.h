#pragma once

#include <QString>

namespace orvane {

class Settings;
class StoredPasswordCipher;
struct DwEndpoint;

// What a workstation keeps about its data-centre server in its own settings
// file (section SECURITY), beside what the web service's lookup says:
//   DW_PASSWORD  the unit's data-centre password, enciphered like the
//                database password (the lookup sends none)
//   DW_HTTPS     "Y": TLS even when the looked-up host does not say https
//   DW_CA_FILE   the authority (PEM) the server's certificate is checked
//                against; empty: the system's authorities
struct DataCentreSettings {
    QString password;
    bool https = false;
    QString caFile;

    // Without a cipher (no key phrase) the password reads as empty.
    static DataCentreSettings load(const Settings& settings, const StoredPasswordCipher* cipher);

    // The password to sign in with: this one when set, else the one a lookup
    // still sends.
    QString passwordOr(const QString& lookedUp) const { return password.isEmpty() ? lookedUp : password; }
    // TLS and the authority applied to an endpoint.
    void applyTo(DwEndpoint& endpoint) const;
};

}  // namespace orvane
