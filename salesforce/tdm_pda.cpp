#include "salesforce/tdm_pda.h"

#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/module_holder.h"
#include "framework/db/row_lock.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/schema.h"
#include "salesforce/shared/instalacao_afv.h"

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;
using db::Dataset;

namespace {

MostraHabAFV &mostraInstalado()
{
    static MostraHabAFV mostra;
    return mostra;
}

// The columns of the declared table among `wanted` (all of them when empty), less the secret
// ones, as a select list; the table is not always declared whole yet.
QString colunasDe(const QString &table, const QStringList &wanted)
{
    QStringList out;
    if (const db::TableDef *def = db::findTable(table)) {
        for (const db::ColumnDef &column : def->columns) {
            const bool asked = wanted.isEmpty() ||
                               wanted.contains(column.name, Qt::CaseInsensitive);
            if (asked && !TdmPda::ColunasSecretasConfig().contains(column.name))
                out << column.name;
        }
    }
    return out.isEmpty() ? u"COD_EMP"_s : out.join(u", "_s);
}

} // namespace

void instalaMostraHabAFV(MostraHabAFV mostra)
{
    mostraInstalado() = std::move(mostra);
}

bool VerificaHabilitacaoAfv(db::Database &db)
{
    int codigo = 0;
    QString mensagem;
    if (VerificaInstalacaoAfv(db, codigo, mensagem))
        return true;
    if (const MostraHabAFV &mostra = mostraInstalado())
        mostra(codigo == AfvArquivoFaltando || codigo == AfvVersaoDesatualizada);
    return VerificaInstalacaoAfv(db, codigo, mensagem);
}

QStringList TdmPda::ColunasSecretasConfig()
{
    return {u"SENHA"_s,           u"SAP_PASSWORD"_s,      u"DBPASSWORD_SAPB1"_s,
            u"EMPPASSWORD_SAPB1"_s, u"BD_STRINGCONEXAO"_s, u"ID_AUTENTICACAO_CLI"_s};
}

TdmPda::TdmPda(db::Database &connection) : db_(&connection)
{
    makeConfigDatasets();
    makeListDatasets();
    makeHandheldDatasets();
    const std::pair<Dataset *, const char16_t *> free[] = {
        {&adoqryPesquisa, u"adoqryPesquisa"},
        {&adoqryMonitorDistrPdasPda, u"adoqryMonitorDistrPdasPda"},
        {&adoqrySelect, u"adoqrySelect"},
        {&adoqrySelectFinanc, u"adoqrySelectFinanc"},
        {&adoqryParam, u"adoqryParam"},
        {&adoqryUpdate, u"adoqryUpdate"},
        {&adoqryDelete, u"adoqryDelete"}};
    for (const auto &[dataset, name] : free)
        dataset->setName(QString::fromUtf16(name));
}

TdmPda::~TdmPda() = default;

QList<Dataset *> TdmPda::Datasets()
{
    return {&adodtsPdasConfig,   &adodtsPdasMonitorConfig, &adoqryMonitorDistrPdasPda,
            &adodtsVDParametro,  &adodtsCPG,               &adodtsTipoMovto,
            &adodtsTipoMovtoParam, &adodtsTipoMovtoLib,    &adodtsLckFilial,
            &adodtsClasses,      &adodtsProdutos,          &adodtsRegAlertas,
            &adoqrySelect,       &adoqrySelectFinanc,      &adoqryParam,
            &adoqryUpdate,       &adoqryDelete,            &adodtsPdasPda,
            &adodtsSinc_Auto,    &adodtsPdasPdaGerVend,    &adodtsPDAsRelatorios,
            &adodtsTpMovtoSuper, &adodtsTempPdasPda,       &adodtsTempSinc_Auto,
            &adodtsTempPdasPdaGerVend, &adodtslckListaPrecos, &adodtsSuspIntSAP,
            &adoqryPesquisa};
}

