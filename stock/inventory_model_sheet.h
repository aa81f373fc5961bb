#pragma once

// The model sheet of the spreadsheet import of counts (TRyExportModeloPlanilhaInventario): a
// CSV file in Windows-1252 (a spreadsheet program opens it with its accents) with the titles the
// import expects and, when asked, one line per product and branch with quantity and cost left
// empty. Without products, or when no product matches, the file holds the header line alone.

#include "framework/db/ry_file_exporter.h"

#include <memory>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::stock {

class TRyExportModeloPlanilhaInventario : public db::TRyCsvFileExporter {
public:
    // situation: 0 every product, 1 active only, 2 inactive only.
    TRyExportModeloPlanilhaInventario(db::Database &db, int company);
    ~TRyExportModeloPlanilhaInventario() override;

    void ConfiguraParametros(bool costColumn, bool includeProducts, int branch, quint8 situation,
                             db::TRyFileExporterValidate &validate);
    void setNomeArquivo(const QString &name) { setFileName(name); }
    // Writes the file into the folder; the answer says whether it was written and where.
    db::TRyFileExporterValidate GeraPlanilha(const QString &folder);

    static QString LinhaCabecalho(bool costColumn);

protected:
    QString ClassName() const override { return QStringLiteral("TRyExportModeloPlanilhaInventario"); }
    db::Dataset &GetCsvData() override;
    void AddHeaderLine(QStringList &lines) override;
    QString FormatStringValue(const db::TRyFileExporterField &field, const QString &value) override;

private:
    db::Database &db_;
    int company_;
    bool costColumn_ = true;
    bool includeProducts_ = true;
    int branch_ = 0;
    quint8 situation_ = 1;
    std::unique_ptr<db::Dataset> data_;
};

} // namespace tarvo::stock
