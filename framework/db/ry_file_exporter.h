#pragma once

// Integration files made of lines of fixed-width or separated fields taken from one or more
// datasets, details listed under each master record. A descendant declares the line layout
// (GetFileStructure), supplies the datasets (GetData), validates its parameters and may change
// the formatting, the header lines, the separator and the file name.
//
// Files are written in Windows-1252 with CR LF line ends, under a temporary name renamed when
// complete.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace tarvo::db {

class Database;
class Dataset;
class Field;
class TRyFileExporterRegistryList;

struct TRyFileExporterField {
    QString fieldName;
    int size = 0;
    bool padBlanks = true; // a blank text is padded to the size; otherwise it stays empty
};

class TRyFileExporterRegistry {
public:
    explicit TRyFileExporterRegistry(const QString &name);
    ~TRyFileExporterRegistry();
    const QString &name() const { return name_; }
    void AddField(const QString &fieldName, int size, bool padBlanks = true);
    const QList<TRyFileExporterField> &fields() const { return fields_; }
    const TRyFileExporterField *field(qsizetype index) const;
    // The registries listed under each record of this one.
    TRyFileExporterRegistryList &Details();
    bool hasDetails() const;

private:
    QString name_;
    QList<TRyFileExporterField> fields_;
    std::unique_ptr<TRyFileExporterRegistryList> details_;
};

class TRyFileExporterRegistryList {
public:
    explicit TRyFileExporterRegistryList(TRyFileExporterRegistry *master = nullptr);
    TRyFileExporterRegistry &Add(std::unique_ptr<TRyFileExporterRegistry> registry);
    // A detail registry of this list, tied to the master's record by the relation fields.
    TRyFileExporterRegistry &AddDetail(std::unique_ptr<TRyFileExporterRegistry> registry,
                                       const QStringList &relationFields);
    TRyFileExporterRegistry *GetRegistry(qsizetype index) const;
    qsizetype count() const { return qsizetype(items_.size()); }
    TRyFileExporterRegistry *master() const { return master_; }
    const QStringList &relationFields() const { return relationFields_; }

private:
    TRyFileExporterRegistry *master_;
    QStringList relationFields_;
    std::vector<std::unique_ptr<TRyFileExporterRegistry>> items_;
};

class TRyFileExporterDatasetList {
public:
    // The list owns the dataset.
    Dataset &AddDataset(const QString &name, std::unique_ptr<Dataset> dataset);
    // The caller keeps ownership.
    Dataset &AddDataset(const QString &name, Dataset &dataset);
    Dataset *FindDataset(const QString &name) const;
    QStringList GetFieldNames(const QString &name) const;
    int GetTotalRecordCount() const;

private:
    QList<Dataset *> datasets_;
    std::vector<std::unique_ptr<Dataset>> owned_;
};

struct TRyFileExporterValidate {
    bool success = true;
    QString message;
    bool noData = false;  // nothing matched the filters: no file, not a success
    QString filePath;     // the file written
};

class TRyFileExporter {
public:
    // (minimum, maximum, text, position)
    using ProgressHandler = std::function<void(int, int, const QString &, int)>;
    enum class Stage { Start, Record, End };

    explicit TRyFileExporter(Database *db = nullptr);
    virtual ~TRyFileExporter();

    TRyFileExporterValidate GenerateFile(const QString &folder);

    void setProgressHandler(ProgressHandler handler) { progress_ = std::move(handler); }
    const QString &separator() const { return separator_; }
    void setSeparator(const QString &separator) { separator_ = separator; }
    bool parametersValidated() const { return validated_; }

    // The COD_DIV of the company's branches, in the order read.
    static void GetCompanyDivisions(Database &db, int company, QList<int> &divisions);
    // Cuts to size (keeping the left part when padding on the right, the right part
    // otherwise) or fills with `pad` up to size.
    static QString FitToSize(const TRyFileExporterField &field, const QString &value, QChar pad,
                             bool padOnRight);

protected:
    virtual QString ClassName() const { return QStringLiteral("TRyFileExporter"); }
    virtual std::unique_ptr<TRyFileExporterRegistryList> GetFileStructure();
    virtual std::unique_ptr<TRyFileExporterDatasetList> GetData();
    virtual QString FormatStringValue(const TRyFileExporterField &field, const QString &value);
    virtual QString FormatIntegerValue(const TRyFileExporterField &field, qint64 value);
    virtual QString FormatFloatValue(const TRyFileExporterField &field, double value);
    virtual QString FormatBooleanValue(const TRyFileExporterField &field, bool value);
    virtual QString FormatDateTimeValue(const TRyFileExporterField &field, const QDateTime &value);
    virtual QString GetFileName();
    virtual void AddHeader(QStringList &lines);
    virtual void ValidateParameters();

    void setParametersValidated(bool validated) { validated_ = validated; }
    [[noreturn]] void notImplemented(const char *operation) const;
    Database *database() const { return db_; }
    void DoProgress(Stage stage);

private:
    QStringList buildLines(TRyFileExporterRegistryList &list, TRyFileExporterDatasetList &data,
                           Dataset *master);
    QString formatFieldValue(const TRyFileExporterField &field, const Field &dataField);

    Database *db_;
    ProgressHandler progress_;
    bool validated_ = false;
    QString separator_;
    int total_ = 0;
    int done_ = 0;
};

// A semicolon-separated file with a header line of the dataset's field names. Descendants
// supply the dataset (GetCsvData). Values that contain the separator or quotes are quoted,
// so they cannot shift the columns after them.
class TRyCsvFileExporter : public TRyFileExporter {
public:
    explicit TRyCsvFileExporter(Database *db = nullptr);

protected:
    QString ClassName() const override { return QStringLiteral("TRyCsvFileExporter"); }
    std::unique_ptr<TRyFileExporterRegistryList> GetFileStructure() override;
    std::unique_ptr<TRyFileExporterDatasetList> GetData() override;
    QString FormatStringValue(const TRyFileExporterField &field, const QString &value) override;
    QString FormatIntegerValue(const TRyFileExporterField &field, qint64 value) override;
    QString FormatFloatValue(const TRyFileExporterField &field, double value) override;
    QString FormatBooleanValue(const TRyFileExporterField &field, bool value) override;
    QString FormatDateTimeValue(const TRyFileExporterField &field, const QDateTime &value) override;
    QString GetFileName() override { return fileName_; }
    void AddHeader(QStringList &lines) override;
    // The dataset to export (not owned).
    virtual Dataset &GetCsvData();
    virtual void AddHeaderLine(QStringList &lines);

    void setFileName(const QString &name) { fileName_ = name; }

private:
    QString quoted(const QString &value) const;

    QString fileName_ = QStringLiteral("export.csv");
    Dataset *dataset_ = nullptr;
};

} // namespace tarvo::db
