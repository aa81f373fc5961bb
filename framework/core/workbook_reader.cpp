#include "framework/core/workbook_reader.h"

#include "framework/core/errors.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QXmlStreamReader>

#include <freexl.h>
#include <zip.h>

#include <cmath>
#include <memory>

namespace tarvo {

namespace {

// A workbook part larger than this is refused rather than inflated in memory.
constexpr zip_uint64_t kLargestPart = 256ull * 1024 * 1024;
// Cells of the dense grid a sheet gives (rows × columns between its first and last used cell).
constexpr qint64 kLargestGrid = 20'000'000;

// The cells with a value, row by row as the file gives them (in order, as spreadsheet
// programs write them; sorted once at the end when a file does not).
class CellMap {
public:
    void set(int row, int column, const QString &text)
    {
        if (rows_.isEmpty() || rows_.last().number != row) {
            if (!rows_.isEmpty() && rows_.last().number > row)
                sorted_ = false;
            rows_.append(Row{row, {}});
        }
        QList<std::pair<int, QString>> &cells = rows_.last().cells;
        if (!cells.isEmpty() && cells.last().first >= column)
            sorted_ = false;
        cells.append({column, text});
    }
    bool isEmpty() const { return rows_.isEmpty(); }

    struct Row {
        int number;
        QList<std::pair<int, QString>> cells;
    };
    // Rows ascending, each row's cells ascending; a later cell wins over an earlier one.
    const QList<Row> &rows()
    {
        if (!sorted_) {
            QMap<int, QMap<int, QString>> merged;
            for (const Row &row : rows_)
                for (const auto &cell : row.cells)
                    merged[row.number][cell.first] = cell.second;
            rows_.clear();
            for (auto r = merged.cbegin(); r != merged.cend(); ++r) {
                Row row{r.key(), {}};
                for (auto c = r->cbegin(); c != r->cend(); ++c)
                    row.cells.append({c.key(), c.value()});
                rows_.append(row);
            }
            sorted_ = true;
        }
        return rows_;
    }

private:
    QList<Row> rows_;
    bool sorted_ = true;
};

QString cellName(int row, int column)
{
    return workbookColumnName(column) + QString::number(row);
}

// A number as the reader's value text: digits when whole, else a quoted decimal.
QString numberText(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("null");
    if (value == std::trunc(value) && std::fabs(value) < 1e18)
        return QString::number(qint64(value));
    QString text = QString::number(value, 'f', 10);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString dateText(const QDateTime &when)
{
    if (when.time() == QTime(0, 0))
        return when.date().toString(QStringLiteral("dd/MM/yyyy"));
    return when.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

// A serial day number of the workbook's date system as a date text.
QString serialDateText(double serial, bool from1904)
{
    // Day 60 of the 1900 system is the 29 February 1900 that never was.
    const QDate base = from1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    if (serial >= 0 && serial < 1 && !from1904)
        return QTime(0, 0).addSecs(int(qRound64(serial * 86400.0))).toString(QStringLiteral("hh:mm:ss"));
    if (!from1904 && serial < 61)
        serial += 1;
    const double days = std::floor(serial);
    const qint64 seconds = qRound64((serial - days) * 86400.0);
    return dateText(QDateTime(base.addDays(qint64(days)), QTime(0, 0)).addSecs(seconds));
}

// ---- .xlsx ----

class ZipArchive {
public:
    explicit ZipArchive(const QString &file)
    {
        int error = 0;
        archive_ = zip_open(QFile::encodeName(file).constData(), ZIP_RDONLY, &error);
        if (!archive_)
            throw Error(QStringLiteral("O arquivo está danificado ou não é uma planilha XLSX."));
    }
    ~ZipArchive() { zip_discard(archive_); }
    ZipArchive(const ZipArchive &) = delete;
    ZipArchive &operator=(const ZipArchive &) = delete;

    bool has(const QString &name) const
    {
        return zip_name_locate(archive_, name.toUtf8().constData(), 0) >= 0;
    }

    QByteArray read(const QString &name) const
    {
        const QByteArray entry = name.toUtf8();
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat(archive_, entry.constData(), 0, &st) != 0)
            throw Error(QStringLiteral("A parte \"%1\" não existe na planilha.").arg(name));
        if (!(st.valid & ZIP_STAT_SIZE) || st.size > kLargestPart)
            throw Error(QStringLiteral("A parte \"%1\" da planilha é grande demais.").arg(name));
        zip_file_t *f = zip_fopen(archive_, entry.constData(), 0);
        if (!f)
            throw Error(QStringLiteral("A parte \"%1\" da planilha está danificada.").arg(name));
        QByteArray data(qsizetype(st.size), '\0');
        const zip_int64_t n = zip_fread(f, data.data(), st.size);
        zip_fclose(f);
        if (n != zip_int64_t(st.size))
            throw Error(QStringLiteral("A parte \"%1\" da planilha está danificada.").arg(name));
        return data;
    }

private:
    zip_t *archive_ = nullptr;
};

void checkXml(const QXmlStreamReader &xml, const QString &part)
{
    if (xml.hasError())
        throw Error(QStringLiteral("A parte \"%1\" da planilha está danificada (%2).")
                        .arg(part, xml.errorString()));
}

QStringList readSharedStrings(const ZipArchive &zip)
{
    const QString part = QStringLiteral("xl/sharedStrings.xml");
    QStringList strings;
    if (!zip.has(part))
        return strings;
    QXmlStreamReader xml(zip.read(part));
    QString current;
    int phonetic = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        const auto name = xml.name();
        if (xml.isStartElement()) {
            if (name == u"si")
                current.clear();
            else if (name == u"rPh")
                ++phonetic;
            else if (name == u"t" && phonetic == 0)
                current += xml.readElementText();
        } else if (xml.isEndElement()) {
            if (name == u"si")
                strings << current;
            else if (name == u"rPh")
                --phonetic;
        }
    }
    checkXml(xml, part);
    return strings;
}

bool isDateFormatCode(QString code)
{
    // Quoted literals, escaped characters and [colour]/[$-locale] sections say nothing of dates.
    QString plain;
    bool quoted = false;
    int bracket = 0;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (c == u'"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == u'\\')
            ++i;
        else if (c == u'[')
            ++bracket;
        else if (c == u']')
            bracket = qMax(0, bracket - 1);
        else if (bracket == 0)
            plain += c.toLower();
    }
    if (plain.contains(u"general"))
        return false;
    for (const QChar c : plain)
        if (c == u'd' || c == u'm' || c == u'y' || c == u'h' || c == u's')
            return true;
    return false;
}

bool isBuiltInDateFormat(int id)
{
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) ||
           (id >= 50 && id <= 58);
}

// For each cell format (cellXfs order), whether it shows a date.
QList<bool> readDateFormats(const ZipArchive &zip)
{
    const QString part = QStringLiteral("xl/styles.xml");
    QList<bool> dates;
    if (!zip.has(part))
        return dates;
    QSet<int> customDates;
    QXmlStreamReader xml(zip.read(part));
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        xml.readNext();
        const auto name = xml.name();
        if (xml.isEndElement() && name == u"cellXfs")
            inCellXfs = false;
        if (!xml.isStartElement())
            continue;
        const auto attributes = xml.attributes();
        if (name == u"numFmt") {
            if (isDateFormatCode(attributes.value(QLatin1String("formatCode")).toString()))
                customDates.insert(attributes.value(QLatin1String("numFmtId")).toInt());
        } else if (name == u"cellXfs") {
            inCellXfs = true;
        } else if (name == u"xf" && inCellXfs) {
            const int id = attributes.value(QLatin1String("numFmtId")).toInt();
            dates << (customDates.contains(id) || isBuiltInDateFormat(id));
        }
    }
    checkXml(xml, part);
    return dates;
}

