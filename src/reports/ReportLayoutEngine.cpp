/*
 * Lays a report out in one pass: a Run walks the rows, builds each band into positioned items and
 * places it on the current page, starting another page when it does not fit. Scripts and
 * expressions read the Run itself for fields, totals and the page number, so the current rows, the
 * totals and the band's pipeline must be set before a band is built. Each page is opened by
 * startPage and closed by finishPage. Page number texts are filled in at the end, when the page
 * count is known.
 */
#include "reports/ReportLayoutEngine.h"

#include "reports/DisplayFormat.h"
#include "reports/ReportEvents.h"
#include "reports/ReportExpression.h"
#include "reports/ReportFunctions.h"
#include "reports/ReportPipeline.h"
#include "reports/ReportTextMetrics.h"

#include <map>

namespace orvane::reports {

namespace {

// Millimetres of slack, so that rounding in added heights does not push a band that just fits onto
// the next page.
constexpr double kTolerance = 0.01;

const QString& defaultPageNumberText()
{
    static const QString text = QStringLiteral("หน้า {page}/{pages}");
    return text;
}

// A kind not listed here counts as text, which matches the default branch of itemOf.
bool isTextKind(ElementKind kind)
{
    switch (kind) {
        case ElementKind::Line:
        case ElementKind::Rectangle:
        case ElementKind::Image:
            return false;
        default:
            return true;
    }
}

}  // namespace

// The state of one layout run. It is also the scope that expressions look names up in, so the
// answers of name() and field() change as rows and pages advance.
class ReportLayoutEngine::Run : public ExpressionScope {
public:
    explicit Run(const ReportLayoutEngine& engine)
        : engine_(engine),
          t_(engine.report_),
          standard_(engine.dates_),
          display_(engine.dates_),
          pageHeader_(t_.band(BandKind::PageHeader)),
          pageFooter_(t_.band(BandKind::PageFooter))
    {
        // Gives each sum and count an accumulator. Its rows come from the element's own pipeline,
        // else from that of the Detail band it sits in, else from the main pipeline; a sum in a
        // group footer without a pipeline therefore runs over the main one.
        for (const ReportBand& band : t_.bands) {
            for (const ReportElement& el : band.elements) {
                if (el.kind == ElementKind::Sum || el.kind == ElementKind::Count) {
                    // An index rather than a pointer, because accumulators_ may move its elements
                    // while it grows.
                    accumulatorOf_[&el] = accumulators_.size();
                    const QString pipeline = !el.pipeline.isEmpty() ? el.pipeline
                                             : !band.pipeline.isEmpty() && band.kind == BandKind::Detail
                                                 ? band.pipeline
                                                 : mainPipelineName();
                    accumulators_.push_back({&el, pipeline});
                }
            }
        }
    }

    ReportLayout execute()
    {
        out_.name = t_.name;
        out_.title = t_.title();
        out_.page = t_.page;
        // The code must be loaded before startPage, since the page header may already run events.
        if (engine_.events_ && !t_.code.isEmpty()) {
            engine_.events_->loadCode(t_.code);
        }
        startPage();
        if (const ReportBand* title = t_.band(BandKind::Title)) {
            place(*title);
        }
        runMainDetail();
        bool firstDetail = true;
        for (const ReportBand& band : t_.bands) {
            if (band.kind != BandKind::Detail) {
                continue;
            }
            // The first Detail band is skipped here because runMainDetail handles the main detail;
            // the others print one after another, without groups.
            if (firstDetail) {
                firstDetail = false;
                continue;
            }
            runDetail(band);
        }
        if (const ReportBand* summary = t_.band(BandKind::Summary)) {
            place(*summary);
        }
        finishPage();
        // The total is known only now that the last page is closed. On the second of three pages,
        // '{page}/{pages}' becomes '2/3'; n.page counts from zero, hence the + 1. Replacing
        // '{page}' first leaves '{pages}' intact, as the brace does not follow the same letters.
        const QString pages = QString::number(out_.pages.size());
        for (const PendingNumber& n : pageNumbers_) {
            QString text = n.format;
            text.replace(QStringLiteral("{page}"), QString::number(n.page + 1))
                .replace(QStringLiteral("{pages}"), pages);
            out_.pages[n.page].items[n.item].text = text;
        }
        // Moves the result out, so a Run can be executed once.
        return std::move(out_);
    }

