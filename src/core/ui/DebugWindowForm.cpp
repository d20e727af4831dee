#include "core/ui/DebugWindowForm.h"

#include "core/ui/ErrorGuard.h"
#include "core/util/UiServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QVBoxLayout>

#include <stdexcept>

namespace orvane {

DebugWindowForm::DebugWindowForm(UiServices& ui, QWidget* parent)
    : QWidget(parent, Qt::Window), ui_(ui), memo_(new QPlainTextEdit(this))
{
    setWindowTitle(QStringLiteral("DebugWindowForm"));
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
    QTextCursor cursor(memo_->document());
    cursor.movePosition(QTextCursor::Start);
    cursor.insertText(memo_->document()->isEmpty() ? line : line + u'\n');
}

QStringList DebugWindowForm::lines() const
{
    const QString text = memo_->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

QString DebugWindowForm::saveToFile(const QString& folder) const
{
    const QString path = QDir(folder).filePath(QStringLiteral("dq_sql_trace.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        throw std::runtime_error("cannot write " + path.toStdString() + ": " +
                                 file.errorString().toStdString());
    const QStringList all = lines();
    for (const QString& line : all)
        file.write(line.toUtf8() + '\n');
    return path;
}

void DebugWindowForm::saveToProgramFolder()
{
    const QString path = saveToFile(QCoreApplication::applicationDirPath());
    ui_.message(QStringLiteral("save to :") + path + QStringLiteral(" Done.."));
}

}  // namespace orvane
