/*
 * Keeps a running trace in a read-only text box, newest line on top, and writes it to a text file
 * on request. The text box is the only store: addLine inserts into its document, lines reads it
 * back, and saveToFile writes what lines returns. The menu action goes through
 * saveToFirstWritable, which tries folders in order, and its exceptions end in the guard around
 * the slot.
 */
#include "core/ui/DebugWindowForm.h"

#include "core/ui/ErrorGuard.h"
#include "core/util/UiServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QTextCursor>
#include <QVBoxLayout>

#include <stdexcept>

namespace orvane {

DebugWindowForm::DebugWindowForm(UiServices& ui, QWidget* parent)
    : QWidget(parent, Qt::Window), ui_(ui), memo_(new QPlainTextEdit(this))
{
    setWindowTitle(QStringLiteral("DebugWindowForm"));
    // Closing destroys the window and its lines, so a plain pointer to it must not be used after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(memo_);
    memo_->setReadOnly(true);
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(memo_, &QPlainTextEdit::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("Save to Text File"), this,
                       guarded(ui_, [this] { saveToProgramFolder(); }));
        menu.exec(memo_->mapToGlobal(at));
    });
    resize(900, 420);
}

void DebugWindowForm::addLine(const QString& line)
{
    // Read-only stops the user's typing but not a cursor on the document.
    QTextCursor cursor(memo_->document());
    cursor.movePosition(QTextCursor::Start);
    // The first line gets no line break, so no blank entry ends the text: adding "a" and then "b"
    // gives "b\na", which lines splits into "b" and "a".
    cursor.insertText(memo_->document()->isEmpty() ? line : line + u'\n');
}

QStringList DebugWindowForm::lines() const
{
    const QString text = memo_->toPlainText();
    // Splitting an empty string would give one empty entry instead of an empty list.
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

QString DebugWindowForm::saveToFile(const QString& folder) const
{
    const QString path = QDir(folder).filePath(QStringLiteral("dq_sql_trace.txt"));
    QFile file(path);
    // Truncate replaces an earlier trace, and Text writes the platform's own line ends.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        throw std::runtime_error("cannot write " + path.toStdString() + ": " +
                                 file.errorString().toStdString());
    const QStringList all = lines();
    for (const QString& line : all)
        file.write(line.toUtf8() + '\n');
    return path;
}

QString DebugWindowForm::saveToFirstWritable(const QStringList& folders) const
{
    // Stops before the last folder, whose error must reach the caller. With two folders only the
    // first is tried here.
    for (qsizetype i = 0; i + 1 < folders.size(); ++i) {
        try {
            return saveToFile(folders[i]);
        } catch (const std::runtime_error&) {
        }
    }
    // Must come before last(), which needs a non-empty list.
    if (folders.isEmpty())
        throw std::runtime_error("no folder to save the trace in");
    return saveToFile(folders.last());
}

void DebugWindowForm::saveToProgramFolder()
{
    const QString path =
        saveToFirstWritable({QCoreApplication::applicationDirPath(),
                             QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)});
    ui_.message(QStringLiteral("save to :") + path + QStringLiteral(" Done.."));
}

}  // namespace orvane
