/*
 * Reads the rows of one admission's claim from the HIS. readContent() drives the document part: it
 * fetches the IPADT and IPDxOP rows, then the bills, then the items of each bill with a query of
 * its own. Dates are formatted in SQL, and the row sets are later written by position, so the
 * order of the selected columns is part of the output format. admission() and ppa() stand apart
 * and are not used by readContent().
 */
#include "exports/ClaimQueries.h"

#include "core/data/ValueText.h"

namespace orvane::claim {

// The left join keeps an admission whose patient row is missing. concat() gives null as soon as
// one part is null, so each name part goes through ifnull().
RecordSet admission(DataSource& his, const QString& an)
{
    return his.getDataSet(
        QStringLiteral("select i.an, i.dchdate, i.regdate, i.regtime, "
                       "concat(ifnull(p.pname,\"\"), ifnull(p.fname,\"\"), \" \", ifnull(p.lname,\"\")) "
                       "as ptname from ipt i left join patient p on p.hn = i.hn where i.an = ?"),
        {an});
}

RecordSet ppa(DataSource& his, const QString& an)
{
    return his.getDataSet(QStringLiteral("select * from ds_sks_ppa where an = ?"), {an});
}

// The columns are written in this order without names, so adding or moving one shifts the fields
// after it. The columns of blanks hold a place: they are trimmed when the row text is written and
// come out as empty fields between two bars. Patient and an_stat are left joined, so the admission
// gives its row even without them.
RecordSet ipadt(DataSource& his, const QString& an)
{
    return his.getDataSet(
        QStringLiteral(
            "select i.an, i.hn as HN, \" \" as IDTYPE, p.cid as PIDPAT, p.pname as TITLE, "
            "concat(ifnull(p.pname,\"\"), ifnull(p.fname,\"\"), \" \", ifnull(p.lname,\"\")) as NAMEPAT, "
            "date_format(p.birthday, \"%Y%m%d\") as DOB, p.sex, p.marrystatus as MARRIAGE, p.chwpart, "
            "p.amppart, p.nationality as nation, date_format(i.regdate, \"%Y%m%d\") as DATEADM, "
            "time_format(i.regtime, \"%H:%i\") as TIMEADM, date_format(i.dchdate, \"%Y%m%d\") as DATEDSC, "
            "time_format(i.dchtime, \"%H:%i\") as TIMEDSC, a.admdate as LEAVEDAY, \" \" as DCONFIRM, "
            "\" \" as DISCHS, \" \" as DISCHT, i.bw as ADM_W, i.ward as DISCHWWARD, \"  \" as DEPT, "
            "\"  \" as SVCTYPE, \"      \" as SVCCODE, \"  \" as UBCLASS, \"  \" as UCAREPLAN, "
            "\"      \" as PROJCODE, \"      \" as EVENTCODE, \"      \" as USERCODE, "
            "\"         \" as INVNUMBER, \"        \" as INVDT "
            "from ipt i left join patient p on p.hn = i.hn left join an_stat a on a.an = i.an "
            "where i.an = ?"),
        {an});
}

// The first half of the union names the columns, and the outer select exists to sort both halves
// together: "D" sorts before "P". The AN is bound twice, once for each half. substring(licenseno,
// 10) keeps the text from the tenth character on, so "ABCDEFGHIJKL" gives "JKL". Procedures have
// the fixed SUBCLASS "1".
RecordSet ipdxop(DataSource& his, const QString& an)
{
    return his.getDataSet(
        QStringLiteral(
            "select * from ("
            "select d.an, \"D\" as CLASS, d.diagtype as SUBCLASS, d.icd10 as CODE, "
            "substring(dr.licenseno, 10) as DR, date_format(d.entry_datetime, \"%Y%m%d%H%i%s\") as DATEIN, "
            "date_format(d.entry_datetime, \"%Y%m%d%H%i%s\") as DATEOUT "
            "from iptdiag d left join doctor dr on dr.code = d.doctor where d.an = ? "
            "union all "
            "select o.an, \"P\", \"1\", o.icd9, substring(dr.licenseno, 10), "
            "date_format(timestamp(o.opdate, o.optime), \"%Y%m%d%H%i%s\"), "
            "date_format(timestamp(o.enddate, o.endtime), \"%Y%m%d%H%i%s\") "
            "from iptoprt o left join doctor dr on dr.code = o.doctor where o.an = ?"
            ") x order by CLASS, SUBCLASS, CODE"),
        {an, an});
}

// The join repeats a bill's debt row for each of its item rows, so the amounts are taken with
// max(): three items on a bill of 500 give 500, where sum() would give 1500. If several
// uncancelled debt rows share a finance number, each column shows its own highest value. lpad()
// makes 1234 into "000001234" and would cut a number longer than nine digits.
RecordSet invoices(DataSource& his, const QString& an)
{
    return his.getDataSet(
        QStringLiteral(
            "select max(d.debt_doc_id) as debt_doc_id, lpad(max(d.debt_id), 9, \"0\") as InvNumber, "
            "o.finance_number, "
            "date_format(max(timestamp(d.debt_date, d.debt_time)), \"%Y%m%d%H%i%s\") as InvDT, "
            "max(d.total_amount) as InvTotal, max(d.discount) as InvAddDiscount "
            "from opitemrece o left join rcpt_debt d on d.vn = o.an and d.finance_number = o.finance_number "
            "where o.an = ? and d.debt_id not in (select debt_id from rcpt_debt_cancel) "
            "group by o.finance_number order by o.finance_number"),
        {an});
}

// AMOUNT is worked out here from the ds_sks_billgroup rate: 3 at 12.50 gives 37.50. An item whose
// icode is not in that table keeps its row, with the code, unit, rate and amount null. hos_guid
// settles the order of rows with the same icode.
RecordSet invoiceItems(DataSource& his, const QString& an, const QString& financeNumber)
{
    return his.getDataSet(
        QStringLiteral(
            "select d.an as AN, date_format(i.regdate, \"%Y%m%d\") as SERVDATE, c.std_group as BILLGROUP, "
            "g.CODE, g.CSCODE, g.UNIT, d.qty as QTY, g.RATE, \"001\" as REVRATE, d.qty * g.RATE as AMOUNT, "
            "\"0.00\" as DISCOUNT, \"   \" as RCAT, \"                  \" as SRID "
            "from opitemrece d left join ipt i on i.an = d.an left join income c on c.income = d.income "
            "left join ds_sks_billgroup g on g.CODE = d.icode "
            "where d.an = ? and d.finance_number = ? order by d.icode, d.hos_guid"),
        {an, financeNumber});
}

ClaimContent readContent(DataSource& his, const QString& an)
{
    ClaimContent content;
    content.an = an;
    content.ipadt = ipadt(his, an);
    content.ipdxop = ipdxop(his, an);
    const RecordSet bills = invoices(his, an);
    // Uses the same value conversion as the row text, so a bill's own fields and its item rows
    // show values in the same form.
    const auto text = [&bills](int row, const char* field) {
        return exportValueText(bills.valueAt(row, bills.requireField(QString::fromLatin1(field))));
    };
    for (int r = 0; r < bills.rowCount(); ++r) {
        // The braces fill ClaimInvoice by position. The first four members are all strings, so a
        // swapped pair would still compile and put values under the wrong tags.
        content.invoices.push_back({text(r, "InvNumber"), text(r, "InvDT"), text(r, "InvTotal"),
                                    text(r, "InvAddDiscount"),
                                    invoiceItems(his, an, text(r, "finance_number"))});
    }
    return content;
}

}  // namespace orvane::claim
