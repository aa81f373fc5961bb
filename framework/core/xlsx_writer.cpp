#include "framework/core/xlsx_writer.h"

#include "framework/core/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <xlsxwriter.h>

#include <algorithm>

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

} // namespace

XlsxWriter::XlsxWriter(QString sheetName) : sheetName_(std::move(sheetName).left(31)) {}

void XlsxWriter::set(int row, int column, const QVariant &value, bool bold)
{
    if (row < 1 || column < 1)
        throw Error(
            QStringLiteral("Célula fora da planilha: linha %1, coluna %2.").arg(row).arg(column));
    rows_[row][column] = Cell{value, bold};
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
    int lastColumn = 0;
    lxw_error status = sheet ? LXW_NO_ERROR : LXW_ERROR_MEMORY_MALLOC_FAILED;
    for (auto r = rows_.cbegin(); r != rows_.cend() && status == LXW_NO_ERROR; ++r) {
        for (auto c = r->cbegin(); c != r->cend() && status == LXW_NO_ERROR; ++c) {
            lastColumn = std::max(lastColumn, c.key());
            const auto row = lxw_row_t(r.key() - 1);
            const auto col = lxw_col_t(c.key() - 1);
            lxw_format *format = c->bold ? bold : nullptr;
            if (isNumber(c->value)) {
                if (const auto f = numberFormats.constFind(c.key()); f != numberFormats.cend())
                    format = c->bold ? f->second : f->first;
                status = worksheet_write_number(sheet, row, col, c->value.toDouble(), format);
            } else {
                const QByteArray text = c->value.toString().toUtf8();
                if (const auto f = textFormats.constFind(c.key()); f != textFormats.cend())
                    format = c->bold ? f->second : f->first;
                status = worksheet_write_string(sheet, row, col, text.constData(), format);
            }
        }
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
