#pragma once

#include <QString>

#include <chrono>
#include <stdexcept>

namespace orvane {

// What the maker's web service says about a unit's data-centre server.
struct DataCentreAddress {
    QString host;
    int port = 0;
    QString user;
    QString password;

    // A host and a port other than 0.
    bool usable() const { return !host.isEmpty() && port != 0; }
};

// The request failed, the service refused it, or its reply is not JSON.
class DataCentreLookupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// LookupDataCentre: asks the web service at `baseUrl` (ending in "/") for the
// data-centre address of a hospital code, by a POST of
// "webapp_json/getdataset.php" with the form fields `sql` (the lookup
// statement with the code as a quoted, escaped literal) and `login`, in that
// order, in TIS-620 with the content type "text/html; charset=TIS-620". The
// reply is a JSON array of objects; every member host, port, net_user and
// net_password overwrites the one before, so the last object wins. Throws
// DataCentreLookupError; an answer without a usable row is not an error.
class DataCentreLookup {
public:
    explicit DataCentreLookup(QString baseUrl, std::chrono::seconds timeout = std::chrono::seconds(15));

    DataCentreAddress lookup(const QString& hospitalCode) const;

    // The parts of the request, for the web service's side of the contract.
    static QString lookupStatement(const QString& hospitalCode);
    static QByteArray formBody(const QString& hospitalCode);
    static const char kPath[];
    static const char kContentType[];

    // The reply's rule; throws DataCentreLookupError when it is not JSON.
    static DataCentreAddress parseReply(const QByteArray& reply);

private:
    QString baseUrl_;
    std::chrono::seconds timeout_;
};

}  // namespace orvane
