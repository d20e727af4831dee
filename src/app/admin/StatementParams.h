#pragma once

#include "AdminCommand.h"

#include "core/source/DataSource.h"

namespace orvane::admin {

// The values of a statement command's repeated "--param VALUE", in order.
SqlParams takeParams(Args& args);

// One value for each `?` placeholder outside the statement's literals and
// comments; UsageError otherwise, so that a `?` never reaches the server as
// text and no value is silently left over.
void expectParamsFit(const QString& statement, const SqlParams& params);

}  // namespace orvane::admin
