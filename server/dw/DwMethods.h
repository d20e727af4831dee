#pragma once

#include "AuditLog.h"
#include "DwConfig.h"
#include "DwSession.h"

#include "core/data/RecordSet.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvane::dw {

// A request refused by the server itself (not by the database): the error
// kind and HTTP status of the error reply (docs/formats/dw-wire.md).
class MethodError : public std::runtime_error {
public:
    MethodError(std::string kind, int status, const QString& message)
        : std::runtime_error(message.toStdString()), kind(std::move(kind)), status(status), message(message)
    {}
    std::string kind;
    int status;
    QString message;
};

// A result over the server's row limit.
MethodError rowLimitError(int maxRows);

class ResultStream;

// What a method answers: a JSON result, or a record set (sent in the form
// of the session's wire version), or, from version 3 on, a record set still
// to be read (it holds the session's connection until it is destroyed).
struct MethodReply {
    nlohmann::json result;
    std::optional<RecordSet> rows;
    std::shared_ptr<ResultStream> stream = nullptr;
    // Several record sets, sent together as a sequence of row streams.
    std::optional<std::vector<RecordSet>> sets = std::nullopt;
};

struct MethodCall {
    DwSession& session;
    const nlohmann::json& args;
    const DwConfig& config;
    AuditLog& audit;
    std::string method;
};

// Runs one method of TServerMethods1 (or of the extensions) on a session.
// Throws MethodError, DatabaseError, or std::invalid_argument /
// nlohmann::json::exception for malformed arguments.
MethodReply runMethod(MethodCall& call);

}  // namespace orvane::dw
