/*
 * Turns the contents of a table view into SYLK, HTML or delimited text and saves or opens the
 * result. readGrid first copies the grid into a plain Table, and each format writer works from
 * that copy alone, so column choice and number detection are settled in one place. gridExportText
 * picks the writer, and exportGrid encodes its text and writes the file. Opening is a separate
 * call, which goes through a replaceable function shared by the whole program.
 */
#include "framework/ui/grid_exporter.h"

#include "framework/core/errors.h"

#include <QAbstractItemModel>
#include <QDesktopServices>
#include <QHeaderView>
#include <QSaveFile>
#include <QTableView>
#include <QUrl>

namespace tarvo::ui {

namespace {

// The number flag decides the form of the cell later: SYLK leaves numbers unquoted and HTML aligns
// them to the right. Delimited text ignores it.
struct Cell {
    QString text;
    bool number = false;
};

struct Table {
    QStringList titles;
    QList<QList<Cell>> rows;
};

// Goes by the stored type, not the look of the text: a code such as "00123" held as a string stays
// text and keeps its zeros.
bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// The record number comes first, then the visible columns in the order the user sees them.
Table readGrid(const QTableView &grid)
{
    Table table;
    const QAbstractItemModel *model = grid.model();
    if (!model)
        return table;
    const QHeaderView *header = grid.horizontalHeader();
    QList<int> columns;
    // Walks the positions on screen and maps each to its model column, so columns the user dragged
    // are exported where they appear.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical >= 0 && !grid.isColumnHidden(logical))
            columns.append(logical);
    }
    table.titles.append(QStringLiteral("Nº"));
    for (int column : columns)
        table.titles.append(model->headerData(column, Qt::Horizontal).toString());
    for (int row = 0; row < model->rowCount(); ++row) {
        QList<Cell> cells;
        cells.append({QString::number(row + 1), true});
        for (int column : columns) {
            const QModelIndex index = model->index(row, column);
            const QVariant raw = index.data(Qt::EditRole);
            // Numbers are taken from the edit value, without display formatting: 1234.5 shown as
            // "1.234,50" is exported as "1234.5". A null number falls back to its displayed text
            // and counts as text.
            const bool number = isNumber(raw) && !raw.isNull();
            cells.append(
                {number ? raw.toString() : index.data(Qt::DisplayRole).toString(), number});
        }
        table.rows.append(cells);
    }
    return table;
}

// Each field is quoted, so delimiters and line breaks inside it do no harm to the layout; inner
// quotes are doubled, and 5" pipe becomes "5"" pipe".
QString quoted(const QString &text)
{
    QString doubled = text;
    doubled.replace(u'"', QLatin1String("\"\""));
    return u'"' + doubled + u'"';
}

QString delimited(const Table &table, QChar delimiter)
{
    QString out;
    auto line = [&](const QStringList &fields) {
        QStringList parts;
        for (const QString &field : fields)
            parts.append(quoted(field));
        out += parts.join(delimiter) + QLatin1String("\r\n");
    };
    line(table.titles);
    for (const auto &row : table.rows) {
        QStringList fields;
        for (const Cell &cell : row)
            fields.append(cell.text);
        line(fields);
    }
    return out;
}

// A semicolon separates fields in SYLK and is doubled to stand for itself. A line break would end
// the record, so it becomes a space.
QString sylkText(const QString &text)
{
    QString escaped = text;
    escaped.replace(u';', QLatin1String(";;"));
    escaped.replace(u'\n', u' ');
    escaped.replace(u'\r', u' ');
    return escaped;
}

QString sylk(const Table &table)
{
    QString out = QStringLiteral("ID;PTARVO;N;E\r\n");
    auto cell = [&](int row, int column, const Cell &value) {
        out += QStringLiteral("C;Y%1;X%2;K").arg(row).arg(column);
        // Double quotes enclose the text, so those inside it are turned into apostrophes.
        out += value.number ? value.text : u'"' + sylkText(value.text).replace(u'"', u'\'') + u'"';
        out += QLatin1String("\r\n");
    };
    for (int column = 0; column < table.titles.size(); ++column)
        cell(1, column + 1, {table.titles.at(column), false});
    // SYLK counts from 1 and the titles hold row 1, so the first data row, index 0, goes to Y2.
    for (int row = 0; row < table.rows.size(); ++row)
        for (int column = 0; column < table.rows.at(row).size(); ++column)
            cell(row + 2, column + 1, table.rows.at(row).at(column));
    out += QLatin1String("E\r\n");
    return out;
}

QString html(const Table &table, const QString &title)
{
    QString out = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>");
    out += title.toHtmlEscaped() + QLatin1String("</title></head><body>\n");
    if (!title.isEmpty())
        out += QLatin1String("<h3>") + title.toHtmlEscaped() + QLatin1String("</h3>\n");
    out += QLatin1String("<table border=\"1\" cellspacing=\"0\">\n<tr>");
    for (const QString &t : table.titles)
        out += QLatin1String("<th>") + t.toHtmlEscaped() + QLatin1String("</th>");
    out += QLatin1String("</tr>\n");
    for (int row = 0; row < table.rows.size(); ++row) {
        // Alternating rows in the grid's light grey.
        out +=
            row % 2 ? QStringLiteral("<tr style=\"background:#dadada\">") : QStringLiteral("<tr>");
        for (const Cell &c : table.rows.at(row)) {
            out += c.number ? QStringLiteral("<td align=\"right\">") : QStringLiteral("<td>");
            out += c.text.toHtmlEscaped() + QLatin1String("</td>");
        }
        out += QLatin1String("</tr>\n");
    }
    out += QLatin1String("</table>\n</body></html>\n");
    return out;
}

// Holds the one opener that setExportedFileOpener stores and openExportedFile reads; it starts
// empty.
FileOpener &opener()
{
    static FileOpener instance;
    return instance;
}

} // namespace

QString gridExportText(const QTableView &grid, GridExportType type, QChar delimiter)
{
    const Table table = readGrid(grid);
    switch (type) {
    case GridExportType::Sylk:
        return sylk(table);
    case GridExportType::Html: {
        // A window may title its grid's export itself (the grid's "exportTitle" property).
        const QString own = grid.property("exportTitle").toString();
        // The grid's own title wins, then the title of the window it sits in.
        return html(table, !own.isEmpty()    ? own
                           : grid.window() ? grid.window()->windowTitle()
                                           : QString());
    }
    case GridExportType::Text:
        break;
    }
    return delimited(table, delimiter);
}

void exportGrid(const QTableView &grid, GridExportType type, const QString &path, QChar delimiter)
{
    // The text is complete before the file is opened, so the grid is not read while writing.
    const QString text = gridExportText(grid, type, delimiter);
    // Written under a temporary name and renamed when whole: a failure leaves the old file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(path));
    // HTML must be UTF-8 because its head declares that charset; delimited text uses it too, while
    // SYLK goes out as Latin-1.
    const QByteArray bytes = type == GridExportType::Sylk ? text.toLatin1() : text.toUtf8();
    // The target is replaced only by commit(), so a short write and a failed commit are reported
    // alike.
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw Error(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(path));
}

void setExportedFileOpener(FileOpener abridor)
{
    opener() = std::move(abridor);
}

void openExportedFile(const QString &path)
{
    // Without an opener set, or after an empty one is set, the desktop's default program for the
    // file type is used.
    if (opener())
        opener()(path);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace tarvo::ui
