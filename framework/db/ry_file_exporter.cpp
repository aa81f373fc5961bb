#include "framework/db/ry_file_exporter.h"

#include "framework/core/cp1252.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>
#include <QSqlQuery>
#include <QThread>

namespace tarvo::db {

// --- registries -------------------------------------------------------------------------

TRyFileExporterRegistry::TRyFileExporterRegistry(const QString &name) : name_(name) {}
TRyFileExporterRegistry::~TRyFileExporterRegistry() = default;

void TRyFileExporterRegistry::AddField(const QString &fieldName, int size, bool padBlanks)
{
    fields_.append({fieldName, size, padBlanks});
}

const TRyFileExporterField *TRyFileExporterRegistry::field(qsizetype index) const
{
    return index >= 0 && index < fields_.size() ? &fields_[index] : nullptr;
}

TRyFileExporterRegistryList &TRyFileExporterRegistry::Details()
{
    if (!details_)
        details_ = std::make_unique<TRyFileExporterRegistryList>(this);
    return *details_;
}

bool TRyFileExporterRegistry::hasDetails() const { return details_ && details_->count() > 0; }

TRyFileExporterRegistryList::TRyFileExporterRegistryList(TRyFileExporterRegistry *master)
    : master_(master)
{
}

TRyFileExporterRegistry &TRyFileExporterRegistryList::Add(std::unique_ptr<TRyFileExporterRegistry> registry)
{
    items_.push_back(std::move(registry));
    return *items_.back();
}

TRyFileExporterRegistry &TRyFileExporterRegistryList::AddDetail(
    std::unique_ptr<TRyFileExporterRegistry> registry, const QStringList &relationFields)
{
    relationFields_ = relationFields;
    return Add(std::move(registry));
}

TRyFileExporterRegistry *TRyFileExporterRegistryList::GetRegistry(qsizetype index) const
{
    return index >= 0 && index < count() ? items_[size_t(index)].get() : nullptr;
}

// --- datasets ---------------------------------------------------------------------------

Dataset &TRyFileExporterDatasetList::AddDataset(const QString &name, std::unique_ptr<Dataset> dataset)
{
    Dataset &d = AddDataset(name, *dataset);
    owned_.push_back(std::move(dataset));
    return d;
}

Dataset &TRyFileExporterDatasetList::AddDataset(const QString &name, Dataset &dataset)
{
    dataset.setName(name);
    datasets_.append(&dataset);
    return dataset;
}

Dataset *TRyFileExporterDatasetList::FindDataset(const QString &name) const
{
    for (Dataset *d : datasets_) {
        if (d->name().compare(name, Qt::CaseInsensitive) == 0)
            return d;
    }
    return nullptr;
}

QStringList TRyFileExporterDatasetList::GetFieldNames(const QString &name) const
{
    QStringList names;
    if (Dataset *d = FindDataset(name)) {
        for (const QString &f : d->fieldNames())
            names << f.toUpper();
    }
    return names;
}

int TRyFileExporterDatasetList::GetTotalRecordCount() const
{
    int total = 0;
    for (Dataset *d : datasets_)
        total += d->RecordCount();
    return total;
}

// --- exporter ---------------------------------------------------------------------------

namespace {

void validateStructure(const TRyFileExporterRegistryList &list,
                       const TRyFileExporterDatasetList &data, QStringList &problems)
{
    for (qsizetype i = 0; i < list.count(); ++i) {
        const TRyFileExporterRegistry *registry = list.GetRegistry(i);
        Dataset *dataset = data.FindDataset(registry->name());
        if (!dataset) {
            problems << QStringLiteral("Não foi possível localizar o Dataset \"%1\" que corresponde "
                                       "à linha Nº %2 da estrutura do arquivo")
                            .arg(registry->name())
                            .arg(i);
            continue;
        }
        const QStringList names = data.GetFieldNames(registry->name());
        if (names.size() != registry->fields().size())
            problems << QStringLiteral("A lista de campos do Dataset \"%1\" não corresponde a lista "
                                       "de campos da linha Nº %2 da estrutura do arquivo")
                            .arg(registry->name())
                            .arg(i);
        for (const TRyFileExporterField &f : registry->fields()) {
            if (!names.contains(f.fieldName.toUpper()))
                problems << QStringLiteral("O campo \"%1\" da linha \"%2\" da estrutura do arquivo "
                                           "não foi localizado no Dataset \"%3\"")
                                .arg(f.fieldName)
                                .arg(i)
                                .arg(registry->name());
        }
        if (registry->hasDetails())
            validateStructure(const_cast<TRyFileExporterRegistry *>(registry)->Details(), data,
                              problems);
    }
}

QString cleanText(QString text)
{
    text.remove(QStringLiteral("\r\n"));
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\t'));
    return text;
}

} // namespace

TRyFileExporter::TRyFileExporter(Database *db) : db_(db) {}
TRyFileExporter::~TRyFileExporter() = default;

void TRyFileExporter::notImplemented(const char *operation) const
{
    throw Error(QStringLiteral("A class \"%1\" não possui implementação o método \"%2\" que é "
                               "herdado da classe \"TRyFileExporter\"")
                    .arg(ClassName(), QLatin1String(operation)));
}

std::unique_ptr<TRyFileExporterRegistryList> TRyFileExporter::GetFileStructure()
{
    notImplemented("GetFileStructure");
}

std::unique_ptr<TRyFileExporterDatasetList> TRyFileExporter::GetData() { notImplemented("GetData"); }

void TRyFileExporter::ValidateParameters() { notImplemented("ValidateParameters"); }

QString TRyFileExporter::FitToSize(const TRyFileExporterField &field, const QString &value,
                                   QChar pad, bool padOnRight)
{
    const int size = std::max(0, field.size);
    if (value.size() > size)
        return padOnRight ? value.left(size) : value.right(size);
    const QString fill(size - value.size(), pad);
    return padOnRight ? value + fill : fill + value;
}

QString TRyFileExporter::FormatStringValue(const TRyFileExporterField &field, const QString &value)
{
    const QString fitted = FitToSize(field, value, QLatin1Char(' '), true);
    if (!field.padBlanks && fitted.trimmed().isEmpty())
        return QString();
    return fitted;
}

QString TRyFileExporter::FormatIntegerValue(const TRyFileExporterField &field, qint64 value)
{
    return FitToSize(field, QString::number(value), QLatin1Char('0'), false);
}

QString TRyFileExporter::FormatFloatValue(const TRyFileExporterField &field, double value)
{
    return FitToSize(field, formatFloat(QStringLiteral("0.###"), value), QLatin1Char('0'), false);
}

QString TRyFileExporter::FormatBooleanValue(const TRyFileExporterField &field, bool value)
{
    return FitToSize(field, value ? QStringLiteral("-1") : QStringLiteral("0"), QLatin1Char(' '), false);
}

QString TRyFileExporter::FormatDateTimeValue(const TRyFileExporterField &field, const QDateTime &value)
{
    const QString text = value.isValid() ? value.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : QString();
    return FitToSize(field, text, QLatin1Char(' '), false);
}

QString TRyFileExporter::GetFileName() { return ClassName() + QStringLiteral(".txt"); }

void TRyFileExporter::AddHeader(QStringList &) {}

void TRyFileExporter::DoProgress(Stage stage)
{
    int maximum = 100;
    int position = 0;
    switch (stage) {
    case Stage::Start: break;
    case Stage::End: position = 100; break;
    case Stage::Record:
        maximum = total_;
        position = done_;
        break;
    }
    if (progress_)
        progress_(0, maximum, QString(), position);
    // Keeps the window responsive when the export runs on the main thread.
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
        QCoreApplication::processEvents();
}

QString TRyFileExporter::formatFieldValue(const TRyFileExporterField &field, const Field &dataField)
{
    switch (dataField.DataType()) {
    case FieldType::String:
        return FormatStringValue(field, cleanText(dataField.AsString()));
    case FieldType::Integer:
    case FieldType::LargeInt:
        return FormatIntegerValue(field, dataField.AsLargeInt());
    case FieldType::Boolean:
        return FormatBooleanValue(field, dataField.AsBoolean());
    case FieldType::Float:
    case FieldType::Numeric:
        return FormatFloatValue(field, dataField.AsFloat());
    case FieldType::Date:
    case FieldType::DateTime:
        return FormatDateTimeValue(field, dataField.IsNull() ? QDateTime() : dataField.AsDateTime());
    case FieldType::Blob:
        break;
    }
    return QString();
}

QStringList TRyFileExporter::buildLines(TRyFileExporterRegistryList &list,
                                        TRyFileExporterDatasetList &data, Dataset *master)
{
    QStringList lines;
    AddHeader(lines);
    for (qsizetype i = 0; i < list.count(); ++i) {
        TRyFileExporterRegistry *registry = list.GetRegistry(i);
        Dataset &dataset = *data.FindDataset(registry->name());
        QList<QVariant> masterValues;
        if (master && !list.relationFields().isEmpty()) {
            QStringList missing;
            for (const QString &f : list.relationFields()) {
                if (!dataset.FindField(f) || !master->FindField(f))
                    missing << QStringLiteral("O campo \"%1\" que relaciona os Datasets \"%2\" e "
                                              "\"%3\" não existe nos dois Datasets")
                                   .arg(f, dataset.name(), master->name());
                else
                    masterValues << master->FieldByName(f).Value();
            }
            if (!missing.isEmpty())
                throw Error(missing.join(QLatin1Char('\n')));
        }
        for (dataset.First(); !dataset.Eof(); dataset.Next()) {
            bool belongs = true;
            for (qsizetype r = 0; r < masterValues.size() && belongs; ++r)
                belongs = dataset.FieldByName(list.relationFields()[r]).AsString()
                          == masterValues[r].toString();
            if (!belongs)
                continue;
            QStringList values;
            for (const TRyFileExporterField &f : registry->fields())
                values << formatFieldValue(f, dataset.FieldByName(f.fieldName));
            lines << values.join(separator_);
            if (registry->hasDetails())
                lines << buildLines(registry->Details(), data, &dataset);
            ++done_;
            DoProgress(Stage::Record);
        }
    }
    return lines;
}

TRyFileExporterValidate TRyFileExporter::GenerateFile(const QString &folder)
{
    TRyFileExporterValidate result;
    DoProgress(Stage::Start);
    if (!validated_) {
        result.success = false;
        result.message = QStringLiteral("Os parâmetros para execução não estão validados.");
        return result;
    }
    std::unique_ptr<TRyFileExporterRegistryList> structure = GetFileStructure();
    std::unique_ptr<TRyFileExporterDatasetList> data = GetData();
    QStringList problems;
    validateStructure(*structure, *data, problems);
    if (!problems.isEmpty())
        throw Error(problems.join(QLatin1Char('\n')));
    total_ = data->GetTotalRecordCount();
    done_ = 0;
    QStringList lines = buildLines(*structure, *data, nullptr);
    DoProgress(Stage::End);

    // Header lines alone are not data.
    const bool anyRecord = done_ > 0;
    if (!anyRecord) {
        DoProgress(Stage::Start);
        result.success = false;
        result.noData = true;
        result.message = QStringLiteral("Não foi possível gerar o arquivo.\n\nNão foi encontrada "
                                        "nenhuma informação que atenda aos filtros selecionados.");
        return result;
    }
    const QString path = QDir(folder).filePath(GetFileName());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("ERRO ao gravar o arquivo %1!\nMsg.Original: %2").arg(path, file.errorString()));
    for (const QString &line : lines)
        file.write(toCp1252(line) + "\r\n");
    if (!file.commit())
        throw Error(QStringLiteral("ERRO ao gravar o arquivo %1!\nMsg.Original: %2").arg(path, file.errorString()));
    result.filePath = path;
    result.message = QStringLiteral("Arquivo gerado com sucesso!\n\nArquivo:\n") + path;
    return result;
}