    std::optional<QVariant> name(const QString& n) const override
    {
        // Named totals come first and hide a field of the same name, as do Page and Line below.
        // Among totals with equal names the first in band order answers.
        for (const Accumulator& a : accumulators_) {
            if (!a.element->name.isEmpty() && a.element->name.compare(n, Qt::CaseInsensitive) == 0) {
                return a.result();
            }
        }
        if (n.compare(QLatin1String("Page"), Qt::CaseInsensitive) == 0) {
            // startPage adds the page before it builds anything, so the size is the number of the
            // current page, counted from 1.
            return QVariant(qint64(out_.pages.size()));
        }
        if (n.compare(QLatin1String("Line"), Qt::CaseInsensitive) == 0) {
            return QVariant(qint64(rowOf(bandPipeline_) + 1));
        }
        const ReportPipeline* p = engine_.data_.pipeline(bandPipeline_);
        if (p && p->fieldIndex(n) >= 0) {
            return fieldValue(bandPipeline_, n);
        }
        return std::nullopt;
    }

    std::optional<QVariant> field(const QString& pipeline, const QString& f) const override
    {
        const ReportPipeline* p = engine_.data_.pipeline(pipeline);
        if (!p) {
            // A known pipeline without data answers an empty value, so the expression can still be
            // evaluated; an unknown name answers std::nullopt, which makes evaluate() throw.
            return isPipelineName(pipeline) ? std::optional(QVariant()) : std::nullopt;
        }
        if (p->fieldIndex(f) < 0) {
            return std::nullopt;
        }
        return fieldValue(pipeline, f);
    }

    std::optional<QVariant> call(const QString& function, const QVariantList& args) const override
    {
        if (engine_.functions_) {
            // A value, even an empty one, ends the search; std::nullopt alone leads on to the
            // standard functions.
            if (auto v = engine_.functions_->call(function, args)) {
                return v;
            }
        }
        return standard_.call(function, args);
    }

private:
    // The running total of one Sum or Count element. Both kinds keep a count, and result() picks
    // by kind. The element pointer leads into the template, which must stay unchanged during the
    // run.
    struct Accumulator {
        const ReportElement* element;
        QString pipeline;
        double sum = 0;
        qint64 count = 0;

        QVariant result() const
        {
            return element->kind == ElementKind::Count ? QVariant(count) : QVariant(sum);
        }
        void reset()
        {
            sum = 0;
            count = 0;
        }
    };
    // A band ready to place. Item positions are relative to the band until append() moves them,
    // and pageNumbers pairs an index into items with the text that holds the placeholders.
    struct BuiltBand {
        bool visible = true;
        double height = 0;
        std::vector<LayoutItem> items;
        std::vector<std::pair<std::size_t, QString>> pageNumbers;
    };
    // A page number waiting for the page count: the page from zero, the item's index on that page,
    // and the text to fill in.
    struct PendingNumber {
        int page;
        std::size_t item;
        QString format;
    };

    int rowOf(const QString& pipeline) const
    {
        const auto it = rows_.find(pipeline);
        // Before a pipeline has been walked its row is 0, so the title and the first page header
        // show the data of the first row. After the walk the last row stays current, and the
        // summary shows that one.
        return it == rows_.end() ? 0 : it->second;
    }

    QVariant fieldValue(const QString& pipeline, const QString& f) const
    {
        const ReportPipeline* p = engine_.data_.pipeline(pipeline);
        if (!p) {
            return {};
        }
        const int row = rowOf(pipeline);
        const int index = p->fieldIndex(f);
        // A pipeline with no rows still has current row 0; the range test turns such a read into
        // an empty value.
        if (index < 0 || row < 0 || row >= p->rowCount()) {
            return {};
        }
        return p->value(row, index);
    }

