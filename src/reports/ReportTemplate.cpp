/*
 * Looks things up in the report model by walking its short lists from the front, for paper sizes,
 * bands, groups and the report's title. The first match wins, and a miss gives false, null or an
 * empty string. It also fixes the pipeline names a template may refer to.
 */
#include "reports/ReportTemplate.h"

namespace orvane::reports {

namespace {
struct Paper {
    const char* name;
    double width;
    double height;
};
constexpr Paper kPapers[] = {
    {"A4", 210, 297},
    {"A5", 148, 210},
    {"A3", 297, 420},
    {"Letter", 215.9, 279.4},
};
}  // namespace

// Matches without regard to case but stores the table's spelling, so "a4" becomes "A4"; an unknown
// name changes nothing.
bool PageSetup::setPaper(const QString& name)
{
    for (const Paper& p : kPapers) {
        if (name.compare(QLatin1String(p.name), Qt::CaseInsensitive) == 0) {
            paper = QLatin1String(p.name);
            width = p.width;
            height = p.height;
            return true;
        }
    }
    return false;
}

const ReportBand* ReportTemplate::band(BandKind kind, const QString& group) const
{
    for (const ReportBand& b : bands) {
        if (b.kind == kind && (group.isEmpty() || b.group == group)) {
            return &b;
        }
    }
    return nullptr;
}

// Looks at the first band of each kind; a title band whose texts are all blank falls through to
// the page header.
QString ReportTemplate::title() const
{
    for (const BandKind kind : {BandKind::Title, BandKind::PageHeader}) {
        if (const ReportBand* b = band(kind)) {
            for (const ReportElement& e : b->elements) {
                if (e.kind == ElementKind::Text && !e.text.trimmed().isEmpty()) {
                    return e.text.trimmed();
                }
            }
        }
    }
    return {};
}

const ReportGroup* ReportTemplate::findGroup(const QString& groupName) const
{
    for (const ReportGroup& g : groups) {
        if (g.name == groupName) {
            return &g;
        }
    }
    return nullptr;
}

QString mainPipelineName()
{
    return QStringLiteral("DBPipeline");
}

// Spelt with a capital L in "PipeLine", unlike the main name, and isPipelineName compares case.
// The number is not checked here: 11 gives a name that isPipelineName rejects.
QString linkPipelineName(int number)
{
    return QStringLiteral("DBPipeLineLink%1").arg(number);
}

bool isPipelineName(const QString& name)
{
    if (name == mainPipelineName()) {
        return true;
    }
    for (int i = 1; i <= 10; ++i) {
        if (name == linkPipelineName(i)) {
            return true;
        }
    }
    return false;
}

}  // namespace orvane::reports