void TRyFileExporter::GetCompanyDivisions(Database &db, int company, QList<int> &divisions)
{
    divisions.clear();
    QSqlQuery q = db.exec(QStringLiteral("SELECT COD_DIV FROM TDIVISAO WHERE COD_EMP = ?"), {company});
    while (q.next())
        divisions << q.value(0).toInt();
}

// --- CSV --------------------------------------------------------------------------------

TRyCsvFileExporter::TRyCsvFileExporter(Database *db) : TRyFileExporter(db)
{
    setSeparator(QStringLiteral(";"));
}

Dataset &TRyCsvFileExporter::GetCsvData() { notImplemented("GetCsvData"); }

std::unique_ptr<TRyFileExporterRegistryList> TRyCsvFileExporter::GetFileStructure()
{
    dataset_ = &GetCsvData();
    auto list = std::make_unique<TRyFileExporterRegistryList>();
    auto registry = std::make_unique<TRyFileExporterRegistry>(QStringLiteral("CSV_DATASET"));
    for (int i = 0; i < dataset_->FieldCount(); ++i) {
        const Field &f = dataset_->Fields(i);
        // Texts without a declared size are not cut.
        registry->AddField(f.FieldName(),
                           f.DataType() == FieldType::String && f.Size() > 0 ? f.Size() : 1 << 20, true);
    }
    list->Add(std::move(registry));
    return list;
}

