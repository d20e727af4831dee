/*
 * Answers the portal's HTTP requests: each path is tied to a handler that reads parameters, asks
 * the stores and turns the result into a status and a body. The constructor builds the stores from
 * the configuration, makes the HTTP front and then registers the routes; the caller goes on with
 * bind() and, after it, listen(). Handlers run side by side on worker threads and share the log
 * stream, which is written under logLock_. Publishing and upload pass authorised() first, and
 * exceptions a handler does not catch become a 500 reply.
 */
#include "PortalServer.h"

#include "FormFields.h"
#include "HomePage.h"
#include "LookupStatement.h"
#include "MarkdownLite.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>

namespace orvane::portal {

namespace {

const char kLookupContentType[] = "text/html; charset=TIS-620";
const char kTextType[] = "text/plain; charset=utf-8";
const char kHtmlType[] = "text/html; charset=utf-8";

// A missing parameter and a blank one both come back as an empty string, so callers test for empty
// and not for absence.
QString param(const httplib::Request& request, const char* key)
{
    return QString::fromUtf8(request.get_param_value(key)).trimmed();
}

void plain(httplib::Response& response, int status, const std::string& text)
{
    response.status = status;
    response.set_content(text, kTextType);
}

// The program's own news file is tried before the general news.md, and the first that opens wins.
// A program name that fails the check, such as "../x", gives an empty file name, which is skipped,
// so it never becomes part of a path. At most 65536 bytes are read; with neither file the result
// is empty.
QString readNews(const QString& folder, const QString& program)
{
    const QDir dir(folder);
    for (const QString& name :
         {VersionStore::validProgramName(program) ? program + QLatin1String(".md") : QString(),
          QStringLiteral("news.md")}) {
        QFile file(dir.filePath(name));
        if (!name.isEmpty() && file.open(QIODevice::ReadOnly))
            return renderMarkdown(QString::fromUtf8(file.read(64 * 1024)), 2);
    }
    return {};
}

// A request path as it may appear in the log: one line, bounded.
std::string loggedPath(const std::string& path)
{
    std::string out = path.substr(0, 200);
    // The cast matters where char is signed: a UTF-8 byte such as 0xE0 would otherwise be
    // negative, count as below 0x20 and be replaced. Line breaks do become '?', so one path cannot
    // spread over several log lines.
    for (char& c : out) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    }
    return out;
}

// An absent value becomes JSON null, which a reader can tell from an empty string.
nlohmann::ordered_json jsonText(const std::optional<QString>& value)
{
    return value ? nlohmann::ordered_json(value->toStdString()) : nlohmann::ordered_json(nullptr);
}

}  // namespace

PortalServer::PortalServer(const PortalConfig& config, std::ostream& log)
    : config_(config),
      log_(log),
      lookupAllow_(config.lookupAllow),
      directory_(config.database),
      versions_(config.versionsFolder),
      packages_(config.packagesFolder),
      manual_(config.manualFolder),
      publishToken_(config.publishTokenHash)
{
    http::FrontLimits limits;
    limits.workers = config.threads;
    limits.headerSeconds = std::chrono::seconds(config.headerSeconds);
    limits.requestSeconds = std::chrono::seconds(config.requestSeconds);
    limits.idleSeconds = std::chrono::seconds(config.idleSeconds);
    limits.connectionsPerAddress = config.connectionsPerAddress;
    // The server has to exist before setBodyLimit() and route(), which both go through http_. As
    // the last member it is also destroyed first, while the stores its handlers use are still
    // there.
    http_ = std::make_unique<http::GuardedServer>(limits, config.tlsCertificate.toLocal8Bit().toStdString(),
                                                  config.tlsKey.toLocal8Bit().toStdString());
    // Only an upload is large; the multipart wrapping of a package needs a
    // little more than the package.
    http_->setBodyLimit([this](const httplib::Request& request) -> std::size_t {
        // With the default limit an upload may send 33554432 + 65536 = 33619968 bytes; other
        // requests stop at 65536. The path has to stay the same as in route(), or uploads fall
        // under the small limit.
        return request.path == "/download/upload_file.php" ? config_.uploadMaxBytes + (64u << 10) : 64u << 10;
    });
    route();
}

