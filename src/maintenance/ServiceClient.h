#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <chrono>
#include <optional>

namespace orvane {

// Requests to the maker's web service (orvane-portal) at its base address
// (deployment setting SERVICE_BASE_URL). Query values are percent-encoded.
class ServiceClient {
public:
    using Query = QList<QPair<QString, QString>>;

    explicit ServiceClient(QString baseUrl, std::chrono::seconds timeout = std::chrono::seconds(30));

    // The publishing token sent as "Authorization: Bearer" by every request.
    void setBearerToken(const QString& token) { token_ = token; }

    // GET of a path below the base address; nothing on any failure (no
    // address, no connection, an HTTP status other than 200).
    std::optional<QByteArray> get(const QString& path, const Query& query = {}) const;
    // The plain-text answer of a GET, trimmed; "0" on any failure.
    QString text(const QString& path, const Query& query = {}) const;
    // POST of one file as the multipart form part `part`; the answer, trimmed.
    // Throws std::runtime_error with the reason when the request fails or the
    // service answers an HTTP error.
    QString postFile(const QString& path, const QString& part, const QString& fileName,
                     const QByteArray& content) const;

private:
    QString baseUrl_;
    std::chrono::seconds timeout_;
    QString token_;
};

}  // namespace orvane