std::unique_ptr<TRyFileExporterDatasetList> TRyCsvFileExporter::GetData()
{
    auto list = std::make_unique<TRyFileExporterDatasetList>();
    list->AddDataset(QStringLiteral("CSV_DATASET"), *dataset_);
    return list;
}

QString TRyCsvFileExporter::quoted(const QString &value) const
{
    if (!value.contains(separator()) && !value.contains(QLatin1Char('"')) && !value.contains(QLatin1Char('\n')))
        return value;
    QString inner = value;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString TRyCsvFileExporter::FormatStringValue(const TRyFileExporterField &field, const QString &value)
{
    return quoted(TRyFileExporter::FormatStringValue(field, value).trimmed());
}

QString TRyCsvFileExporter::FormatIntegerValue(const TRyFileExporterField &, qint64 value)
{
    return QString::number(value);
}

QString TRyCsvFileExporter::FormatFloatValue(const TRyFileExporterField &, double value)
{
    return formatFloat(QStringLiteral("0.###"), value);
}

QString TRyCsvFileExporter::FormatBooleanValue(const TRyFileExporterField &, bool value)
{
    return value ? QStringLiteral("-1") : QStringLiteral("0");
}

QString TRyCsvFileExporter::FormatDateTimeValue(const TRyFileExporterField &, const QDateTime &value)
{
    return value.isValid() ? value.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : QString();
}

void TRyCsvFileExporter::AddHeader(QStringList &lines) { AddHeaderLine(lines); }

void TRyCsvFileExporter::AddHeaderLine(QStringList &lines)
{
    QStringList names;
    for (int i = 0; i < dataset_->FieldCount(); ++i)
        names << quoted(dataset_->Fields(i).FieldName());
    lines << names.join(separator());
}

} // namespace tarvo::db
