/*
 * Runs the open, save, colour, font and print dialogs from the settings a CommonDialog holds in
 * its public fields, and writes the user's choices back into those fields. Each Show call goes
 * through show, which hands the object to the dialog backend that PlatformServices provides.
 * QtDialogBackend is the Qt backend: it builds each dialog from the fields and copies the result
 * back only when the user accepts. A refused dialog returns false and, when CancelError is set,
 * records CancelErrorNumber as the last error.
 */
#include "platform/CommonDialog.h"

#include "platform/LocaleText.h"
#include "platform/OleColor.h"
#include "platform/PlatformServices.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QPrintDialog>
#include <QPrinter>

// Filter holds description and pattern pairs separated by bars; for example
// "Dokumenty|*.rtf;*.txt" gives "Dokumenty (*.rtf *.txt)". A last part without a partner is
// dropped.
QStringList CommonDialog::nameFilters() const
{
    QStringList out;
    const QStringList parts = Filter.split(u'|');
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString desc = parts.at(i);
        const QString patterns = QString(parts.at(i + 1)).replace(u';', u' ');
        // A description whose bracket does not already show the patterns gets its bracket
        // replaced: "RTF (*.x)" with the pattern *.rtf becomes "RTF (*.rtf)".
        if (!desc.contains(u'('))
            desc += QStringLiteral(" (") + patterns + u')';
        else if (!desc.contains(patterns))
            desc = desc.left(desc.indexOf(u'(')).trimmed() + QStringLiteral(" (") + patterns + u')';
        out << desc;
    }
    return out;
}

bool CommonDialog::show(Kind kind)
{
    // Cleared on every run, so the error from an earlier cancel does not outlive the next dialog.
    m_lastError = 0;
    const bool ok = PlatformServices::dialogs().run(kind, *this);
    if (!ok && CancelError)
        m_lastError = CancelErrorNumber;
    return ok;
}

bool CommonDialog::ShowOpen()
{
    return show(OpenDialog);
}

bool CommonDialog::ShowSave()
{
    // Only a name whose last part has no dot at all gets the extension. With DefaultExt rtf, notes
    // becomes notes.rtf, while notes. is kept as typed.
    if (!show(SaveDialog))
        return false;
    // A name typed without an extension gets the default one.
    if (!FileName.isEmpty() && !DefaultExt.isEmpty() && QFileInfo(FileName).suffix().isEmpty() &&
        !QFileInfo(FileName).fileName().contains(u'.'))
        FileName += u'.' + DefaultExt;
    return true;
}

bool CommonDialog::ShowColor()
{
    return show(ColorDialog);
}
bool CommonDialog::ShowFont()
{
    return show(FontDialog);
}
bool CommonDialog::ShowPrinter()
{
    return show(PrinterDialog);
}

namespace {

// Qt's file list writes the files' sizes and times in the system's language; the
// program writes them the Czech way (times with the year in full) whatever the language.
class CzechFileList : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (!files || role != Qt::DisplayRole)
            return QIdentityProxyModel::data(index, role);
        const QModelIndex file = mapToSource(index);
        const QLocale locale;
        // Folders keep Qt's own size text.
        if (index.column() == SizeColumn && !files->isDir(file))
            return locale.formattedDataSize(files->size(file));
        if (index.column() == TimeColumn) {
            const QDateTime time = files->lastModified(file);
            // A file without a valid time keeps Qt's text.
            if (time.isValid())
                return LocaleText::shortDate(time.date(), locale) + u' ' +
                       locale.toString(time.time(), QLocale::ShortFormat);
        }
        return QIdentityProxyModel::data(index, role);
    }

private:
    // The columns of Qt's file list: name, size, type, date modified.
    static constexpr int SizeColumn = 1;
    static constexpr int TimeColumn = 3;
};

} // namespace

