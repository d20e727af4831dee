#pragma once

#include "core/script/ScriptError.h"
#include "core/script/Token.h"

#include <vector>

namespace orvane::script {

// Splits program text into tokens. Comments ({ }, (* *), //) and compiler
// directives are skipped; 'it''s'#13#10 is one string literal. Faults
// (unterminated string or comment, stray character) are added to
// `diagnostics` and reading goes on. The last token is EndOfFile.
class Lexer {
public:
    Lexer(const QString& text, std::vector<Diagnostic>& diagnostics);
    std::vector<Token> tokenize();

private:
    QChar peek(int ahead = 0) const;
    QChar advance();
    void skipBlank();
    Token identifier();
    Token number();
    Token stringLiteral();
    void fault(SourcePos pos, const QString& message);
    SourcePos here() const { return {line_, column_}; }

    const QString& text_;
    std::vector<Diagnostic>& diagnostics_;
    int index_ = 0;
    int line_ = 1;
    int column_ = 1;
};

}  // namespace orvane::script
