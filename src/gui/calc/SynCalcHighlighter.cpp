/*
 * Colours each line of the formula editor by running the calculator's token scanner over it. Every
 * token gets the format of its kind, and these formats are built once from the scanner's
 * attributes.
 */
#include "calc/SynCalcHighlighter.h"

#include "widgets/QtText.h"
#include "widgets/ZeltaChemicalPaint.h"

namespace zc {

TSynCalcHighlighter::TSynCalcHighlighter(TSynCalcSyn& syn, QTextDocument* document)
    : QSyntaxHighlighter(document), syn_(syn) {
    // Kinds without an attribute keep an empty format.
    for (int k = 0; k < static_cast<int>(formats_.size()); ++k) {
        const TSynCalcAttribute* a = syn_.KindAttribute(static_cast<TSynCalcTokenKind>(k));
        if (!a) continue;
        QTextCharFormat& f = formats_[k];
        if (a->Foreground) f.setForeground(ColorFromBgr(*a->Foreground));
        if (a->Background) f.setBackground(ColorFromBgr(*a->Background));
        if (a->Bold) f.setFontWeight(QFont::Bold);
    }
}

void TSynCalcHighlighter::highlightBlock(const QString& text) {
    // One byte per UTF-16 unit: the scanner's offsets are the block's positions.
    for (const TSynCalcToken& t : syn_.ScanLine(FromQsChars(text))) {
        // Spaces are left unformatted.
        if (t.Kind == TSynCalcTokenKind::Space) continue;
        setFormat(t.Start, t.Length, formats_[static_cast<int>(t.Kind)]);
    }
}

} // namespace zc