void TdmPda::makeConfigDatasets()
{
    adodtsPdasConfig.setName(u"adodtsPdasConfig"_s);
    adodtsPdasConfig.setSql(u"SELECT "_s + colunasDe(u"PDAS_CONFIG"_s, {}) +
                            u" FROM PDAS_CONFIG WHERE COD_EMP = :COD_EMP"_s);
    adodtsPdasConfig.setUpdateTable(u"PDAS_CONFIG"_s);
    adodtsPdasMonitorConfig.setName(u"adodtsPdasMonitorConfig"_s);
    adodtsPdasMonitorConfig.setSql(
        u"SELECT "_s +
        colunasDe(u"PDAS_CONFIG"_s, {u"COD_EMP"_s, u"FTP_SINCRON"_s, u"USUARIO"_s,
                                      u"ORIGEM_ARQUIVO"_s, u"INTERVALMSG"_s,
                                      u"CONEXAO_PASSIVA"_s, u"URL_WEBSERVICE1"_s}) +
        u" FROM PDAS_CONFIG WHERE COD_EMP = :COD_EMP"_s);
    adodtsVDParametro.setName(u"adodtsVDParametro"_s);
    adodtsVDParametro.setSql(u"SELECT HAB_TIPO_BONIFICACAO FROM VD_PARAMETRO"_s);
}

void TdmPda::makeListDatasets()
{
    adodtsCPG.setName(u"adodtsCPG"_s);
    adodtsCPG.setSql(u"SELECT COD_EMP, COD_PAGTO, DESCRICAO FROM TCPG WHERE COD_EMP = :COD_EMP"
                     " ORDER BY DESCRICAO"_s);
    adodtsTipoMovto.setName(u"adodtsTipoMovto"_s);
    adodtsTipoMovto.setSql(u"SELECT CAST(COD_TIPO_OP AS VARCHAR(10)) || '- ' || COALESCE(APELIDO, '')"
                           " AS TIPO_MOVTO, COD_TIPO_OP FROM VD_TIPOMOVTO"
                           " WHERE COD_EMP = :pCOD_EMP AND ATIVO = 'S' ORDER BY COD_TIPO_OP"_s);
    adodtsTipoMovtoParam.setName(u"adodtsTipoMovtoParam"_s);
    adodtsTipoMovtoParam.setSql(
        u"SELECT 0 AS COD_TIPO_OP, '0-NENHUM' AS TIPO_MOVTO, 0 AS ORDEM"
        " UNION ALL SELECT COD_TIPO_OP, CAST(COD_TIPO_OP AS VARCHAR(10)) || '-' ||"
        " COALESCE(DESCRICAO, ''), 1 FROM VD_TIPOMOVTO WHERE COD_EMP = :pCOD_EMP AND ATIVO = 'S'"
        " ORDER BY 3, 1"_s);
    adodtsTipoMovtoLib.setName(u"adodtsTipoMovtoLib"_s);
    adodtsTipoMovtoLib.setSql(u"SELECT SEQ, COD_EMP, COD_TIPOES_PERMITIDO, VLR_MIN_PEDIDO,"
                              " PESO_MIN_PD_ZAVODIVADAZ, REGRA_APLICACAO_PESO_MIN"
                              " FROM PDA_CONFIGTIPOES WHERE COD_EMP = :pCOD_EMP ORDER BY SEQ"_s);
    adodtsTipoMovtoLib.setUpdateTable(u"PDA_CONFIGTIPOES"_s);
    adodtsTipoMovtoLib.BeforePost = [this](Dataset &d) { beforePostTipoMovtoLib(d); };
    adodtsLckFilial.setName(u"adodtsLckFilial"_s);
    adodtsLckFilial.setSql(u"SELECT COD_EMP, COD_DIV, CAST(COD_DIV AS VARCHAR(10)) || '-' ||"
                           " COALESCE(RAZAO_SOCIAL, '') AS RAZAO_SOCIAL, UF FROM TDIVISAO"
                           " WHERE COD_EMP = :COD_EMP ORDER BY COD_DIV"_s);
    adodtsClasses.setName(u"adodtsClasses"_s);
    adodtsClasses.setSql(u"SELECT * FROM CE_CLASSES WHERE COD_EMP = :COD_EMP ORDER BY DESCRICAO"_s);
    adodtsProdutos.setName(u"adodtsProdutos"_s);
    adodtsProdutos.setSql(u"SELECT COD_EMP, COD_PROD, DESCRICAO, CLASSE FROM CE_PRODUTOS"
                          " WHERE COD_EMP = :COD_EMP ORDER BY DESCRICAO"_s);
    adodtsRegAlertas.setName(u"adodtsRegAlertas"_s);
    adodtsRegAlertas.setSql(u"SELECT * FROM AFVC_REGRAS_VLR_KG"_s);
}

