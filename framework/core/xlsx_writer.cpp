#include "framework/core/xlsx_writer.h"

#include "framework/core/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <xlsxwriter.h>

#include <algorithm>

#if defined(Q_OS_UNIX)
#include <locale.h>
#endif

namespace tarvo {

namespace {

bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

QString shownText(const QVariant &v)
{
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

// libxlsxwriter prints numbers, widths and sizes with the C library, in the process's numeric
// locale, which the application object takes from the system: on a Brazilian workstation it
// would write "2,5", a number no spreadsheet reads. This thread writes the book in C's locale.
class LocaleCNestaThread {
public:
    LocaleCNestaThread()
    {
#if defined(Q_OS_UNIX)
        c_ = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
        if (c_)
            anterior_ = uselocale(c_);
#endif
    }
    ~LocaleCNestaThread()
    {
#if defined(Q_OS_UNIX)
        if (c_) {
            uselocale(anterior_);
            freelocale(c_);
        }
#endif
    }
    LocaleCNestaThread(const LocaleCNestaThread &) = delete;
    LocaleCNestaThread &operator=(const LocaleCNestaThread &) = delete;

private:
#if defined(Q_OS_UNIX)
    locale_t c_ = locale_t(nullptr);
    locale_t anterior_ = locale_t(nullptr);
#endif
};

// libxlsxwriter takes 0 for "no colour" and has its own value for black.
lxw_color_t colour(quint32 rgb)
{
    return rgb == 0 ? lxw_color_t(LXW_COLOR_BLACK) : lxw_color_t(rgb);
}

} // namespace

XlsxWriter::XlsxWriter(QString sheetName) : sheetName_(std::move(sheetName).left(31)) {}

void XlsxWriter::set(int row, int column, const QVariant &value, bool bold)
{
    if (row < 1 || column < 1)
        throw Error(
            QStringLiteral("Célula fora da planilha: linha %1, coluna %2.").arg(row).arg(column));
    rows_[row][column] = Cell{value, bold};
}

void XlsxWriter::set(int row, int column, const QVariant &value, const XlsxCellStyle &style)
{
    set(row, column, value, style.bold);
    rows_[row][column].style = style;
}

void XlsxWriter::setStyle(int row, int column, const XlsxCellStyle &style)
{
    if (row < 1 || column < 1)
        throw Error(
            QStringLiteral("Célula fora da planilha: linha %1, coluna %2.").arg(row).arg(column));
    Cell &c = rows_[row][column];
    c.style = style;
    c.bold = style.bold;
}

void XlsxWriter::merge(int firstRow, int firstColumn, int lastRow, int lastColumn)
{
    if (firstRow < 1 || firstColumn < 1 || lastRow < firstRow || lastColumn < firstColumn)
        throw Error(QStringLiteral("Intervalo fora da planilha: linha %1, coluna %2.")
                        .arg(firstRow)
                        .arg(firstColumn));
    merges_ << Range{firstRow, firstColumn, lastRow, lastColumn};
}

void XlsxWriter::setColumnNumberFormat(int column, const QString &format)
{
    numberFormats_[column] = format;
}

void XlsxWriter::setColumnTextFormat(int column, const QString &format)
{
    textFormats_[column] = format;
}

double XlsxWriter::columnWidth(int column) const
{
    qsizetype longest = 0;
    for (const auto &row : rows_)
        if (const auto it = row.constFind(column); it != row.cend())
            longest = std::max(longest, shownText(it->value).size());
    return std::clamp(double(longest) + 2.0, 8.0, 80.0);
}

QStringList XlsxWriter::sheetNames(const QStringList &wanted)
{
    QStringList out;
    for (const QString &w : wanted) {
        QString base = w;
        for (const QChar c : QStringLiteral("[]:*?/\\"))
            base.replace(c, QLatin1Char('_'));
        base = base.left(31);
        QString name = base;
        for (int n = 2; out.contains(name, Qt::CaseInsensitive); ++n) {
            const QString suffix = QStringLiteral(" (%1)").arg(n);
            name = base.left(31 - suffix.size()) + suffix;
        }
        out << name;
    }
    return out;
}

int XlsxWriter::writeInto(void *book, const QString &sheetName) const
{
    auto *workbook = static_cast<lxw_workbook *>(book);
    const QByteArray name = sheetName.toUtf8();
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, name.constData());
    lxw_format *bold = workbook_add_format(workbook);
    format_set_bold(bold);
    // One format per column's number format, plain and bold.
    QMap<int, std::pair<lxw_format *, lxw_format *>> numberFormats;
    for (auto it = numberFormats_.cbegin(); it != numberFormats_.cend(); ++it) {
        const QByteArray code = it.value().toUtf8();
        lxw_format *plain = workbook_add_format(workbook);
        format_set_num_format(plain, code.constData());
        lxw_format *boldNumber = workbook_add_format(workbook);
        format_set_num_format(boldNumber, code.constData());
        format_set_bold(boldNumber);
        numberFormats[it.key()] = {plain, boldNumber};
    }
    QMap<int, std::pair<lxw_format *, lxw_format *>> textFormats;
    for (auto it = textFormats_.cbegin(); it != textFormats_.cend(); ++it) {
        const QByteArray code = it.value().toUtf8();
        lxw_format *plain = workbook_add_format(workbook);
        format_set_num_format(plain, code.constData());
        lxw_format *boldText = workbook_add_format(workbook);
        format_set_num_format(boldText, code.constData());
        format_set_bold(boldText);
        textFormats[it.key()] = {plain, boldText};
    }
    // One format per look in use, made on first need.
    QMap<QString, lxw_format *> styled;
    const auto styleFormat = [&](const XlsxCellStyle &st, const QString &columnFormat) {
        const QString code = st.numberFormat.isEmpty() ? columnFormat : st.numberFormat;
        const QString key = QStringLiteral("%1|%2|%3|%4|%5%6%7|%8|%9")
                                .arg(st.bold)
                                .arg(st.fill ? qint64(*st.fill) : -1)
                                .arg(st.fontColour ? qint64(*st.fontColour) : -1)
                                .arg(st.centred)
                                .arg(st.thinBorders)
                                .arg(st.thinBottomBorder)
                                .arg(st.thinRightBorder)
                                .arg(st.fontSize)
                                .arg(code);
        if (lxw_format *f = styled.value(key))
            return f;
        lxw_format *f = workbook_add_format(workbook);
        if (st.bold)
            format_set_bold(f);
        if (st.fill) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, colour(*st.fill));
        }
        if (st.fontColour)
            format_set_font_color(f, colour(*st.fontColour));
        if (st.fontSize > 0)
            format_set_font_size(f, st.fontSize);
        if (st.centred)
            format_set_align(f, LXW_ALIGN_CENTER);
        if (st.thinBorders)
            format_set_border(f, LXW_BORDER_THIN);
        if (st.thinBottomBorder)
            format_set_bottom(f, LXW_BORDER_THIN);
        if (st.thinRightBorder)
            format_set_right(f, LXW_BORDER_THIN);
        if (!code.isEmpty()) {
            const QByteArray c = code.toUtf8();
            format_set_num_format(f, c.constData());
        }
        styled[key] = f;
        return f;
    };
    const auto formatOf = [&](int column, const Cell &cell) -> lxw_format * {
        const bool number = isNumber(cell.value);
        if (cell.style)
            return styleFormat(*cell.style, number ? numberFormats_.value(column)
                                                   : textFormats_.value(column));
        if (number)
            if (const auto f = numberFormats.constFind(column); f != numberFormats.cend())
                return cell.bold ? f->second : f->first;
        if (!number)
            if (const auto f = textFormats.constFind(column); f != textFormats.cend())
                return cell.bold ? f->second : f->first;
        return cell.bold ? bold : nullptr;
    };
    const auto write = [&](lxw_row_t row, lxw_col_t col, const Cell &cell, lxw_format *format) {
        if (cell.value.isNull())
            return format ? worksheet_write_blank(sheet, row, col, format) : LXW_NO_ERROR;
        if (isNumber(cell.value))
            return worksheet_write_number(sheet, row, col, cell.value.toDouble(), format);
        const QByteArray text = cell.value.toString().toUtf8();
        return worksheet_write_string(sheet, row, col, text.constData(), format);
    };
    int lastColumn = 0;
    lxw_error status = sheet ? LXW_NO_ERROR : LXW_ERROR_MEMORY_MALLOC_FAILED;
    for (auto r = rows_.cbegin(); r != rows_.cend() && status == LXW_NO_ERROR; ++r) {
        for (auto c = r->cbegin(); c != r->cend() && status == LXW_NO_ERROR; ++c) {
            lastColumn = std::max(lastColumn, c.key());
            const auto row = lxw_row_t(r.key() - 1);
            const auto col = lxw_col_t(c.key() - 1);
            status = write(row, col, *c, formatOf(c.key(), *c));
        }
    }
    // A merged range takes its first cell's look, and that cell's value is written again over
    // the blank the merge leaves.
    for (const Range &m : merges_) {
        if (status != LXW_NO_ERROR)
            break;
        const Cell first = rows_.value(m.firstRow).value(m.firstColumn);
        lxw_format *format = formatOf(m.firstColumn, first);
        const auto row = lxw_row_t(m.firstRow - 1);
        const auto col = lxw_col_t(m.firstColumn - 1);
        status = worksheet_merge_range(sheet, row, col, lxw_row_t(m.lastRow - 1),
                                       lxw_col_t(m.lastColumn - 1), "", format);
        if (status == LXW_NO_ERROR && !first.value.isNull())
            status = write(row, col, first, format);
        // A cell of the range given a look of its own keeps it (a border on the range's edge).
        for (auto r = rows_.lowerBound(m.firstRow);
             r != rows_.cend() && r.key() <= m.lastRow && status == LXW_NO_ERROR; ++r)
            for (auto c = r->lowerBound(m.firstColumn);
                 c != r->cend() && c.key() <= m.lastColumn && status == LXW_NO_ERROR; ++c) {
                if (r.key() == m.firstRow && c.key() == m.firstColumn)
                    continue;
                if (lxw_format *f = formatOf(c.key(), *c))
                    status = worksheet_write_blank(sheet, lxw_row_t(r.key() - 1),
                                                   lxw_col_t(c.key() - 1), f);
            }
        lastColumn = std::max(lastColumn, m.lastColumn);
    }
    for (int column = 1; column <= lastColumn && status == LXW_NO_ERROR; ++column)
        status = worksheet_set_column(sheet, lxw_col_t(column - 1), lxw_col_t(column - 1),
                                      columnWidth(column), nullptr);
    return status;
}

