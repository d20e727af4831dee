#pragma once

#include "core/db/TraceSink.h"

#include <QWidget>

class QPlainTextEdit;

namespace orvane {

class UiServices;

// "DebugWindowForm": the statement trace lines of the local session and the
// data-centre client while it is open, newest first. The owner attaches it
// as the sessions' trace sink while it lives. Its pop-up menu saves the
// lines to dq_sql_trace.txt in the program's folder, or in the user's
// documents folder when the program's folder cannot be written (an
// installation under Program Files), and says where.
class DebugWindowForm : public QWidget, public TraceSink {
    Q_OBJECT
public:
    explicit DebugWindowForm(UiServices& ui, QWidget* parent = nullptr);

    void addLine(const QString& line) override;
    QStringList lines() const;
    // Writes every line (newest first) to the file; returns its path.
    // Throws std::runtime_error naming the file when it cannot be written.
    QString saveToFile(const QString& folder) const;
    // saveToFile in the first folder that takes the file; throws the last
    // folder's error when none does.
    QString saveToFirstWritable(const QStringList& folders) const;

private:
    void saveToProgramFolder();

    UiServices& ui_;
    QPlainTextEdit* memo_;
};

}  // namespace orvane
