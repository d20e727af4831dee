#pragma once

#include <QString>

namespace orvane::portal {

// The user manual: every *.md file of a folder is one chapter, in file-name
// order (so "01-start.md" comes first); a chapter's title is its first "#"
// heading and its anchor is the file name without the number and ".md".
// Read on every request, so an edited chapter shows at once.
class ManualBook {
public:
    explicit ManualBook(QString folder) : folder_(std::move(folder)) {}

    // The whole manual as one HTML page with a table of contents on top.
    QString renderPage() const;

private:
    QString folder_;
};

}  // namespace orvane::portal