void PortalServer::route()
{
    httplib::Server& http = http_->routes();
    http.set_logger([this](const httplib::Request& request, const httplib::Response& response) {
        // note() takes the same lock, so lines from different workers do not mix. The mutex is not
        // recursive: code that holds it must not call note().
        const std::lock_guard lock(logLock_);
        log_ << QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString() << ' '
             << request.remote_addr << ' ' << request.method << ' ' << loggedPath(request.path) << ' '
             << response.status << std::endl;
    });
    http.set_exception_handler(
        [this](const httplib::Request& request, httplib::Response& response, std::exception_ptr error) {
            // The exception's text goes to the log alone, and the client gets a fixed message. A
            // std::runtime_error from VersionStore::publish() ends up here.
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                note(request, e.what());
            } catch (...) {
                note(request, "unknown failure");
            }
            plain(response, 500, "internal error\n");
        });

    using Handler = void (PortalServer::*)(const httplib::Request&, httplib::Response&);
    const auto bindTo = [this](Handler handler) {
        return [this, handler](const httplib::Request& request, httplib::Response& response) {
            (this->*handler)(request, response);
        };
    };
    http.Post("/webapp_json/getdataset.php", bindTo(&PortalServer::lookup));
    http.Get("/datacenter/active/getcurrentversion.php", bindTo(&PortalServer::currentVersion));
    http.Get("/datacenter/active/getdownload.php", bindTo(&PortalServer::download));
    http.Get("/datacenter/active/versionupdate.php", bindTo(&PortalServer::publishVersion));
    http.Get("/home_wall.php", bindTo(&PortalServer::homePage));
    http.Get("/index.php", bindTo(&PortalServer::manual));
    // The group takes one path segment, which packageFile() reads as matches[1].
    http.Get(R"(/download/web_source/([^/]+))", bindTo(&PortalServer::packageFile));
    http.Post("/download/upload_file.php", bindTo(&PortalServer::uploadPackage));
}

int PortalServer::bind()
{
    return http_->bind(config_.listenAddress.toStdString(), config_.port);
}

bool PortalServer::listen()
{
    return http_->listen();
}

void PortalServer::stop()
{
    http_->stop();
}

void PortalServer::note(const httplib::Request& request, const std::string& message)
{
    const std::lock_guard lock(logLock_);
    log_ << QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString() << ' ' << request.remote_addr
         << ' ' << loggedPath(request.path) << ": " << message << std::endl;
}

// True lets the handler go on; false means the reply is already filled in and the handler must
// return at once. Without a configured hash the answer is 403 whatever the request carries; with
// one, a wrong or missing token gets 401.
bool PortalServer::authorised(const httplib::Request& request, httplib::Response& response)
{
    if (!publishToken_.configured()) {
        plain(response, 403, "publishing is not enabled on this service\n");
        return false;
    }
    if (!publishToken_.accepts(request.get_header_value("Authorization"))) {
        note(request, "refused: missing or wrong publishing credential");
        response.set_header("WWW-Authenticate", "Bearer");
        plain(response, 401, "0");
        return false;
    }
    return true;
}

// The SQL text from the client is not run here: only the hospital code taken out of it reaches the
// directory. The address is checked first, so a refused network gets 403 before the form is
// parsed.
void PortalServer::lookup(const httplib::Request& request, httplib::Response& response)
{
    if (!lookupAllow_.allows(request.remote_addr)) {
        note(request, "refused: address outside the allowed networks");
        plain(response, 403, "forbidden\n");
        return;
    }
    std::optional<QString> code;
    // An unreadable form, a missing sql field and a statement that is not recognised all leave
    // code empty and share one 400 reply.
    if (const auto form = parseTis620Form(request.body)) {
        if (const auto sql = form->find("sql"); sql != form->end())
            code = hospitalCodeOfLookup(sql->second);
    }
    if (!code) {
        note(request, "refused: not the data-centre lookup");
        plain(response, 400, "only the data-centre lookup is answered here\n");
        return;
    }
    std::vector<HospitalHost> hosts;
    try {
        hosts = directory_.hostsOf(*code);
    } catch (const DatabaseError& error) {
        note(request, "lookup failed: " + error.message().toStdString());
        plain(response, 503, "the data-centre directory is not available\n");
        return;
    }
    // Made an array explicitly, so that no hosts gives [] and not null. The ordered type keeps
    // host, port and net_user in this order.
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const HospitalHost& host : hosts) {
        rows.push_back({{"host", jsonText(host.host)},
                        {"port", jsonText(host.port)},
                        {"net_user", jsonText(host.netUser)}});
    }
    response.set_header("Cache-Control", "no-store");
    // ASCII only (\u escapes), which reads the same as TIS-620.
    response.set_content(rows.dump(-1, ' ', true), kLookupContentType);
}

// An unknown program, an invalid name and a blank version file look alike to the client: status
// 404 with the body "0".
void PortalServer::currentVersion(const httplib::Request& request, httplib::Response& response)
{
    const auto version = versions_.currentVersion(param(request, "program_name"));
    response.set_header("Cache-Control", "no-cache");
    plain(response, version ? 200 : 404, version ? version->toStdString() : "0");
}