bool QtDialogBackend::run(CommonDialog::Kind kind, CommonDialog &d)
{
    // The dialogs are owned by whichever window is active, which may be none.
    QWidget *parent = QApplication::activeWindow();
    switch (kind) {
    case CommonDialog::OpenDialog:
    case CommonDialog::SaveDialog: {
        QFileDialog fd(parent, d.DialogTitle);
        fd.setOption(QFileDialog::DontUseNativeDialog);
        fd.setProxyModel(new CzechFileList(&fd));
        fd.setAcceptMode(kind == CommonDialog::OpenDialog ? QFileDialog::AcceptOpen
                                                          : QFileDialog::AcceptSave);
        fd.setFileMode(kind == CommonDialog::OpenDialog ? QFileDialog::ExistingFile
                                                        : QFileDialog::AnyFile);
        const QStringList filters = d.nameFilters();
        fd.setNameFilters(filters);
        // FilterIndex counts from one; a value out of range leaves Qt's default choice.
        if (d.FilterIndex >= 1 && d.FilterIndex <= filters.size())
            fd.selectNameFilter(filters.at(d.FilterIndex - 1));
        if (kind == CommonDialog::SaveDialog) {
            fd.setDefaultSuffix(d.DefaultExt);
            // Without OverwritePrompt in Flags, an existing file is accepted without asking.
            if (!(d.Flags & CommonDialog::OverwritePrompt))
                fd.setOption(QFileDialog::DontConfirmOverwrite);
        }
        const QFileInfo fi(d.FileName);
        // InitDir wins when it is an existing folder. Otherwise an absolute FileName supplies the
        // starting folder. Only the last part of FileName is preselected.
        if (!d.InitDir.isEmpty() && QFileInfo(d.InitDir).isDir())
            fd.setDirectory(d.InitDir);
        else if (!d.FileName.isEmpty() && fi.isAbsolute())
            fd.setDirectory(fi.absolutePath());
        if (!d.FileName.isEmpty())
            fd.selectFile(fi.fileName());
        if (fd.exec() != QDialog::Accepted || fd.selectedFiles().isEmpty())
            return false;
        d.FileName = QDir::toNativeSeparators(fd.selectedFiles().constFirst());
        // Written back as a one-based index, or zero if the chosen filter is not in the list.
        d.FilterIndex = int(filters.indexOf(fd.selectedNameFilter())) + 1;
        return true;
    }
    case CommonDialog::ColorDialog: {
        QColorDialog cd(OleColor::toColor(d.Color), parent);
        cd.setOption(QColorDialog::DontUseNativeDialog);
        if (!d.DialogTitle.isEmpty())
            cd.setWindowTitle(d.DialogTitle);
        if (cd.exec() != QDialog::Accepted)
            return false;
        d.Color = OleColor::fromColor(cd.selectedColor());
        return true;
    }
    case CommonDialog::FontDialog: {
        // An empty FontName starts the dialog on Arial, and a size of zero or less keeps the
        // font's default size.
        QFont f(d.FontName.isEmpty() ? QStringLiteral("Arial") : d.FontName);
        if (d.FontSize > 0)
            f.setPointSizeF(d.FontSize);
        f.setBold(d.FontBold);
        f.setItalic(d.FontItalic);
        f.setUnderline(d.FontUnderline);
        f.setStrikeOut(d.FontStrikethru);
        QFontDialog fd(f, parent);
        fd.setOption(QFontDialog::DontUseNativeDialog);
        if (!d.DialogTitle.isEmpty())
            fd.setWindowTitle(d.DialogTitle);
        if (fd.exec() != QDialog::Accepted)
            return false;
        const QFont r = fd.selectedFont();
        d.FontName = r.family();
        d.FontSize = r.pointSizeF();
        d.FontBold = r.bold();
        d.FontItalic = r.italic();
        d.FontUnderline = r.underline();
        d.FontStrikethru = r.strikeOut();
        return true;
    }
    case CommonDialog::PrinterDialog: {
        // The printer comes from PlatformServices, so the choices made in this dialog stay with it
        // for printing.
        QPrinter &printer = PlatformServices::printer();
        QPrintDialog pd(&printer, parent);
        if (!d.DialogTitle.isEmpty())
            pd.setWindowTitle(d.DialogTitle);
        // The page bounds apply only when Max is above zero, and the lowest page is at least one.
        if (d.Max > 0)
            pd.setMinMax(qMax(1, d.Min), d.Max);
        if (d.FromPage > 0 && d.ToPage >= d.FromPage) {
            pd.setFromTo(d.FromPage, d.ToPage);
            pd.setPrintRange(QAbstractPrintDialog::PageRange);
        }
        if (pd.exec() != QDialog::Accepted)
            return false;
        // A page range is stored as chosen; any other range is reported as zero to zero.
        if (pd.printRange() == QAbstractPrintDialog::PageRange) {
            d.FromPage = pd.fromPage();
            d.ToPage = pd.toPage();
        } else {
            d.FromPage = 0;
            d.ToPage = 0;
        }
        return true;
    }
    }
    return false;
}