    // ------------------------------------------------------------ pages

    double bodyBottom() const
    {
        // The lowest point body bands may reach. A 297 mm page with a 10 mm bottom margin and a 15
        // mm footer gives 272. The footer's room is kept even when its event hides it.
        return t_.page.pageHeight() - t_.page.marginBottom - (pageFooter_ ? pageFooter_->height : 0);
    }

    void startPage()
    {
        out_.pages.emplace_back();
        y_ = t_.page.marginTop;
        // Totals per page restart before the header is built, so a header shows them at zero.
        for (Accumulator& a : accumulators_) {
            if (a.element->resetOn.compare(QLatin1String("Page"), Qt::CaseInsensitive) == 0) {
                a.reset();
            }
        }
        if (pageHeader_) {
            const BuiltBand b = build(*pageHeader_);
            if (b.visible) {
                append(b, y_);
                y_ += b.height;
            }
        }
        // Set after the header, which does not count as body: place() and runMainDetail use it to
        // avoid leaving a page with no body.
        bodyEmpty_ = true;
    }

    void finishPage()
    {
        if (pageFooter_) {
            const BuiltBand b = build(*pageFooter_);
            if (b.visible) {
                append(b, t_.page.pageHeight() - t_.page.marginBottom - pageFooter_->height);
            }
        }
    }

    void newPage()
    {
        // The footer is built first because startPage resets the page totals that it may print.
        finishPage();
        startPage();
    }

    void append(const BuiltBand& b, double top)
    {
        LayoutPage& page = out_.pages.back();
        // Page numbers are recorded by their place on the page, so the items already there shift
        // each index: with 12 items present, the band's item 3 becomes item 15.
        const std::size_t first = page.items.size();
        for (LayoutItem item : b.items) {
            item.rect.translate(t_.page.marginLeft, top);
            page.items.push_back(std::move(item));
        }
        for (const auto& [index, format] : b.pageNumbers) {
            pageNumbers_.push_back({int(out_.pages.size()) - 1, first + index, format});
        }
    }

    // Places a band below the last one, on a new page when it does not fit.
    // `keepWith` is the height that must fit below it on the same page.
    void place(const ReportBand& band, double keepWith = 0, const QString& accumulatePipeline = {})
    {
        const bool accumulating = !accumulatePipeline.isEmpty();
        if (accumulating) {
            // The row is added before the band is built, so a running total printed in the band
            // includes the row itself.
            accumulate(accumulatePipeline, 1);
        }
        BuiltBand b = build(band);
        if (!b.visible) {
            // Sums and counts run over the rows that print.
            if (accumulating) {
                accumulate(accumulatePipeline, -1);
            }
            return;
        }
        // With a bottom of 272, a band of 10 at 260 fits, but with keepWith 5 it would need 275
        // and moves on. A band too tall for any page still goes on an empty one instead of leaving
        // that page blank.
        if (y_ + b.height + keepWith > bodyBottom() + kTolerance && !bodyEmpty_) {
            // The row belongs to the next page: the footer of this one must not count it.
            if (accumulating) {
                accumulate(accumulatePipeline, -1);
            }
            newPage();
            if (accumulating) {
                accumulate(accumulatePipeline, 1);
            }
            // Built again because the page number and the page totals have changed. The events of
            // the band and its elements therefore run a second time for this row.
            b = build(band);
        }
        append(b, y_);
        y_ += b.height;
        bodyEmpty_ = false;
    }

    // Adds (sign 1) or takes back (sign -1) the current row of the pipeline.
    void accumulate(const QString& pipeline, int sign)
    {
        // The current row must be the same when a row is added and when it is taken back, or the
        // sum drifts. A value that is not a number adds 0, yet the row still counts.
        for (Accumulator& a : accumulators_) {
            if (a.pipeline != pipeline) {
                continue;
            }
            a.count += sign;
            if (a.element->kind == ElementKind::Sum) {
                a.sum += sign * fieldValue(pipeline, a.element->field).toDouble();
            }
        }
    }

