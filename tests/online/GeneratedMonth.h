#pragma once

#include "TestDatabase.h"

#include <QtGlobal>

#include <array>
#include <cstdio>
#include <random>
#include <string>

namespace orvane::test {

// A generated month of a unit's online sub-stock for the month summary:
// February 2567 (2024, a leap year) of department 7, brought forward from
// January's summary. Lots brought forward hold negative, zero and positive
// balances; receipts, issues (also of lots that had nothing) and the HIS
// dispensing (often beyond stock; every fifth item under its paired HIS
// code) fall in the month and just outside it. Department 8 gets rows that
// must not count. Deterministic for a seed.
struct GeneratedMonth {
    static constexpr qint64 kUnit = 7;
    int items = 300;
    int lotsPerItem = 3;  // about: brought forward and received together
    int dispensingRows = 6000;
    unsigned seed = 18;

    void write(const TestDatabase& dw, const TestDatabase& local) const
    {
        std::mt19937 random(seed);
        const auto pick = [&](int from, int to) {
            return std::uniform_int_distribution<int>(from, to)(random);
        };
        const auto price = [&] { return std::to_string(pick(25, 4000) / 4.0); };
        const auto quoted = [](const std::string& s) { return "'" + s + "'"; };

        Rows products(dw, "ds_subproduct (icode,department_id,name,istatus,pcu_icode)");
        Rows previous(dw,
                      "ds_substock_summary_detail (substock_summary_code,department_id,icode,"
                      "ds_substockin_detail_id,lot_no,expire_date,balance,unit_balance_price_avg)");
        Rows receiptLines(dw,
                          "ds_substockin_detail (ds_substockin_detail_id,ds_substockin_id,icode,qty_in,"
                          "qty_free,in_price,expire_date,lot_no)");
        Rows issueLines(
            dw,
            "ds_substockout_detail (ds_substockout_detail_id,ds_substockout_id,icode,ds_stockin_detail_id,"
            "ds_substockin_detail_id,lot_no,qty_out)");
        Rows dispensing(local, "opitemrece (hos_guid,hn,icode,qty,vstdate,rxdate,rxtime)");

        dw.runSql(
            "insert into ds_substock_summary (substock_summary_code,department_id,peroid_year,peroid_month,"
            "date_summary,`lock`) values ('25670131',7,'2567','01','2024-01-31','N'),"
            "('25670131',8,'2567','01','2024-01-31','N');"
            "insert into ds_substockin (ds_substockin_id,ds_substockin_date,department_id) values "
            "(1,'2023-12-10 09:00',7),(2,'2024-02-01 00:00',7),(3,'2024-02-29 23:59:59',7),"
            "(4,'2024-03-01 00:00',7),(5,'2024-01-31 23:59:59',7),(6,'2024-02-15 10:00',8),"
            "(7,'2024-02-12 08:30',7);"
            "insert into ds_substockout (ds_substockout_id,ds_substockout_date,stock_department_id) values "
            "(1,'2024-02-01 00:00',7),(2,'2024-02-29 23:59:59',7),(3,'2024-03-01 00:00',7),"
            "(4,'2024-02-10 11:00',8),(5,'2024-02-20 14:00',7);");

        int lot = 0, issueLine = 0, guid = 0;
        for (int i = 1; i <= items; ++i) {
            char code[16];
            std::snprintf(code, sizeof code, "G%05d", i);
            const std::string icode = code;
            const bool paired = i % 5 == 0;
            const std::string hisCode = paired ? "H" + icode.substr(1) : icode;
            products.add(quoted(icode) + ",7," + quoted("Item " + icode) + ",'Y'," +
                         (paired ? quoted(hisCode) : std::string(i % 7 == 0 ? "''" : "NULL")));
            const int lots = pick(1, 2 * lotsPerItem - 1);
            for (int l = 0; l < lots; ++l) {
                ++lot;
                const std::string lotNo =
                    quoted((l % 2 ? " L" : "L") + std::to_string(lot) + (l % 3 ? " " : ""));
                const std::string expire = quoted("2026-0" + std::to_string(pick(1, 9)) + "-15");
                const int kind = pick(0, 9);  // 0-5 brought forward, 6-9 received in or near the month
                if (kind <= 5) {
                    const int balance = kind == 0 ? -pick(1, 20) : kind == 1 ? 0 : pick(1, 200);
                    receiptLines.add(std::to_string(lot) + ",1," + quoted(icode) + ",500,0," + price() + "," +
                                     expire + "," + lotNo);
                    previous.add("'25670131',7," + quoted(icode) + "," + std::to_string(lot) + "," + lotNo +
                                 "," + expire + "," + std::to_string(balance) + "," + price());
                    if (kind == 2)  // another unit's line of the same lot and month
                        previous.add("'25670131',8," + quoted(icode) + "," + std::to_string(lot) + "," +
                                     lotNo + "," + expire + ",999,1.0");
                } else {
                    // 2, 3: first and last moment of February; 4, 5: just outside; 7: inside; 6:
                    // department 8.
                    const int receipt = std::array{2, 3, 4, 5, 6, 7, 7, 7}[std::size_t(pick(0, 7))];
                    receiptLines.add(std::to_string(lot) + "," + std::to_string(receipt) + "," +
                                     quoted(icode) + "," + std::to_string(pick(0, 120)) + "," +
                                     std::to_string(pick(0, 5)) + "," + price() + "," + expire + "," + lotNo);
                }
                if (pick(0, 3) == 0)
                    issueLines.add(std::to_string(++issueLine) + "," + std::to_string(pick(1, 5)) + "," +
                                   quoted(icode) + ",0," + std::to_string(lot) + "," + lotNo + "," +
                                   std::to_string(pick(1, 40)));
            }
            // An issue from a lot of the item that has no line at all.
            if (i % 11 == 0) {
                ++lot;
                receiptLines.add(std::to_string(lot) + ",5," + quoted(icode) + ",10,0," + price() +
                                 ",'2026-01-01','OLD" + std::to_string(lot) + "'");
                issueLines.add(std::to_string(++issueLine) + ",5," + quoted(icode) + ",0," +
                               std::to_string(lot) + ",'OLD',3");
            }
        }
        for (int r = 0; r < dispensingRows; ++r) {
            const int i = pick(1, items);
            char code[16];
            std::snprintf(code, sizeof code, i % 5 == 0 && pick(0, 9) ? "H%05d" : "G%05d", i);
            const int day = pick(0, 31);  // 0: January 31, 30-31: March
            const std::string date =
                day == 0    ? "'2024-01-31'"
                : day >= 30 ? "'2024-03-0" + std::to_string(day - 29) + "'"
                            : "'2024-02-" + std::string(day < 10 ? "0" : "") + std::to_string(day) + "'";
            dispensing.add(quoted("g" + std::to_string(++guid)) + ",'000001'," + quoted(code) + "," +
                           std::to_string(pick(1, 30)) + "," + date + "," + date + ",'10:00:00'");
        }
        for (Rows* rows : {&products, &previous, &receiptLines, &issueLines, &dispensing})
            rows->flush();
    }

private:
    // Collects rows of one table and inserts them a few thousand at a time.
    class Rows {
    public:
        Rows(const TestDatabase& db, std::string target) : db_(db), target_(std::move(target)) {}
        void add(const std::string& values)
        {
            sql_ += (count_ ? ",(" : "insert into " + target_ + " values (") + values + ")";
            if (++count_ == 2000)
                flush();
        }

        void flush()
        {
            if (count_ == 0)
                return;
            db_.runSql(sql_ + ";");
            sql_.clear();
            count_ = 0;
        }

    private:
        const TestDatabase& db_;
        std::string target_;
        std::string sql_;
        int count_ = 0;
    };
};

}  // namespace orvane::test
