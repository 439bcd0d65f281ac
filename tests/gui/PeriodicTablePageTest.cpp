// The page "т. Менделеева": the table is painted in both layouts, sharp at twice the pixels, with
// every element's texts inside its cell, in a scroll box of the main window.
#include "chem/PeriodicTablePage.h"
#include "ModalGuard.h"
#include "app/BuiltInDictionary.h"
#include "app/frmZeltaCalc.h"
#include "widgets/QtText.h"

#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

using namespace zc;

namespace {

QFont Font(const TPtFont& f) {
    QFont font(QStringLiteral("Liberation Sans"), f.Size);
    font.setBold(f.Bold);
    font.setItalic(f.Italic);
    return font;
}

QRect Inside(const TPtRect& r) {
    return QRect(QPoint(r.Left + 1, r.Top + 1), QPoint(r.Right - 2, r.Bottom - 2));
}

// How many pixels of the area (logical pixels, scaled by the image's ratio) satisfy `test`.
template <typename TTest> int Count(const QImage& image, const QRect& area, TTest test) {
    const qreal ratio = image.devicePixelRatio();
    const QRect device(QPoint(int(area.left() * ratio), int(area.top() * ratio)),
                       QPoint(int((area.right() + 1) * ratio) - 1, int((area.bottom() + 1) * ratio) - 1));
    int n = 0;
    for (int y = device.top(); y <= device.bottom(); ++y)
        for (int x = device.left(); x <= device.right(); ++x)
            if (test(image.pixelColor(x, y))) ++n;
    return n;
}

} // namespace

class PeriodicTablePageTest : public QObject {
    Q_OBJECT
private:
    test::TModalGuard guard_;

    static QImage Render(TPeriodicTableView& view, qreal ratio) {
        QImage image(view.size() * ratio, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::gray);
        QPainter painter(&image);
        view.render(&painter);
        painter.end();
        return image;
    }

private slots:
    void initTestCase() { LoadBuiltInDictionary(); }
    void cleanup() { ZC_VERIFY_NO_UNEXPECTED_MODAL(guard_); }

    void paintsBothLayouts() {
        TPeriodicTablePage page;
        TPeriodicTableView& view = *page.View();
        for (int screen : {800, 1280}) {
            view.SetScreenWidth(screen);
            const TPeriodicPicture picture = view.Picture();
            QCOMPARE(picture.Metrics.Compact, screen == 800);
            QCOMPARE(view.size(), QSize(picture.Width, picture.Height));
            QCOMPARE(picture.Width, 82 + 11 * picture.Metrics.CellWidth + 1);

            for (qreal ratio : {1.0, 2.0}) {
                const QImage image = Render(view, ratio);
                const auto notWhite = [](const QColor& c) { return c != QColor(Qt::white); };
                const auto reddish = [](const QColor& c) {
                    return c.red() > 150 && c.green() < 110 && c.blue() < 110;
                };
                const auto black = [](const QColor& c) { return c == QColor(Qt::black); };
                const auto dark = [](const QColor& c) {
                    return c.red() < 90 && c.green() < 90 && c.blue() < 90;
                };
                // Hydrogen, iron, cerium and lawrencium cells are filled, with text in them.
                for (int z : {1, 26, 58, 103}) {
                    const QRect cell = Inside(picture.Cells[static_cast<std::size_t>(z)]);
                    QVERIFY2(Count(image, cell, notWhite) > cell.width() * cell.height() * ratio * ratio / 2,
                             qPrintable(QString::number(z)));
                    QVERIFY(Count(image, cell, dark) > 0); // the number and the name
                }
                // Hydrogen's red symbol stands in its cell's upper left quarter.
                const TPtRect& h = picture.Cells[1];
                QVERIFY(Count(image, QRect(h.Left, h.Top, (h.Right - h.Left) / 2, (h.Bottom - h.Top) / 2),
                              reddish) > 4);
                // The frame lines are sharp: where hydrogen's cell meets the row numerals there is a full
                // pixel's width of black and nothing grey, only the two fills beside it.
                const QRect frame(h.Left - 2, h.Top + 4, 4, h.Bottom - h.Top - 8);
                const auto frameOrFill = [](const QColor& c) {
                    return c == QColor(Qt::black) || c == QColor(0xFF, 0xFF, 0xEE) ||
                           c == QColor(0xEE, 0xFF, 0xEE);
                };
                QCOMPARE(Count(image, frame, frameOrFill),
                         int(frame.width() * frame.height() * ratio * ratio));
                QVERIFY(Count(image, frame, black) >= int(frame.height() * ratio * ratio));
                // The pale green headings.
                QVERIFY(Count(image, QRect(2, 2, 10, 10),
                              [](const QColor& c) { return c == QColor(0xEE, 0xFF, 0xEE); }) > 50);
            }
        }
    }

    void everyTextStaysInItsCell() {
        TPeriodicTablePage page;
        for (int screen : {800, 1280}) {
            page.View()->SetScreenWidth(screen);
            const TPeriodicPicture picture = page.View()->Picture();
            std::vector<std::vector<std::pair<QRect, QString>>> byCell(kElementCount + 1);
            for (const TPtItem& item : picture.Items) {
                if (item.Kind != TPtItem::TKind::Text || item.Z == 0) continue;
                const QFontMetrics metrics(Font(item.Font));
                const QRect text(item.X, item.Y, metrics.horizontalAdvance(Qs(item.Text)), metrics.height());
                const TPtRect& c = picture.Cells[static_cast<std::size_t>(item.Z)];
                const QString what = QStringLiteral("%1 in %2").arg(Qs(item.Text)).arg(item.Z);
                QVERIFY2(QRect(QPoint(c.Left + 1, c.Top), QPoint(c.Right - 2, c.Bottom - 1)).contains(text),
                         qPrintable(what));
                // Texts of a cell must not meet in the band of their capitals and digits.
                const QRect ink(item.X, item.Y + metrics.ascent() - metrics.capHeight(),
                                metrics.horizontalAdvance(Qs(item.Text)), metrics.capHeight());
                for (const auto& [other, otherWhat] : byCell[static_cast<std::size_t>(item.Z)])
                    QVERIFY2(!ink.intersects(other), qPrintable(what + QStringLiteral(" on ") + otherWhat));
                byCell[static_cast<std::size_t>(item.Z)].emplace_back(ink, what);
            }
            for (int z = 1; z <= kElementCount; ++z)
                QCOMPARE(byCell[static_cast<std::size_t>(z)].size(),
                         std::size_t{4}); // number, symbol, name, weight
        }
    }

    void inTheMainWindowScrolls() {
        QTemporaryDir dir;
        TZeltaCalcForm form((dir.path() + QStringLiteral("/z_calc.opt")).toStdString(), {});
        form.resize(form.minimumSize());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* page = qobject_cast<TPeriodicTablePage*>(form.ShowPage("taMendel"));
        QVERIFY(page);
        QCOMPARE(page->parentWidget()->objectName(), QStringLiteral("taMendel"));
        QCOMPARE(page->ScrollBox()->widget(), page->View());
        // The whole table can be reached: the scroll range covers what the window does not show.
        QScrollArea* scroll = page->ScrollBox();
        QTRY_COMPARE(scroll->verticalScrollBar()->maximum(),
                     std::max(0, page->View()->height() - scroll->viewport()->height()));
        QCOMPARE(scroll->horizontalScrollBar()->maximum(),
                 std::max(0, page->View()->width() - scroll->viewport()->width()));
    }
};

QTEST_MAIN(PeriodicTablePageTest)
#include "PeriodicTablePageTest.moc"