void PortalServer::download(const httplib::Request& request, httplib::Response& response)
{
    const auto command = versions_.downloadCommand(param(request, "program_name"));
    response.set_header("Cache-Control", "no-cache");
    plain(response, command ? 200 : 404, command ? command->toStdString() : "0");
}

void PortalServer::publishVersion(const httplib::Request& request, httplib::Response& response)
{
    if (!authorised(request, response))
        return;
    const QString program = param(request, "program_name");
    const QString version = param(request, "version");
    // Checked here as well as in publish(), whose exception would turn into a 500 instead of this
    // 400. exe_name is not checked; publish() shortens it and replaces its control characters.
    if (!VersionStore::validProgramName(program) || !VersionStore::validVersion(version)) {
        plain(response, 400, "0");
        return;
    }
    versions_.publish(program, version, param(request, "exe_name"),
                      QString::fromStdString(request.remote_addr));
    note(request, "published " + program.toStdString() + " " + version.toStdString());
    plain(response, 200, "1");
}

void PortalServer::homePage(const httplib::Request& request, httplib::Response& response)
{
    HomePageContent content;
    content.hospitalCode = param(request, "hospcode").left(20);
    content.programName = param(request, "program_name").left(64);
    if (!content.hospitalCode.isEmpty()) {
        // The page is still served when the directory cannot be reached; only the unit name stays
        // unset.
        try {
            content.unitName = directory_.unitName(content.hospitalCode);
        } catch (const DatabaseError& error) {
            note(request, "unit name not available: " + error.message().toStdString());
        }
    }
    content.currentVersion = versions_.currentVersion(content.programName);
    content.newsHtml = readNews(config_.newsFolder, content.programName);
    response.set_header("Cache-Control", "no-cache");
    response.set_content(renderHomePage(content).toStdString(), kHtmlType);
}

void PortalServer::manual(const httplib::Request& request, httplib::Response& response)
{
    if (request.get_param_value("m") != "manual") {
        plain(response, 404, "not found\n");
        return;
    }
    response.set_content(manual_.renderPage().toStdString(), kHtmlType);
}

void PortalServer::packageFile(const httplib::Request& request, httplib::Response& response)
{
    const auto path = packages_.find(QString::fromUtf8(request.matches[1].str()));
    QFile file(path.value_or(QString()));
    if (!path || !file.open(QIODevice::ReadOnly)) {
        plain(response, 404, "not found\n");
        return;
    }
    const QByteArray content = file.readAll();
    // The size is passed because a package may contain zero bytes, at which a plain C string would
    // end.
    response.set_content(content.constData(), std::size_t(content.size()), "application/octet-stream");
}

void PortalServer::uploadPackage(const httplib::Request& request, httplib::Response& response)
{
    if (!authorised(request, response))
        return;
    if (!request.is_multipart_form_data() || !request.has_file("zip_file")) {
        plain(response, 400, "the package is expected in the form part zip_file\n");
        return;
    }
    const httplib::MultipartFormData part = request.get_file_value("zip_file");
    // The body limit leaves 64 KiB for the wrapping, so a package slightly too large can still
    // arrive. With a limit of 1000 bytes, a package of 1500 passes the body limit and is refused
    // here.
    if (part.content.size() > config_.uploadMaxBytes) {
        note(request, "package refused: over the size limit");
        plain(response, 413, "the package is larger than this service accepts\n");
        return;
    }
    // A Windows client may send its full path; only the last name counts.
    // A path that climbs ("..") is refused, not reduced to its last name.
    const QString sent = QString::fromUtf8(part.filename);
    // C:\pkg\a.zip splits into C:, pkg and a.zip, and a.zip is the name used. For ../a.zip the
    // list holds "..", so the whole text goes to store(). A name such as a..b.zip has no such step
    // and passes as it is.
    const QStringList steps = sent.split(QRegularExpression(QStringLiteral("[/\\\\]")));
    const QString name = steps.contains(QStringLiteral("..")) ? sent : steps.last();
    // Only std::invalid_argument is answered with 400 and its own text; other exceptions go on to
    // the exception handler and become 500.
    try {
        packages_.store(name, part.content);
    } catch (const std::invalid_argument& refused) {
        note(request, std::string("package refused: ") + refused.what());
        plain(response, 400, std::string(refused.what()) + "\n");
        return;
    }
    note(request, "package stored: " + name.toStdString());
    plain(response, 200, "1");
}

}  // namespace orvane::portal
