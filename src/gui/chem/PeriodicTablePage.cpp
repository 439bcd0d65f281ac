/*
 * Paints the periodic table from the picture that DrawPeriodicTable returns for a screen width,
 * with text measured by Qt font metrics. The view does not store the picture: it rebuilds it on
 * every size query and every paint, and fixes its own size to the picture's width and height. A
 * set width, a dictionary reload, a show, and a paint that finds a size mismatch all lead back to
 * FitSize. The page puts the view inside a white scroll area.
 */
#include "chem/PeriodicTablePage.h"

#include "common/MultiLang.h"
#include "widgets/QtText.h"
#include "widgets/ZeltaChemicalPaint.h"

#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace zc {
namespace {

// Both the metrics and the paint use this font, so text is drawn in the same font it was measured
// in.
QFont PtFont(const TPtFont& f) {
    QFont font(QStringLiteral("Liberation Sans"), f.Size);
    font.setBold(f.Bold);
    font.setItalic(f.Italic);
    return font;
}

class TQtPtMetrics : public TPtTextMetrics {
public:
    int TextWidth(const TPtFont& font, const std::string& text) const override {
        return QFontMetrics(PtFont(font)).horizontalAdvance(Qs(text));
    }
    int TextHeight(const TPtFont& font, const std::string&) const override {
        return QFontMetrics(PtFont(font)).height();
    }
};

} // namespace

TPeriodicTableView::TPeriodicTableView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pbMendel"));
    FitSize();
    // Names and headings come from the dictionary: a dictionary loaded again is shown at once.
    Dict().AddListener([view = QPointer<TPeriodicTableView>(this)] {
        // The QPointer becomes null once the view is destroyed, so a listener that outlives the
        // view does nothing.
        if (!view) return;
        view->FitSize();
        view->update();
    });
}

void TPeriodicTableView::SetScreenWidth(int width) {
    screenWidth_ = width;
    FitSize();
    update();
}

int TPeriodicTableView::LayoutScreenWidth() const {
    // A width given through SetScreenWidth wins. Otherwise the width of the view's screen is used,
    // and 1024 when screen() gives none.
    if (screenWidth_ > 0) return screenWidth_;
    const QScreen* s = screen();
    return s ? s->geometry().width() : 1024;
}

TPeriodicPicture TPeriodicTableView::Picture() const {
    return DrawPeriodicTable(LayoutScreenWidth(), TQtPtMetrics());
}

QSize TPeriodicTableView::sizeHint() const {
    const TPeriodicPicture p = Picture();
    return {p.Width, p.Height};
}

void TPeriodicTableView::FitSize() {
    const TPeriodicPicture p = Picture();
    // The comparison skips setFixedSize when the size already matches the picture.
    if (size() != QSize(p.Width, p.Height)) setFixedSize(p.Width, p.Height);
}

void TPeriodicTableView::showEvent(QShowEvent* event) {
    // The view may have come onto another screen since it was built.
    FitSize();
    QWidget::showEvent(event);
}

void TPeriodicTableView::paintEvent(QPaintEvent*) {
    const TPeriodicPicture picture = Picture();
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    for (const TPtItem& item : picture.Items) {
        if (item.Kind == TPtItem::TKind::Box) {
            // The outline and the fill leave out the right and bottom edges, as the table is measured.
            const QRect r(item.Rect.Left, item.Rect.Top, item.Rect.Right - item.Rect.Left - 1,
                          item.Rect.Bottom - item.Rect.Top - 1);
            // A box whose Right equals its Left gets a width of 0 - 1 = -1 and is skipped rather
            // than drawn.
            if (r.width() < 0 || r.height() < 0) continue;
            painter.setPen(QPen(ColorFromBgr(item.Pen), 1));
            painter.setBrush(ColorFromBgr(item.Brush));
            painter.drawRect(r);
            continue;
        }
        const QFont font = PtFont(item.Font);
        painter.setFont(font);
        painter.setPen(ColorFromBgr(item.Color));
        // Item Y is the top of the text. Adding the ascent gives the baseline that drawText takes.
        painter.drawText(QPoint(item.X, item.Y + QFontMetrics(font).ascent()), Qs(item.Text));
    }
    // A move to a screen of the other layout changes the size; not from inside the paint.
    if (size() != QSize(picture.Width, picture.Height)) QTimer::singleShot(0, this, [this] { FitSize(); });
}

TPeriodicTablePage::TPeriodicTablePage(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("sbMendel"));
    scroll_->setBackgroundRole(QPalette::Base);
    QPalette p = scroll_->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Window, Qt::white);
    scroll_->setPalette(p);
    scroll_->setAutoFillBackground(true);
    view_ = new TPeriodicTableView(scroll_);
    scroll_->setWidget(view_);
    // Here widget() is view_. Turning its fill off lets the scroll area's white palette show
    // behind it.
    scroll_->widget()->setAutoFillBackground(false);
    layout->addWidget(scroll_);
}

} // namespace zc