void XlsxWriter::save(const QString &file) const
{
    saveWorkbook({*this}, file);
}

void XlsxWriter::saveWorkbook(const QList<XlsxWriter> &sheets, const QString &file)
{
    const QFileInfo target(file);
    const QString temporary =
        QDir(target.absolutePath())
            .filePath(
                QStringLiteral(".%1.%2.tmp")
                    .arg(target.fileName(), QUuid::createUuid().toString(QUuid::WithoutBraces)));
    const auto fail = [&file](const QString &reason) {
        return Error(QStringLiteral("Erro ao gravar a planilha %1: %2").arg(file, reason));
    };
    const QByteArray temporaryName = QFile::encodeName(temporary);
    const LocaleCNestaThread numerosEmC;
    lxw_workbook *workbook = workbook_new(temporaryName.constData());
    if (!workbook)
        throw fail(QStringLiteral("não foi possível criar o arquivo."));
    QStringList wanted;
    for (const XlsxWriter &s : sheets)
        wanted << s.sheetName();
    const QStringList names = sheetNames(wanted);
    auto status = LXW_NO_ERROR;
    for (qsizetype i = 0; i < sheets.size() && status == LXW_NO_ERROR; ++i)
        status = lxw_error(sheets.at(i).writeInto(workbook, names.at(i)));
    const lxw_error closed = workbook_close(workbook);
    if (status == LXW_NO_ERROR)
        status = closed;
    if (status != LXW_NO_ERROR) {
        QFile::remove(temporary);
        throw fail(QString::fromUtf8(lxw_strerror(status)));
    }
    QFile::remove(file);
    if (!QFile::rename(temporary, file)) {
        QFile::remove(temporary);
        throw fail(QStringLiteral("não foi possível substituir o arquivo."));
    }
}

} // namespace tarvo