    // ------------------------------------------------------------ detail

    void runMainDetail()
    {
        // Walks the main rows and breaks them into groups. For each row the order is: print the
        // footers of the groups that ended, reset their totals, print the headers of the groups
        // that begin, then print the row.
        const ReportBand* detail = t_.band(BandKind::Detail);
        const QString pipeline =
            detail && !detail->pipeline.isEmpty() ? detail->pipeline : mainPipelineName();
        const ReportPipeline* p = engine_.data_.pipeline(pipeline);
        const int rows = p ? p->rowCount() : 0;
        const auto& groups = t_.groups;
        std::vector<QVariant> keys(groups.size());
        for (int r = 0; r < rows; ++r) {
            rows_[pipeline] = r;
            // The outermost group whose key differs from the row before; groups.size() stands for
            // no change. From (North, A) to (South, A) it is 0, so the inner group restarts as
            // well although its own key is equal. On the first row all groups begin.
            std::size_t changed = groups.size();
            for (std::size_t g = 0; g < groups.size(); ++g) {
                const QVariant key = fieldValue(pipeline, groups[g].field);
                if (changed == groups.size() && (r == 0 || key != keys[g])) {
                    changed = g;
                }
                keys[g] = key;
            }
            if (r > 0 && changed < groups.size()) {
                // The footers belong to the group that ended, so they must read its last row; the
                // new row becomes current again afterwards.
                rows_[pipeline] = r - 1;
                footers(changed);
                rows_[pipeline] = r;
            }
            for (std::size_t g = changed; g < groups.size(); ++g) {
                // Reset after the footers have printed the totals and before the new header and
                // its first row. The group's name must match resetOn exactly, letter case
                // included.
                for (Accumulator& a : accumulators_) {
                    if (a.element->resetOn == groups[g].name) {
                        a.reset();
                    }
                }
                // Skipped on a page with no body yet, which would otherwise be left empty.
                if (groups[g].newPage && !bodyEmpty_) {
                    newPage();
                }
                if (const ReportBand* header = t_.band(BandKind::GroupHeader, groups[g].name)) {
                    // Asks for room for the detail band's designed height as well, so that a group
                    // header does not stand alone at the foot of a page.
                    place(*header, detail ? detail->height : 0);
                }
            }
            if (detail) {
                place(*detail, 0, pipeline);
            } else {
                // Without a detail band the rows print nothing, but the totals in group footers
                // and the summary still need them.
                accumulate(pipeline, 1);
            }
        }
        if (rows > 0) {
            // No following row closes the last groups, so all of them end here, with the last row
            // still current.
            footers(0);
        }
    }

    void footers(std::size_t outermost)
    {
        // Goes from the innermost group outwards. The test comes before the decrement: with 3
        // groups and outermost 1, g takes 2, then 1. An outermost of 0 stops after g has been 0,
        // without wrapping round.
        for (std::size_t g = t_.groups.size(); g-- > outermost;) {
            if (const ReportBand* footer = t_.band(BandKind::GroupFooter, t_.groups[g].name)) {
                place(*footer);
            }
        }
    }

    void runDetail(const ReportBand& band)
    {
        const ReportPipeline* p = engine_.data_.pipeline(band.pipeline);
        if (!p) {
            return;
        }
        for (int r = 0; r < p->rowCount(); ++r) {
            // Must be set before place(), which reads this row for the totals as well as for the
            // fields.
            rows_[band.pipeline] = r;
            place(band, 0, band.pipeline);
        }
    }

    // ------------------------------------------------------------ bands

