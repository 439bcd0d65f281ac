/*
 * Opens Qt file dialogs for opening and saving. Prepare sets up both with Russian type names, a
 * minimum size and column fitting, and Run returns the first chosen file or an empty string.
 */
#include "widgets/FileDialogs.h"

#include "widgets/QtText.h"

#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QTreeView>

namespace zc {
namespace {

// The list's "Тип" column in Russian: Qt's translation leaves "Folder" and "File" in English.
class TRussianIconProvider : public QFileIconProvider {
public:
    QString type(const QFileInfo& info) const override {
        if (info.isRoot()) return QRu("Диск");
        if (info.isDir()) return QRu("Папка");
        if (info.isSymLink() && !info.exists()) return QRu("Ярлык");
        const QString suffix = info.suffix();
        // E.g. "report.zcf" gives "Файл ZCF"; a name without a suffix gives just "Файл".
        return suffix.isEmpty() ? QRu("Файл") : QRu("Файл %1").arg(suffix.toUpper());
    }
};

void Prepare(QFileDialog& dialog) {
    dialog.setOption(QFileDialog::DontUseNativeDialog, false);
    // One provider serves every dialog; it is static because the dialog keeps only its address.
    static TRussianIconProvider provider;
    dialog.setIconProvider(&provider);
    // Grows the dialog to at least 820×480 pixels and never shrinks it.
    dialog.resize(std::max(dialog.width(), 820), std::max(dialog.height(), 480));
    // The columns take the width of what they show once the folder is read.
    if (auto* model = dialog.findChild<QFileSystemModel*>()) {
        QObject::connect(model, &QFileSystemModel::directoryLoaded, &dialog, [&dialog] {
            for (QTreeView* view : dialog.findChildren<QTreeView*>()) {
                QHeaderView* header = view->header();
                // Column 0, the name, is skipped here and sized after the others.
                for (int i = 1; i < header->count(); ++i) view->resizeColumnToContents(i);
                // The name takes what the other columns leave, never so much that they scroll away.
                const int rest = view->viewport()->width() - header->length() + header->sectionSize(0);
                header->resizeSection(0, std::max(rest, 160));
            }
        });
    }
}

// Empty on cancel or when nothing was selected.
QString Run(QFileDialog& dialog) {
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
               ? dialog.selectedFiles().front()
               : QString();
}

} // namespace

QString AskOpenFileName(QWidget* parent, const QString& caption, const QStringList& filters,
                        const QString& folder) {
    QFileDialog dialog(parent, caption, folder);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    Prepare(dialog);
    return Run(dialog);
}

QString AskSaveFileName(QWidget* parent, const QString& caption, const QStringList& filters,
                        const QString& suffix, const QString& selected) {
    QFileDialog dialog(parent, caption);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    if (!suffix.isEmpty()) dialog.setDefaultSuffix(suffix);
    if (!selected.isEmpty()) dialog.selectFile(selected);
    Prepare(dialog);
    return Run(dialog);
}

} // namespace zc
