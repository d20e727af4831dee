// The saving process of the crash harness and of the ledger load bench: one
// workstation posting main-store receipts and issues through a LocalSource
// (straight to MariaDB) or a DwSource (through orvane-dw).
//
//   orvane-save-worker receipt ID LINES [--step]
//       one receipt of LINES lines; with --step it writes "STEP name" before
//       each call to the database and waits for a line on standard input
//   orvane-save-worker load SECONDS WORKER
//       receipts and issues of the same items for SECONDS; one "SAVE ms"
//       line per save, then "SAVES count"
//
// Where to save comes from the environment: ORVANE_WORKER_DW
// ("host port user") with ORVANE_WORKER_PASSWORD, else ORVANE_WORKER_DB
// ("host port user database") with ORVANE_WORKER_PASSWORD.
#include "LedgerDocuments.h"
#include "SteppingSource.h"

#include "core/db/DatabaseError.h"
#include "core/db/MysqlSession.h"
#include "core/source/LocalSource.h"
#include "core/util/HeapSettings.h"
#include "core/util/UserError.h"
#include "online/DwSource.h"
#include "stock/CardBook.h"
#include "stock/StockCardPosting.h"

#include <QElapsedTimer>
#include <QStringList>

#include <iostream>
#include <memory>
#include <random>
#include <string>

using namespace orvane;

namespace {

QStringList environmentWords(const char* name)
{
    return QString::fromLocal8Bit(qgetenv(name)).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

struct Workstation {
    MysqlSession session;
    std::unique_ptr<DataSource> source;

    Workstation()
    {
        const QString password = QString::fromLocal8Bit(qgetenv("ORVANE_WORKER_PASSWORD"));
        if (const QStringList dw = environmentWords("ORVANE_WORKER_DW"); dw.size() == 3) {
            DwEndpoint endpoint;
            endpoint.host = dw[0];
            endpoint.port = dw[1].toInt();
            endpoint.user = dw[2];
            endpoint.password = password;
            source = std::make_unique<DwSource>(endpoint);
            return;
        }
        const QStringList db = environmentWords("ORVANE_WORKER_DB");
        if (db.size() != 4)
            throw std::runtime_error("set ORVANE_WORKER_DW or ORVANE_WORKER_DB");
        MysqlParams params;
        params.host = db[0];
        params.port = db[1].toUInt();
        params.user = db[2];
        params.database = db[3];
        params.password = password;
        session.open(params);
        source = std::make_unique<LocalSource>(session);
    }
};

int receipt(DataSource& plain, qint64 id, int lines, bool step)
{
    test::SteppingSource stepping(plain, [step](const char* call) {
        if (!step)
            return;
        std::cout << "STEP " << call << std::endl;
        std::string go;
        std::getline(std::cin, go);
    });
    DataSource& source = stepping;
    const test::LedgerDocument doc = test::ledgerReceipt(source, id, lines, 30);
    StockCardPosting posting(source, CardBook::mainStock());
    for (const CardMovement& m : doc.movements)
        posting.add(m);
    posting.save(doc.deltas);
    std::cout << "DONE" << std::endl;
    return 0;
}

// Receipts of 10 lines and issues of 10 units from this worker's own lots,
// in turn, of the same 10 items every worker uses.
int load(DataSource& source, int seconds, int worker)
{
    struct Lot {
        qint64 id;
        QString icode;
        int left;
    };
    std::vector<Lot> lots;
    std::mt19937 random{std::uint32_t(worker)};
    QElapsedTimer clock;
    clock.start();
    qint64 saves = 0;
    for (qint64 n = 0; clock.elapsed() < seconds * 1000LL; ++n) {
        const qint64 id = qint64(worker) * 200'000 + n;  // line keys id * 1000 + k stay within int
        const bool issue = n % 2 == 1 && lots.size() >= 10;
        test::LedgerDocument doc;
        if (issue) {
            std::vector<std::pair<qint64, QString>> from;
            for (int k = 0; k < 10; ++k) {
                Lot& lot = lots[random() % lots.size()];
                from.emplace_back(lot.id, lot.icode);
                --lot.left;
            }
            doc = test::ledgerIssue(source, id, from);
        } else {
            doc = test::ledgerReceipt(source, id, 10, 10);
        }
        QElapsedTimer saving;
        saving.start();
        StockCardPosting posting(source, CardBook::mainStock());
        posting.setLockTimeout(std::chrono::seconds(60));
        for (const CardMovement& m : doc.movements)
            posting.add(m);
        posting.save(doc.deltas);
        std::cout << "SAVE " << saving.nsecsElapsed() / 1e6 << '\n';
        ++saves;
        if (!issue) {
            for (const CardMovement& m : doc.movements)
                lots.push_back({m.lotId, m.icode, m.qty});
        }
        std::erase_if(lots, [](const Lot& lot) { return lot.left <= 0; });
    }
    std::cout << "SAVES " << saves << std::endl;
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    orvane::keepHeapForLargeResults();
    const QStringList args = [&] {
        QStringList list;
        for (int i = 1; i < argc; ++i)
            list << QString::fromLocal8Bit(argv[i]);
        return list;
    }();
    try {
        Workstation workstation;
        if (args.size() >= 3 && args[0] == QLatin1String("receipt"))
            return receipt(*workstation.source, args[1].toLongLong(), args[2].toInt(),
                           args.contains("--step"));
        if (args.size() == 3 && args[0] == QLatin1String("load"))
            return load(*workstation.source, args[1].toInt(), args[2].toInt());
        std::cerr << "usage: orvane-save-worker receipt ID LINES [--step] | load SECONDS WORKER\n";
        return 2;
    } catch (const DatabaseError& error) {
        std::cerr << "database: " << error.message().toStdString() << std::endl;
    } catch (const UserError& error) {
        std::cerr << "refused: " << error.message().toStdString() << std::endl;
    } catch (const std::exception& error) {
        std::cerr << error.what() << std::endl;
    }
    return 1;
}