    QString content(const ReportElement& el, const QString& pipeline, ReportEventScope& scope)
    {
        switch (el.kind) {
            case ElementKind::Text:
                return el.text;
            case ElementKind::Field:
                return display_.format(fieldValue(pipeline, el.field), el.format);
            case ElementKind::Expression: {
                QVariant value;
                // An OnCalculate event takes the place of the expression when events are set;
                // otherwise the expression text is evaluated.
                if (!el.onCalculate.isEmpty() && engine_.events_) {
                    engine_.events_->run(el.onCalculate, scope);
                    value = scope.value;
                } else {
                    // Parsed on first use and kept by element address, so later rows only evaluate
                    // it. A text that does not parse throws out of the run.
                    auto it = expressions_.find(&el);
                    if (it == expressions_.end()) {
                        it = expressions_.emplace(&el, ReportExpression(el.expression)).first;
                    }
                    value = it->second.evaluate(*this);
                }
                return display_.format(value, el.format);
            }
            case ElementKind::PageNumber:
                // Still holds its placeholders; execute() fills them in.
                return el.text.isEmpty() ? defaultPageNumberText() : el.text;
            case ElementKind::Sum:
            case ElementKind::Count: {
                const QVariant v = accumulators_[accumulatorOf_.at(&el)].result();
                return el.format.isEmpty() ? display_.format(v, QString())
                                           : DisplayFormat::formatNumber(v.toDouble(), el.format);
            }
            default:
                return {};
        }
    }

    // A band as it prints now: its BeforePrint event may hide it; each
    // element gets its text and its own BeforePrint; word-wrapped texts
    // that need more room make the band taller, and the elements that reach
    // its bottom follow.
    BuiltBand build(const ReportBand& band)
    {
        BuiltBand b;
        // Set first, because events and expressions resolve bare names and Line through it. Bands
        // other than Detail use the main pipeline.
        bandPipeline_ =
            band.kind == BandKind::Detail && !band.pipeline.isEmpty() ? band.pipeline : mainPipelineName();
        if (!bandShows(band)) {
            b.visible = false;
            return b;
        }
        b.height = band.height;
        // Runs parallel to b.items. Hidden elements enter neither list, so stretchToBottom can
        // pair the two by index.
        std::vector<const ReportElement*> sources;
        for (const ReportElement& el : band.elements) {
            const std::optional<QString> text = shownText(el);
            if (!text)
                continue;
            LayoutItem item = itemOf(el, *text);
            if (el.wordWrap && isTextKind(el.kind)) {
                // An element at y 2 with height 5 whose text needs 12 grows to 12, and an 8 mm
                // band becomes 14. The tallest need sets the height.
                const double needed = ReportTextMetrics::wrappedHeight(*text, el.font, el.width);
                if (needed > el.height) {
                    item.rect.setHeight(needed);
                    b.height = std::max(b.height, el.y + needed);
                }
            }
            // Taken before the item is moved into the list, so size() is the index it will get.
            // The text is the one BeforePrint left, so an event may change the wording around the
            // placeholders.
            if (el.kind == ElementKind::PageNumber)
                b.pageNumbers.emplace_back(b.items.size(), item.text);
            b.items.push_back(std::move(item));
            sources.push_back(&el);
        }
        if (b.height > band.height + kTolerance)
            stretchToBottom(b, sources, band.height);
        return b;
    }

    // The band's BeforePrint event: false when it hides the band.
    bool bandShows(const ReportBand& band)
    {
        if (band.beforePrint.isEmpty() || !engine_.events_)
            return true;
        // A new scope for each build, so what a script set for one row does not carry over to the
        // next.
        ReportEventScope scope;
        scope.target = band.name;
        scope.data = this;
        engine_.events_->run(band.beforePrint, scope);
        return scope.visible;
    }

    // The element's text after its own BeforePrint event; nullopt when the
    // event hides it.
    std::optional<QString> shownText(const ReportElement& el)
    {
        // The element's own pipeline wins over the band's, so a field can show another pipeline's
        // current row.
        const QString pipeline = el.pipeline.isEmpty() ? bandPipeline_ : el.pipeline;
        ReportEventScope scope;
        scope.target = el.name;
        scope.data = this;
        // The content comes first, so that BeforePrint sees the text and may replace it.
        QString text = content(el, pipeline, scope);
        if (el.beforePrint.isEmpty() || !engine_.events_)
            return text;
        scope.text = text;
        engine_.events_->run(el.beforePrint, scope);
        if (!scope.visible)
            return std::nullopt;
        return scope.text;
    }