struct SheetEntry {
    QString name;
    QString part;
};

QString resolveTarget(const QString &target)
{
    if (target.startsWith(u'/'))
        return target.mid(1);
    return QStringLiteral("xl/") + target;
}

QList<SheetEntry> readSheetList(const ZipArchive &zip, bool &from1904)
{
    const QString relsPart = QStringLiteral("xl/_rels/workbook.xml.rels");
    QHash<QString, QString> targets;
    QXmlStreamReader rels(zip.read(relsPart));
    while (!rels.atEnd())
        if (rels.readNext() == QXmlStreamReader::StartElement && rels.name() == u"Relationship")
            targets.insert(rels.attributes().value(QLatin1String("Id")).toString(),
                           resolveTarget(rels.attributes().value(QLatin1String("Target")).toString()));
    checkXml(rels, relsPart);

    const QString bookPart = QStringLiteral("xl/workbook.xml");
    QList<SheetEntry> sheets;
    QXmlStreamReader book(zip.read(bookPart));
    from1904 = false;
    while (!book.atEnd()) {
        if (book.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto attributes = book.attributes();
        if (book.name() == u"workbookPr") {
            const auto value = attributes.value(QLatin1String("date1904"));
            from1904 = value == u"1" || value == u"true";
        } else if (book.name() == u"sheet") {
            QString id;
            for (const auto &a : attributes)
                if (a.name() == u"id")
                    id = a.value().toString();
            const QString part = targets.value(id);
            if (part.isEmpty())
                throw Error(QStringLiteral("A planilha \"%1\" não tem conteúdo na pasta de trabalho.")
                                .arg(attributes.value(QLatin1String("name")).toString()));
            sheets << SheetEntry{attributes.value(QLatin1String("name")).toString(), part};
        }
    }
    checkXml(book, bookPart);
    return sheets;
}

// "B12" → row 12, column 2; false when the reference is not one.
bool parseReference(QStringView ref, int &row, int &column)
{
    column = 0;
    qsizetype i = 0;
    for (; i < ref.size() && ref.at(i).isLetter(); ++i) {
        column = column * 26 + (ref.at(i).toUpper().unicode() - 'A' + 1);
        if (column > 16384)
            return false;
    }
    bool ok = false;
    row = ref.mid(i).toInt(&ok);
    return ok && column > 0 && row > 0 && i > 0;
}

struct XlsxContext {
    QStringList strings;
    QList<bool> dateFormats;
    bool from1904 = false;
};

struct RawCell {
    QString ref;
    QString type;
    int style = 0;
    QString value;
    bool hasValue = false;
    bool hasFormula = false;
};

QString xlsxCellText(const RawCell &cell, const XlsxContext &context)
{
    const auto refuse = [&cell](const QString &why) {
        return Error(QStringLiteral("A célula %1 %2").arg(cell.ref, why));
    };
    if (cell.type == u"e")
        throw refuse(QStringLiteral("tem um valor de erro (%1).").arg(cell.value));
    if (!cell.hasValue) {
        if (cell.hasFormula)
            throw refuse(QStringLiteral("tem uma fórmula gravada sem o seu resultado."));
        return QStringLiteral("null");
    }
    if (cell.type == u"s") {
        bool ok = false;
        const int index = cell.value.toInt(&ok);
        if (!ok || index < 0 || index >= context.strings.size())
            throw refuse(QStringLiteral("aponta um texto que a planilha não tem."));
        return context.strings.at(index);
    }
    if (cell.type == u"str" || cell.type == u"inlineStr")
        return cell.value;
    if (cell.type == u"b")
        return cell.value.trimmed() == u"1" ? QStringLiteral("true") : QStringLiteral("false");
    if (cell.type == u"d") {
        const QDateTime when = QDateTime::fromString(cell.value, Qt::ISODate);
        if (!when.isValid())
            throw refuse(QStringLiteral("tem uma data que não é válida."));
        return dateText(when);
    }
    bool ok = false;
    const double number = cell.value.trimmed().toDouble(&ok);
    if (!ok)
        throw refuse(QStringLiteral("tem um número que não é válido (%1).").arg(cell.value));
    if (context.dateFormats.value(cell.style, false))
        return serialDateText(number, context.from1904);
    return numberText(number);
}

CellMap readXlsxSheet(const ZipArchive &zip, const QString &part, const XlsxContext &context)
{
    CellMap cells;
    QXmlStreamReader xml(zip.read(part));
    RawCell cell;
    bool inCell = false;
    int nextRow = 0;
    int nextColumn = 1;
    while (!xml.atEnd()) {
        xml.readNext();
        const auto name = xml.name();
        if (xml.isStartElement()) {
            const auto attributes = xml.attributes();
            if (name == u"row") {
                const auto r = attributes.value(QLatin1String("r"));
                nextRow = r.isEmpty() ? nextRow + 1 : r.toInt();
                nextColumn = 1;
            } else if (name == u"c") {
                cell = RawCell{};
                cell.ref = attributes.value(QLatin1String("r")).toString();
                if (cell.ref.isEmpty())
                    cell.ref = cellName(nextRow, nextColumn);
                cell.type = attributes.value(QLatin1String("t")).toString();
                cell.style = attributes.value(QLatin1String("s")).toInt();
                inCell = true;
            } else if (inCell && name == u"v") {
                cell.value = xml.readElementText();
                cell.hasValue = true;
            } else if (inCell && name == u"f") {
                cell.hasFormula = true;
                xml.skipCurrentElement();
            } else if (inCell && name == u"is") {
                cell.value.clear();
                cell.hasValue = true;
            } else if (inCell && name == u"t" && cell.type == u"inlineStr") {
                cell.value += xml.readElementText();
            } else if (inCell && name == u"rPh") {
                xml.skipCurrentElement();
            }
        } else if (xml.isEndElement() && name == u"c") {
            inCell = false;
            int row = 0;
            int column = 0;
            if (!parseReference(cell.ref, row, column))
                throw Error(QStringLiteral("A referência de célula \"%1\" não é válida.").arg(cell.ref));
            nextColumn = column + 1;
            const QString text = xlsxCellText(cell, context);
            if (text != u"null")
                cells.set(row, column, text);
        }
    }
    checkXml(xml, part);
    return cells;
}

// ---- .xls ----

class XlsHandle {
public:
    explicit XlsHandle(const QString &file)
    {
        if (freexl_open(QFile::encodeName(file).constData(), &handle_) != FREEXL_OK)
            throw Error(QStringLiteral("O arquivo está danificado ou não é uma planilha XLS."));
    }
    ~XlsHandle()
    {
        if (handle_)
            freexl_close(handle_);
    }
    XlsHandle(const XlsHandle &) = delete;
    XlsHandle &operator=(const XlsHandle &) = delete;
    const void *get() const { return handle_; }

private:
    const void *handle_ = nullptr;
};

QString xlsCellText(const FreeXL_CellValue &cell, int row, int column)
{
    const auto text = [&cell] { return QString::fromUtf8(cell.value.text_value); };
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return QString::number(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return numberText(cell.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        return text();
    case FREEXL_CELL_DATE:
        return QDate::fromString(text(), Qt::ISODate).toString(QStringLiteral("dd/MM/yyyy"));
    case FREEXL_CELL_DATETIME:
        return dateText(QDateTime::fromString(text(), QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    case FREEXL_CELL_TIME:
        return text();
    case FREEXL_CELL_NULL:
        return QStringLiteral("null");
    default:
        throw Error(QStringLiteral("A célula %1 tem um valor que não pode ser lido.")
                        .arg(cellName(row, column)));
    }
}

QList<std::pair<QString, CellMap>> readXls(const QString &file)
{
    const XlsHandle handle(file);
    unsigned int info = 0;
    if (freexl_get_info(handle.get(), FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK &&
        info == FREEXL_BIFF_OBFUSCATED)
        throw Error(QStringLiteral("A planilha está protegida por senha."));
    unsigned int sheetCount = 0;
    if (freexl_get_info(handle.get(), FREEXL_BIFF_SHEET_COUNT, &sheetCount) != FREEXL_OK)
        throw Error(QStringLiteral("O arquivo está danificado ou não é uma planilha XLS."));
    QList<std::pair<QString, CellMap>> sheets;
    for (unsigned short index = 0; index < sheetCount; ++index) {
        const char *name = nullptr;
        unsigned int rows = 0;
        unsigned short columns = 0;
        if (freexl_get_worksheet_name(handle.get(), index, &name) != FREEXL_OK ||
            freexl_select_active_worksheet(handle.get(), index) != FREEXL_OK ||
            freexl_worksheet_dimensions(handle.get(), &rows, &columns) != FREEXL_OK)
            throw Error(QStringLiteral("A planilha %1 do arquivo está danificada.").arg(index + 1));
        CellMap cells;
        for (unsigned int r = 0; r < rows; ++r) {
            for (unsigned short c = 0; c < columns; ++c) {
                FreeXL_CellValue value;
                if (freexl_get_cell_value(handle.get(), r, c, &value) != FREEXL_OK)
                    throw Error(QStringLiteral("A célula %1 não pode ser lida.")
                                    .arg(cellName(int(r) + 1, c + 1)));
                const QString text = xlsCellText(value, int(r) + 1, c + 1);
                if (text != u"null")
                    cells.set(int(r) + 1, c + 1, text);
            }
        }
        sheets.append({QString::fromUtf8(name ? name : ""), cells});
    }
    return sheets;
}

// ---- both ----

QList<WorkbookRow> denseRows(const QString &sheetName, CellMap &cells)
{
    QList<WorkbookRow> rows;
    if (cells.isEmpty())
        return rows;
    const QList<CellMap::Row> &sparse = cells.rows();
    int firstColumn = 16385;
    int lastColumn = 0;
    for (const CellMap::Row &row : sparse) {
        firstColumn = qMin(firstColumn, row.cells.first().first);
        lastColumn = qMax(lastColumn, row.cells.last().first);
    }
    const int firstRow = sparse.first().number;
    const int lastRow = sparse.last().number;
    if (qint64(lastRow - firstRow + 1) * (lastColumn - firstColumn + 1) > kLargestGrid)
        throw Error(QStringLiteral("A planilha \"%1\" é grande demais (de %2 a %3).")
                        .arg(sheetName, cellName(firstRow, firstColumn),
                             cellName(lastRow, lastColumn)));
    QStringList columnNames;
    for (int c = firstColumn; c <= lastColumn; ++c)
        columnNames << workbookColumnName(c);
    const QString null = QStringLiteral("null");
    const qsizetype width = lastColumn - firstColumn + 1;
    rows.reserve(lastRow - firstRow + 1);
    qsizetype next = 0;
    for (int r = firstRow; r <= lastRow; ++r) {
        WorkbookRow row;
        row.number = r;
        row.cells.reserve(width);
        for (qsizetype c = 0; c < width; ++c)
            row.cells.append(WorkbookCell{columnNames.at(c), null});
        if (next < sparse.size() && sparse.at(next).number == r) {
            for (const auto &cell : sparse.at(next).cells)
                row.cells[cell.first - firstColumn].value = cell.second;
            ++next;
        }
        rows.append(std::move(row));
    }
    return rows;
}

enum class FileKind { Xlsx, Xls, Unknown };

FileKind sniff(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("O arquivo não pode ser aberto (%1).").arg(f.errorString()));
    const QByteArray head = f.read(8);
    if (head.startsWith("PK\x03\x04"))
        return FileKind::Xlsx;
    if (head == QByteArray::fromHex("D0CF11E0A1B11AE1"))
        return FileKind::Xls;
    return FileKind::Unknown;
}

} // namespace

QString workbookColumnName(int column)
{
    QString name;
    while (column > 0) {
        const int digit = (column - 1) % 26;
        name.prepend(QChar(u'A' + digit));
        column = (column - 1) / 26;
    }
    return name;
}

QList<WorkbookSheet> LePastaDeTrabalho(const QString &file)
{
    QList<std::pair<QString, CellMap>> raw;
    switch (sniff(file)) {
    case FileKind::Xlsx: {
        const ZipArchive zip(file);
        XlsxContext context;
        const QList<SheetEntry> entries = readSheetList(zip, context.from1904);
        context.strings = readSharedStrings(zip);
        context.dateFormats = readDateFormats(zip);
        for (const SheetEntry &entry : entries)
            raw.append({entry.name, readXlsxSheet(zip, entry.part, context)});
        break;
    }
    case FileKind::Xls:
        raw = readXls(file);
        break;
    case FileKind::Unknown:
        throw Error(QStringLiteral("O arquivo não é uma planilha XLSX nem XLS."));
    }
    QList<WorkbookSheet> sheets;
    for (auto &entry : raw)
        sheets << WorkbookSheet{entry.first, denseRows(entry.first, entry.second)};
    return sheets;
}

} // namespace tarvo
