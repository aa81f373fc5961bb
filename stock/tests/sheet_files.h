#pragma once

// Workbooks for the spreadsheet import tests, written by libxlsxwriter as a spreadsheet program
// saves them: each row a list of values (a number as a number cell, a text as a text cell, a
// boolean as a boolean cell, an invalid QVariant as no cell), the first list on row 1.

#include <QFile>
#include <QList>
#include <QScopeGuard>
#include <QString>
#include <QVariant>

#include <xlsxwriter.h>

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace sheet_files {

struct Folha {
    const char *name;
    QList<QVariantList> rows;
};

inline void writeWorkbook(const QString &file, const QList<Folha> &sheets)
{
    // libxlsxwriter prints numbers in the process's numeric locale: C's, as a spreadsheet
    // program saves them, whatever this machine's.
    const std::string numerico = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "C");
    const auto volta = qScopeGuard([&] { std::setlocale(LC_NUMERIC, numerico.c_str()); });
    lxw_workbook *book = workbook_new(QFile::encodeName(file).constData());
    for (const Folha &f : sheets) {
        lxw_worksheet *s = workbook_add_worksheet(book, f.name);
        for (int r = 0; r < f.rows.size(); ++r) {
            for (int c = 0; c < f.rows.at(r).size(); ++c) {
                const QVariant &v = f.rows.at(r).at(c);
                const auto row = lxw_row_t(r);
                const auto col = lxw_col_t(c);
                switch (v.typeId()) {
                case QMetaType::Int:
                case QMetaType::LongLong:
                case QMetaType::Double:
                    worksheet_write_number(s, row, col, v.toDouble(), nullptr);
                    break;
                case QMetaType::Bool:
                    worksheet_write_boolean(s, row, col, v.toBool(), nullptr);
                    break;
                case QMetaType::QString:
                    worksheet_write_string(s, row, col, v.toString().toUtf8().constData(), nullptr);
                    break;
                default:
                    break;
                }
            }
        }
    }
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
}

} // namespace sheet_files
