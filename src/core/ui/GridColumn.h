#pragma once

#include <QString>
#include <QVariant>

#include <functional>

namespace orvane {

// One declared column of a RecordSetGrid, written as a chain:
//   GridColumn::field("ราคารวม", "sum_price").format(",0.00;-,0.00").sum()
// Dates and date-times show Buddhist-era years whatever the kind.
struct GridColumn {
    enum class Kind {
        Field,      // the field's value, formatted by displayFormat when numeric
        RowNumber,  // 1, 2, 3 ... (no field)
        IconWhenY,  // a tick icon when the field holds "Y"
        Check,      // a check box: checked when the field holds checkedValue
        Picture,    // the picture (JPEG, PNG...) a binary field holds, as the cell's icon
        Computed,   // a figure the window computes per row (no field), read-only
    };

    Kind kind = Kind::Field;
    QString caption;
    QString fieldName;
    QString displayFormat;  // e.g. ",0.00;-,0.00"; empty: as the value reads
    QString checkedValue = QStringLiteral("Y");
    QString uncheckedValue = QStringLiteral("N");
    bool isEditable = false;
    bool hasTypedEditor = false;  // the editor follows the field type (below)
    bool hasFooterSum = false;
    bool isHidden = false;
    int widthChars = 0;                        // 0: fitted to the contents
    std::function<QVariant(int row)> compute;  // Computed: the row's value

    static GridColumn field(QString caption, QString fieldName)
    {
        GridColumn c;
        c.caption = std::move(caption);
        c.fieldName = std::move(fieldName);
        return c;
    }
    static GridColumn rowNumber(QString caption = QStringLiteral("ลำดับ"))
    {
        GridColumn c;
        c.kind = Kind::RowNumber;
        c.caption = std::move(caption);
        c.widthChars = 5;
        return c;
    }
    // A number shown beside the record set's fields, e.g. a suggestion
    // computed from the row's item; the function must outlive the grid.
    static GridColumn computed(QString caption, std::function<QVariant(int row)> value)
    {
        GridColumn c;
        c.kind = Kind::Computed;
        c.caption = std::move(caption);
        c.compute = std::move(value);
        return c;
    }
    static GridColumn iconWhenY(QString caption, QString fieldName)
    {
        GridColumn c = field(std::move(caption), std::move(fieldName));
        c.kind = Kind::IconWhenY;
        return c;
    }
    static GridColumn check(QString caption, QString fieldName)
    {
        GridColumn c = field(std::move(caption), std::move(fieldName));
        c.kind = Kind::Check;
        return c;
    }

    static GridColumn picture(QString caption, QString fieldName)
    {
        GridColumn c = field(std::move(caption), std::move(fieldName));
        c.kind = Kind::Picture;
        return c;
    }

    GridColumn& format(QString pattern)
    {
        displayFormat = std::move(pattern);
        return *this;
    }
    GridColumn& editable(bool on = true)
    {
        isEditable = on;
        return *this;
    }
    // Editors by field type: a spin box for integers, a number box for
    // floating-point fields, a time box for times, a memo for long
    // text (dates always get their date box); a plain text box otherwise.
    GridColumn& typedEditor()
    {
        hasTypedEditor = true;
        return *this;
    }
    GridColumn& sum()
    {
        hasFooterSum = true;
        return *this;
    }
    GridColumn& hidden()
    {
        isHidden = true;
        return *this;
    }
    GridColumn& width(int chars)
    {
        widthChars = chars;
        return *this;
    }
    GridColumn& checkValues(QString checked, QString unchecked)
    {
        checkedValue = std::move(checked);
        uncheckedValue = std::move(unchecked);
        return *this;
    }
};

}  // namespace orvane