void TdmPda::DataModuleCreate()
{
    ReabreConfiguracao();
}

void TdmPda::ReabreConfiguracao()
{
    const int company = db::currentCompany();
    for (Dataset *d : {&adodtsPdasConfig, &adodtsPdasMonitorConfig, &adodtsLckFilial}) {
        d->Close();
        d->ParamByName(u"COD_EMP"_s).SetValue(company);
        d->Open();
    }
}

void TdmPda::beforePostTipoMovtoLib(Dataset &d)
{
    const int company = db::currentCompany();
    d.FieldByName(u"COD_EMP"_s).SetValue(company);
    // Inside the configuration's save two workstations take turns on the company's row, so the
    // second sees the type the first added; outside one the table's unique index refuses it.
    if (db_->inTransaction())
        db::lockRows(*db_, u"SELECT COD_EMP FROM PDAS_CONFIG WHERE COD_EMP = ?"_s, {company});
    const QVariant tipo = d.FieldByName(u"COD_TIPOES_PERMITIDO"_s).Value();
    const QVariant seq = d.FieldByName(u"SEQ"_s).Value();
    // Another row of the company, stored or still pending in the grid, with the same type.
    bool repetido = db_->scalar(u"SELECT COUNT(*) FROM PDA_CONFIGTIPOES WHERE COD_EMP = ?"
                                " AND COD_TIPOES_PERMITIDO = ? AND SEQ <> ?"_s,
                                {company, tipo, seq.isNull() ? QVariant(-1) : seq})
                        .toInt() > 0;
    const db::Field &tipoField = d.FieldByName(u"COD_TIPOES_PERMITIDO"_s);
    const int atual = d.currentViewRow();
    for (int row = 0; row < d.viewRowCount() && !repetido; ++row)
        repetido = row != atual && d.valueAt(row, tipoField) == tipo;
    if (repetido)
        throw Error(u"Tipo de movimento já selecionado!"_s);
    if (d.FieldByName(u"PESO_MIN_PD_ZAVODIVADAZ"_s).AsFloat() > 0 &&
        d.FieldByName(u"REGRA_APLICACAO_PESO_MIN"_s).AsString().trimmed().isEmpty())
        throw Error(u"Informe a regra de aplicação!"_s);
    if (seq.isNull())
        d.FieldByName(u"SEQ"_s).SetValue(
            app::ProximoCodigo(*db_, u"SEQ"_s, u"PDA_CONFIGTIPOES"_s));
}

bool TdmPda::VerificaHabilitacaoAfv()
{
    return salesforce::VerificaHabilitacaoAfv(*db_);
}

TdmPda &CriaDmPda(db::Database &connection, QObject &owner)
{
    TdmPda &module = db::criaModulo<TdmPda>(connection, owner, u"dmPda"_s);
    module.DataModuleCreate();
    return module;
}

TdmPda *dmPda(const QObject &owner)
{
    return db::moduloDe<TdmPda>(owner, u"dmPda"_s);
}

} // namespace tarvo::salesforce
