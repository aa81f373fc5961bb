#include "stock/inventory_model_sheet.h"

#include "framework/core/cp1252.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"

#include <QDir>
#include <QSaveFile>

namespace tarvo::stock {

TRyExportModeloPlanilhaInventario::TRyExportModeloPlanilhaInventario(db::Database &db, int company)
    : db::TRyCsvFileExporter(&db), db_(db), company_(company)
{
}

TRyExportModeloPlanilhaInventario::~TRyExportModeloPlanilhaInventario() = default;

QString TRyExportModeloPlanilhaInventario::LinhaCabecalho(bool costColumn)
{
    // "Padão" as the import's users have always received it.
    QString line = QStringLiteral("Código Interno do Produto;Código EAN do Produto;Descrição do "
                                  "Produto;Quantidade;Unidade Padão");
    if (costColumn)
        line += QStringLiteral(";Valor de Custo");
    return line;
}

void TRyExportModeloPlanilhaInventario::ConfiguraParametros(bool costColumn, bool includeProducts,
                                                            int branch, quint8 situation,
                                                            db::TRyFileExporterValidate &validate)
{
    QString problems;
    if (includeProducts && branch != 0) {
        QList<int> branches;
        GetCompanyDivisions(db_, company_, branches);
        if (!branches.contains(branch))
            problems += QStringLiteral("\n - A Filial selecionada é inválida");
    }
    validate = {};
    validate.success = problems.isEmpty();
    setParametersValidated(validate.success);
    if (!validate.success) {
        validate.message = QStringLiteral("Há problemas na paremetrização:\r\n") + problems;
        return;
    }
    costColumn_ = costColumn;
    includeProducts_ = includeProducts;
    branch_ = branch;
    situation_ = situation;
}

db::Dataset &TRyExportModeloPlanilhaInventario::GetCsvData()
{
    const int branch = includeProducts_ ? branch_ : 0;
    const bool exact = branch_ != 0 || !includeProducts_;
    QString sql = QStringLiteral(
        "SELECT F.COD_PROD AS CODIGO_INTERNO, P.PROCODBAR AS CODIGO_EAN, P.DESCRICAO,"
        " '' AS QUANTIDADE, P.UNID AS UNIDADE, '' AS CUSTO FROM CE_PRODUTOS_FILIAL F"
        " INNER JOIN CE_PRODUTOS P ON P.COD_EMP = F.COD_EMP AND P.COD_PROD = F.COD_PROD"
        " WHERE F.COD_EMP = ? AND F.COD_FIL ");
    sql += exact ? QStringLiteral("= ?") : QStringLiteral("> ?");
    QVariantList params{company_, branch};
    if (situation_ == 1 || situation_ == 2) {
        sql += QStringLiteral(" AND F.SITUACAO = ?");
        params << (situation_ == 1 ? QStringLiteral("S") : QStringLiteral("N"));
    }
    data_ = std::make_unique<db::Dataset>(db_);
    data_->setSql(sql);
    data_->setParams(params);
    data_->Open();
    return *data_;
}

void TRyExportModeloPlanilhaInventario::AddHeaderLine(QStringList &lines)
{
    lines << LinhaCabecalho(costColumn_);
}

QString TRyExportModeloPlanilhaInventario::FormatStringValue(const db::TRyFileExporterField &,
                                                             const QString &value)
{
    QString text = value;
    text.remove(u'\r').remove(u'\n').remove(u'\t');
    text = text.trimmed();
    if (!text.contains(u';') && !text.contains(u'"'))
        return text;
    return QLatin1Char('"') + text.replace(u'"', QStringLiteral("\"\"")) + QLatin1Char('"');
}

db::TRyFileExporterValidate TRyExportModeloPlanilhaInventario::GeraPlanilha(const QString &folder)
{
    db::TRyFileExporterValidate result = GenerateFile(folder);
    if (!result.noData)
        return result;
    // The header line alone is the model of a sheet without products.
    const QString path = QDir(folder).filePath(GetFileName());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(toCp1252(LinhaCabecalho(costColumn_)) + "\r\n") < 0 || !file.commit())
        throw Error(QStringLiteral("ERRO ao gravar o arquivo %1!\nMsg.Original: %2")
                        .arg(path, file.errorString()));
    result = {};
    result.filePath = path;
    result.message = QStringLiteral("Arquivo gerado com sucesso!\n\nArquivo:\n") + path;
    return result;
}

} // namespace tarvo::stock
