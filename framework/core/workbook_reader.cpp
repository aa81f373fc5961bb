#include "framework/core/workbook_reader.h"

#include "framework/core/errors.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QMap>
#include <QSet>
#include <QXmlStreamReader>

#include <freexl.h>
#include <zip.h>

#include <sys/resource.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <memory>

namespace tarvo {

namespace {

// A workbook part larger than this is refused rather than inflated in memory.
constexpr zip_uint64_t kLargestPart = 128ull * 1024 * 1024;
// The last row and column a spreadsheet program writes (1,048,576 rows, columns to XFD).
constexpr int kLargestRow = 1'048'576;
constexpr int kLargestColumn = 16'384;
// Cells of the grid a sheet gives (rows × columns between its first and last used cell): the
// imports build one record per row and one field per column of it.
constexpr qint64 kLargestGrid = 2'000'000;
// What all sheets of one workbook may hold together: their grids, and their parts inflated.
constexpr qint64 kLargestWorkbookGrid = 4'000'000;
constexpr zip_uint64_t kLargestWorkbook = 256ull * 1024 * 1024;

QString cellName(int row, int column);

Error rowBeyondLimit(const QString &cell)
{
    return Error(QStringLiteral("A célula %1 passa da última linha que a importação lê (%2).")
                     .arg(cell, QLocale(QLocale::Portuguese, QLocale::Brazil).toString(kLargestRow)));
}

// The cells with a value, row by row as the file gives them (in order, as spreadsheet
// programs write them; sorted once at the end when a file does not). Only the cells a sheet
// holds are kept, and a sheet whose grid passes the limit is refused as soon as it does.
class CellMap {
public:
    explicit CellMap(const QString &sheetName = {}) : sheetName_(sheetName) {}