    // Copies position and style, with the position still relative to the band. Only the text kinds
    // carry the text and only images carry the bytes.
    static LayoutItem itemOf(const ReportElement& el, const QString& text)
    {
        LayoutItem item;
        item.rect = QRectF(el.x, el.y, el.width, el.height);
        item.font = el.font;
        item.align = el.align;
        item.valign = el.valign;
        item.wordWrap = el.wordWrap;
        item.borders = el.borders;
        item.lineWidth = el.lineWidth;
        item.sourceName = el.name;
        switch (el.kind) {
            case ElementKind::Line:
                item.kind = LayoutItem::Kind::Line;
                break;
            case ElementKind::Rectangle:
                item.kind = LayoutItem::Kind::Rectangle;
                break;
            case ElementKind::Image:
                item.kind = LayoutItem::Kind::Image;
                item.image = el.image;
                break;
            default:
                item.kind = LayoutItem::Kind::Text;
                item.text = text;
        }
        return item;
    }

    // A band grown past its designed height: the elements that reached its
    // designed bottom reach the new one (a horizontal line at the bottom
    // moves down, boxes and vertical lines grow).
    static void stretchToBottom(BuiltBand& b, const std::vector<const ReportElement*>& sources,
                                double designedHeight)
    {
        for (std::size_t i = 0; i < b.items.size(); ++i) {
            const ReportElement& el = *sources[i];
            // Elements that end above the designed bottom keep their size. In a band grown from 8
            // to 14, a box from 0 to 8 gets height 14, a horizontal line at 8 moves to 14, a box
            // ending at 6 stays, and a slanting line keeps its place and size.
            if (el.y + el.height < designedHeight - kTolerance)
                continue;
            LayoutItem& item = b.items[i];
            if (el.kind == ElementKind::Line && el.height == 0)
                item.rect.moveTop(b.height);
            else if (el.kind != ElementKind::Line || el.width == 0)
                item.rect.setHeight(b.height - el.y);
        }
    }

    // The order of these members matters: t_ is initialised before pageHeader_ and pageFooter_,
    // which are looked up through it.
    const ReportLayoutEngine& engine_;
    const ReportTemplate& t_;
    StandardReportFunctions standard_;
    DisplayFormat display_;
    const ReportBand* pageHeader_;
    const ReportBand* pageFooter_;
    std::vector<Accumulator> accumulators_;
    std::map<const ReportElement*, std::size_t> accumulatorOf_;
    std::map<const ReportElement*, ReportExpression> expressions_;
    std::map<QString, int> rows_;
    QString bandPipeline_;
    ReportLayout out_;
    std::vector<PendingNumber> pageNumbers_;
    double y_ = 0;
    bool bodyEmpty_ = true;
};

ReportLayoutEngine::ReportLayoutEngine(const ReportTemplate& report, const ReportData& data,
                                       DateFormatSettings dates)
    : report_(report), data_(data), dates_(std::move(dates))
{}

ReportLayoutEngine::~ReportLayoutEngine() = default;

// The engine does not own the functions, so they must live through run(). With null, the standard
// functions alone answer.
void ReportLayoutEngine::setFunctions(const ReportFunctions* functions)
{
    functions_ = functions;
}

// Not owned either. With null no script runs: every band and element shows, and expressions take
// the place of OnCalculate.
void ReportLayoutEngine::setEvents(ReportEvents* events)
{
    events_ = events;
}

// Each call makes a new Run, so rows, totals and pages start from nothing.
ReportLayout ReportLayoutEngine::run()
{
    return Run(*this).execute();
}

}  // namespace orvane::reports
