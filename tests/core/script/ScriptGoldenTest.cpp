// Every tests/script/NAME.pas runs in a fresh interpreter; what it shows
// (ShowMessage, WriteLn) and how it ends (a syntax error with each fault, or
// a run-time error) must equal tests/script/NAME.out line by line. Each
// program finds a small drug list as the record set `fcds`.
#include "ScriptedUi.h"
#include "core/data/RecordSet.h"
#include "core/script/Interpreter.h"
#include "core/script/ScriptError.h"
#include "core/script/ScriptHost.h"
#include "core/scripthost/RecordSetObject.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace orvane::script {
namespace {

const QString kFolder = QStringLiteral(ORVANE_SOURCE_DIR "/tests/script");

class TranscriptUi : public test::ScriptedUi {
public:
    explicit TranscriptUi(QStringList& lines) : lines_(lines) {}
    // Messages and WriteLn output go into the same list as they happen, so the transcript keeps
    // the order in which the program produced them.
    void message(const QString& text) override { lines_ << text; }

private:
    // Only a reference is held, so the list must outlive this object; transcriptOf declares it
    // first for that reason.
    QStringList& lines_;
};

class TranscriptHost : public ScriptHost {
public:
    explicit TranscriptHost(QStringList& lines) : lines_(lines) {}
    void writeLine(const QString& text) override { lines_ << text; }

private:
    QStringList& lines_;
};

QString readText(const QString& path)
{
    QFile file(path);
    // A missing file becomes text and not an empty string. A program without its .out file
    // therefore fails with the path in view, and does not pass for having no output.
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<missing %1>").arg(path);
    return QString::fromUtf8(file.readAll());
}

FieldDef field(const char* name, FieldType type, int size = 0)
{
    FieldDef f;
    f.name = QString::fromUtf8(name);
    f.type = type;
    f.size = size;
    return f;
}

RecordSet drugList()
{
    RecordSet set({field("icode", FieldType::String, 7), field("name", FieldType::String, 100),
                   field("price", FieldType::Double), field("rcvdate", FieldType::Date),
                   field("qty", FieldType::Int32), field("active", FieldType::Boolean)});
    set.appendRow({QStringLiteral("1000001"), QStringLiteral("Paracetamol 500 mg"), 1.5, QDate(2024, 1, 15),
                   qint64(100), true},
                  false);
    set.appendRow({QStringLiteral("1000002"), QStringLiteral("Amoxicillin 250 mg"), 3.25, QDate(2024, 2, 1),
                   qint64(40), false},
                  false);
    // The date and the quantity are null and the name is Thai, so programs can meet empty fields
    // and non-ASCII text in the same list.
    set.appendRow(
        {QStringLiteral("1000003"), QString::fromUtf8("ยาแก้ไอน้ำดำ"), 12.0, QVariant(), QVariant(), true},
        false);
    return set;
}

// Runs one program and returns all it showed, followed by how it ended. Output from before a
// run-time error is kept, since the error line is added to the same list. The record set and the
// interpreter are built anew on each call, so no program sees changes made by another.
QString transcriptOf(const QString& program)
{
    QStringList lines;
    TranscriptUi ui(lines);
    TranscriptHost host(lines);
    RecordSet fcds = drugList();
    Interpreter interpreter(&ui, &host);
    interpreter.registerObject(QStringLiteral("fcds"), std::make_shared<RecordSetObject>(fcds));
    try {
        interpreter.execute(program);
    } catch (const ScriptSyntaxError& e) {
        // A syntax error can carry several faults, and each gets a line of its own.
        for (const Diagnostic& d : e.diagnostics())
            lines << QStringLiteral("syntax error %1").arg(d.text());
    } catch (const ScriptError& e) {
        lines << QStringLiteral("run-time error %1 (%2)").arg(e.text(), e.className());
    }
    // The text ends with a line feed even when nothing was shown, so the .out file needs one at
    // its end too.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

std::vector<std::string> programs()
{
    std::vector<std::string> names;
    // Sorting by name keeps the order of the tests stable. completeBaseName() drops only the last
    // suffix, so "a.b.pas" gives "a.b" and still leads back to its files.
    for (const QFileInfo& f : QDir(kFolder).entryInfoList({QStringLiteral("*.pas")}, QDir::Files, QDir::Name))
        names.push_back(f.completeBaseName().toStdString());
    return names;
}

class ScriptGolden : public ::testing::TestWithParam<std::string> {};

TEST_P(ScriptGolden, transcriptMatchesExpectedOutput)
{
    const QString base = kFolder + QLatin1Char('/') + QString::fromStdString(GetParam());
    const QString expected = readText(base + QStringLiteral(".out"));
    EXPECT_EQ(transcriptOf(readText(base + QStringLiteral(".pas"))).toStdString(), expected.toStdString());
}

// The folder is listed when the test program runs, so a new pair of .pas and .out files becomes a
// test without a change here.
INSTANTIATE_TEST_SUITE_P(Programs, ScriptGolden, ::testing::ValuesIn(programs()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "for-loop" becomes "for_loop". Names must also be unique,
                             // so two programs may not differ only in the replaced characters.
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

}  // namespace
}  // namespace orvane::script
