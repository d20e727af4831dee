/*
 * Reads a workstation's own data-centre options from its settings and lays the TLS ones over an
 * endpoint that has already been filled in.
 */
#include "online/DataCentreSettings.h"

#include "core/util/Settings.h"
#include "online/DwEndpoint.h"

namespace orvane {

namespace {
const QString kSection = QStringLiteral("SECURITY");
}

DataCentreSettings DataCentreSettings::load(const Settings& settings, const StoredPasswordCipher* cipher)
{
    DataCentreSettings loaded;
    if (cipher)
        loaded.password = settings.secret(kSection, QStringLiteral("DW_PASSWORD"), *cipher);
    loaded.https = settings.value(kSection, QStringLiteral("DW_HTTPS"))
                       .trimmed()
                       .compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
    loaded.caFile = settings.value(kSection, QStringLiteral("DW_CA_FILE")).trimmed();
    return loaded;
}

void DataCentreSettings::applyTo(DwEndpoint& endpoint) const
{
    if (https && !endpoint.usesTls())
        endpoint.host = QStringLiteral("https://") + endpoint.hostName();
    if (!caFile.isEmpty())
        endpoint.caFile = caFile;
}

}  // namespace orvane