    void set(int row, int column, const QString &text)
    {
        if (row < 1 || row > kLargestRow)
            throw rowBeyondLimit(cellName(row, column));
        firstRow_ = qMin(firstRow_, row);
        lastRow_ = qMax(lastRow_, row);
        firstColumn_ = qMin(firstColumn_, column);
        lastColumn_ = qMax(lastColumn_, column);
        const qint64 grid = qint64(lastRow_ - firstRow_ + 1) * (lastColumn_ - firstColumn_ + 1);
        if (grid > kLargestGrid)
            throw Error(
                QStringLiteral("A planilha \"%1\" é grande demais: de %2 a %3 são %4 células, e a "
                               "importação lê até %5.")
                    .arg(sheetName_, cellName(firstRow_, firstColumn_),
                         cellName(lastRow_, lastColumn_), brazilian(grid),
                         brazilian(kLargestGrid)));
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
    // Rows × columns between the first and the last cell held.
    qint64 grid() const
    {
        return isEmpty() ? 0
                         : qint64(lastRow_ - firstRow_ + 1) * (lastColumn_ - firstColumn_ + 1);
    }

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
    static QString brazilian(qint64 n) { return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(n); }

    QString sheetName_;
    QList<Row> rows_;
    bool sorted_ = true;
    int firstRow_ = kLargestRow + 1;
    int lastRow_ = 0;
    int firstColumn_ = kLargestColumn + 1;
    int lastColumn_ = 0;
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

// The serial day of 31/12/9999, the last date a spreadsheet program shows.
constexpr double kLastSerialDay = 2958466.0;

// A serial day number of the workbook's date system as a date text; empty when the number is
// no date (negative, past 9999, not finite), which the caller refuses naming the cell.
QString serialDateText(double serial, bool from1904)
{
    if (!std::isfinite(serial) || serial < 0 || serial >= kLastSerialDay)
        return {};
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
        if (st.size > kLargestWorkbook - taken_)
            throw Error(QStringLiteral("A planilha é grande demais: as suas partes passam de %1 MiB "
                                       "descompactadas.")
                            .arg(kLargestWorkbook / (1024 * 1024)));
        taken_ += st.size;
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
    mutable zip_uint64_t taken_ = 0;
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
            // A format without its number applies to no cell (not to General, number 0).
            bool numbered = false;
            const int id = attributes.value(QLatin1String("numFmtId")).toInt(&numbered);
            if (numbered &&
                isDateFormatCode(attributes.value(QLatin1String("formatCode")).toString()))
                customDates.insert(id);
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
    for (; i < ref.size() && ref.at(i).toUpper() >= u'A' && ref.at(i).toUpper() <= u'Z'; ++i) {
        column = column * 26 + (ref.at(i).toUpper().unicode() - 'A' + 1);
        if (column > kLargestColumn)
            throw Error(QStringLiteral("A célula %1 passa da última coluna que a importação lê (%2).")
                            .arg(ref.toString(), workbookColumnName(kLargestColumn)));
    }
    bool ok = false;
    const qint64 number = ref.mid(i).toLongLong(&ok);
    if (ok && column > 0 && i > 0 && number > kLargestRow)
        throw rowBeyondLimit(ref.toString());
    row = int(number);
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
    if (context.dateFormats.value(cell.style, false)) {
        const QString date = serialDateText(number, context.from1904);
        if (date.isEmpty())
            throw refuse(QStringLiteral("tem formato de data, mas o seu valor (%1) não é uma data.")
                             .arg(cell.value.trimmed()));
        return date;
    }
    return numberText(number);
}

CellMap readXlsxSheet(const ZipArchive &zip, const SheetEntry &sheet, const XlsxContext &context)
{
    const QString &part = sheet.part;
    CellMap cells(sheet.name);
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
                bool ok = true;
                const qint64 number = r.isEmpty() ? qint64(nextRow) + 1 : r.toLongLong(&ok);
                if (!ok || number < 1)
                    throw Error(QStringLiteral("A linha \"%1\" da planilha \"%2\" não é válida.")
                                    .arg(r.toString(), sheet.name));
                if (number > kLargestRow)
                    throw rowBeyondLimit(cellName(int(qMin<qint64>(number, INT_MAX)), 1));
                nextRow = int(number);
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

// The most output the .xls helper (xls_reader/main.cpp) may give.
constexpr qsizetype kXlsLargestOutput = 512ll * 1024 * 1024;

QString xlsReaderProgram()
{
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/tarvo-xls-reader");
    if (QFileInfo(beside).isExecutable())
        return beside;
#ifdef TARVO_XLS_READER_BUILT
    const QString built = QString::fromUtf8(TARVO_XLS_READER_BUILT);
    if (QFileInfo(built).isExecutable())
        return built;
#endif
    throw Error(QStringLiteral("O leitor de planilhas XLS (tarvo-xls-reader) não foi encontrado "
                               "na pasta do programa."));
}

// The helper's output, read within bounds: each read names what it needs and a short output
// is a damaged one.
class XlsOutput {
public:
    explicit XlsOutput(const QByteArray &data) : data_(data) {}
    bool atEnd() const { return at_ >= data_.size(); }
    template <typename T> T number()
    {
        need(sizeof(T));
        T value;
        memcpy(&value, data_.constData() + at_, sizeof(T));
        at_ += qsizetype(sizeof(T));
        return value;
    }
    QString text()
    {
        const auto size = number<quint32>();
        need(size);
        const QString out = QString::fromUtf8(data_.constData() + at_, qsizetype(size));
        at_ += qsizetype(size);
        return out;
    }

private:
    void need(size_t size) const
    {
        if (size > size_t(data_.size() - at_))
            throw Error(QStringLiteral("O leitor de planilhas XLS terminou no meio da planilha."));
    }
    QByteArray data_;
    qsizetype at_ = 0;
};

QString xlsCellText(quint8 type, XlsOutput &out, int row, int column)
{
    switch (type) {
    case FREEXL_CELL_INT:
        return QString::number(out.number<qint64>());
    case FREEXL_CELL_DOUBLE:
        return numberText(out.number<double>());
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_TIME:
        return out.text();
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME: {
        const QString text = out.text();
        const QString date =
            type == FREEXL_CELL_DATE
                ? QDate::fromString(text, Qt::ISODate).toString(QStringLiteral("dd/MM/yyyy"))
                : dateText(QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd hh:mm:ss")));
        if (date.isEmpty())
            throw Error(QStringLiteral("A célula %1 tem formato de data, mas o seu valor (%2) não "
                                       "é uma data.")
                            .arg(cellName(row, column), text));
        return date;
    }
    default:
        throw Error(QStringLiteral("A célula %1 tem um valor que não pode ser lido.")
                        .arg(cellName(row, column)));
    }
}

Error xlsRefusal(quint8 reason, quint32 a, quint32 b, const QString &sheet)
{
    switch (reason) {
    case 1:
        return Error(QStringLiteral("O arquivo está danificado ou não é uma planilha XLS."));
    case 2:
        return Error(QStringLiteral("A planilha está protegida por senha."));
    case 3:
        return Error(QStringLiteral("A planilha %1 do arquivo está danificada.").arg(a + 1));
    case 4:
        return Error(QStringLiteral("A célula %1 não pode ser lida.").arg(cellName(int(a) + 1, int(b) + 1)));
    case 5:
        return Error(QStringLiteral("A planilha \"%1\" declara %2 linhas de %3 colunas, e a "
                                    "importação lê até 65.536 linhas, 256 colunas e 2.000.000 de "
                                    "células.")
                         .arg(sheet)
                         .arg(a)
                         .arg(b));
    default:
        return Error(QStringLiteral("A célula %1 tem um valor que não pode ser lido.")
                         .arg(cellName(int(a) + 1, int(b) + 1)));
    }
}

// Runs the helper under its limits; its whole output, or a refusal when it was stopped.
QByteArray runXlsReader(const QString &file, const XlsReaderLimits &limits)
{
    QProcess child;
    child.setProgram(xlsReaderProgram());
    child.setArguments({file});
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.setStandardErrorFile(QProcess::nullDevice());
    child.setStandardInputFile(QProcess::nullDevice());
    const rlim_t memory = limits.memoryBytes;
    const rlim_t cpu = limits.cpuSeconds;
    // Only async-signal-safe calls between fork and exec.
    child.setChildProcessModifier([memory, cpu] {
        const struct rlimit as{memory, memory};
        const struct rlimit seconds{cpu, cpu};
        const struct rlimit none{0, 0};
        setrlimit(RLIMIT_AS, &as);
        setrlimit(RLIMIT_CPU, &seconds);
        setrlimit(RLIMIT_CORE, &none);
        setrlimit(RLIMIT_FSIZE, &none);
    });
    const auto stopped = [&child](const QString &why) {
        child.kill();
        child.waitForFinished(5000);
        return Error(QStringLiteral("A planilha XLS não pôde ser lida: o leitor %1.").arg(why));
    };
    child.start(QIODevice::ReadOnly);
    if (!child.waitForStarted(10'000))
        throw Error(QStringLiteral("O leitor de planilhas XLS não pôde ser iniciado (%1).")
                        .arg(child.errorString()));
    QByteArray output;
    QElapsedTimer clock;
    clock.start();
    while (child.state() != QProcess::NotRunning) {
        child.waitForReadyRead(100);
        output += child.readAllStandardOutput();
        if (output.size() > kXlsLargestOutput)
            throw stopped(QStringLiteral("deu mais dados do que a planilha pode ter"));
        if (clock.elapsed() > limits.waitMs)
            throw stopped(QStringLiteral("passou do tempo que tem"));
    }
    output += child.readAllStandardOutput();
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        throw Error(QStringLiteral("A planilha XLS não pôde ser lida: o leitor foi interrompido "
                                   "(memória ou tempo esgotados, ou arquivo danificado)."));
    return output;
}

QList<std::pair<QString, CellMap>> readXlsOutput(const QByteArray &output)
{
    XlsOutput out(output);
    QList<std::pair<QString, CellMap>> sheets;
    while (true) {
        if (out.atEnd())
            throw Error(QStringLiteral("O leitor de planilhas XLS terminou no meio da planilha."));
        const auto tag = out.number<char>();
        if (tag == 'Z')
            break;
        if (tag == 'E') {
            const auto reason = out.number<quint8>();
            const auto a = out.number<quint32>();
            const auto b = out.number<quint32>();
            throw xlsRefusal(reason, a, b, sheets.isEmpty() ? QString() : sheets.last().first);
        }
        if (tag == 'S') {
            const QString name = out.text();
            sheets.append({name, CellMap(name)});
            continue;
        }
        if (tag != 'C' || sheets.isEmpty())
            throw Error(QStringLiteral("O leitor de planilhas XLS deu uma resposta que não é a sua."));
        const int row = int(out.number<quint32>()) + 1;
        const int column = int(out.number<quint16>()) + 1;
        const auto type = out.number<quint8>();
        if (row > 65536 || column > 256)
            throw Error(QStringLiteral("O leitor de planilhas XLS deu uma resposta que não é a sua."));
        sheets.last().second.set(row, column, xlsCellText(type, out, row, column));
    }
    return sheets;
}

QList<std::pair<QString, CellMap>> readXls(const QString &file, const XlsReaderLimits &limits)
{
    return readXlsOutput(runXlsReader(QFileInfo(file).absoluteFilePath(), limits));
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

void checkWorkbookGrid(const QList<std::pair<QString, CellMap>> &sheets)
{
    qint64 total = 0;
    for (const auto &sheet : sheets)
        total += sheet.second.grid();
    if (total > kLargestWorkbookGrid)
        throw Error(QStringLiteral("A pasta de trabalho é grande demais: as suas planilhas somam "
                                   "%1 células, e a importação lê até %2.")
                        .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(total),
                             QLocale(QLocale::Portuguese, QLocale::Brazil)
                                 .toString(kLargestWorkbookGrid)));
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

QList<WorkbookSheet> LeSaidaLeitorXls(const QByteArray &output)
{
    QList<std::pair<QString, CellMap>> raw = readXlsOutput(output);
    checkWorkbookGrid(raw);
    QList<WorkbookSheet> sheets;
    for (auto &entry : raw)
        sheets << WorkbookSheet{entry.first, denseRows(entry.first, entry.second)};
    return sheets;
}

QList<WorkbookSheet> LePastaDeTrabalho(const QString &file)
{
    return LePastaDeTrabalho(file, XlsReaderLimits{});
}

QList<WorkbookSheet> LePastaDeTrabalho(const QString &file, const XlsReaderLimits &xlsLimits)
{
    QList<std::pair<QString, CellMap>> raw;
    switch (sniff(file)) {
    case FileKind::Xlsx: {
        const ZipArchive zip(file);
        XlsxContext context;
        const QList<SheetEntry> entries = readSheetList(zip, context.from1904);
        context.strings = readSharedStrings(zip);
        context.dateFormats = readDateFormats(zip);
        for (const SheetEntry &entry : entries) {
            raw.append({entry.name, readXlsxSheet(zip, entry, context)});
            checkWorkbookGrid(raw);
        }
        break;
    }
    case FileKind::Xls:
        raw = readXls(file, xlsLimits);
        checkWorkbookGrid(raw);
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
