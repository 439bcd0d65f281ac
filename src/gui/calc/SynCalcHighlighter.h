#pragma once
// Colours the formula editor's lines with the calculator's token scanner.
#include "calc/SynHighZeltaCalc.h"

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

#include <array>

namespace zc {

class TSynCalcHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    TSynCalcHighlighter(TSynCalcSyn& syn, QTextDocument* document);
    TSynCalcSyn& Syn() { return syn_; }
    // The text format a token kind is drawn with.
    const QTextCharFormat& Format(TSynCalcTokenKind kind) const { return formats_[static_cast<int>(kind)]; }

protected:
    void highlightBlock(const QString& text) override;

private:
    TSynCalcSyn& syn_;
    std::array<QTextCharFormat, 13> formats_;
};

} // namespace zc
