#include "nfe/tdm_nfe.h"

#include "framework/app/address_lookups.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/schema.h"

#include <QSqlQuery>

namespace tarvo::nfe {

namespace {

using db::Dataset;
using db::FieldKind;
using db::FieldType;

// "SELECT A, B, ... FROM T" with every declared column of the table except the secret ones.
QString selectWithout(const QString &table, const QStringList &secret)
{
    const db::TableDef *def = db::findTable(table);
    if (!def)
        throw Error(QStringLiteral("Tabela não declarada: ") + table);
    QStringList columns;
    for (const db::ColumnDef &column : def->columns)
        if (!secret.contains(column.name, Qt::CaseInsensitive))
            columns << column.name;
    return QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
           QStringLiteral(" FROM ") + table;
}

struct UpdateDef {
    const char *component;
    const char *table;
    const char *columns; // set, in order
    const char *keys;    // where, in order
};

// MDFE_DAMDFE_IMPRESSO of adoqryUpdateDAMDFeImpresso is a constant 'S', so it has no parameter.
const UpdateDef updates[] = {
    {"adoUpDateChaveAcesso", "NF_LANC",
     "NFE_CHAVEACESSO,NFE_DIV,NFE_CNF,NFE_TIPO_ENTSAI,NFE_TIPOEMISSAO,NFE_FINALIDADE_EMISSAO,"
     "NFE_TIPOIMPRESSAODANFE,NFE_TIPOAMBIENTE,NFE_CODBARRA_CONT,NFE_DH_CONTINGENCIA,"
     "NFE_JUSTIF_CONTINGENCIA",
     "COD_LANC,COD_DIV"},
    {"adoUpDateInfRetNFe", "NF_LANC",
     "NFE_SITUACAO,NFE_STATUS,NFE_STATUS_RET,NFE_MOTIVO_RET,NFE_PROTOCOLO_NFE,NFE_DANFE_IMPRESSO,"
     "NFE_DATA_PROTOCOLO_NFE,NFE_NUM_RECIBO_LOTE",
     "NFE_CHAVEACESSO"},
    {"adoUpDateNFESituacao", "NF_LANC", "NFE_SITUACAO,NFE_STATUS", "NFE_CHAVEACESSO"},
    {"adoUpDateLOTENFe", "NF_LANC", "NFE_ID_LOTE", "NFE_CHAVEACESSO"},
    {"adoUpDateNFESituacaoCancel", "NF_LANC",
     "NFE_STATUS_RET_CANC,NFE_MOTIVO_RET_CANC,NFE_PROTOCOLO_NFE_CANC,NFE_DATA_PROTOCOLO_NFE_CANC,"
     "NFE_JUSTIFIC_CANCEL",
     "NFE_CHAVEACESSO"},
    {"adoUpDateNFEStatusCancel", "NF_LANC", "NFE_STATUS", "NFE_CHAVEACESSO"},
    {"adoUpDateDadosAdicionais", "NF_LANC", "NFE_DADOSADICIONAIS", "COD_LANC"},
    {"adoUpDateDadosFatura", "NF_LANC", "NFE_DADOSFATURA", "COD_LANC"},
    {"adoqryUpdateChaveMDFe", "LG_ROMANEIO",
     "MDFE_CHAVEACESSO,MDFE_TIPOAMBIENTE,MDFE_CODNUMERICO,MDFE_DV,MDFE_TIPOEMISSAO,"
     "MDFE_DH_CONTINGENCIA,MDFE_JUSTIF_CONTINGENCIA",
     "MDFE_NUM,MDFE_SERIE,MDFE_DIV"},
    {"adoqryUpdateSituacaoMDFe", "LG_ROMANEIO", "MDFE_SITUACAO", "MDFE_CHAVEACESSO"},
    {"adoqryUpdateEnvioMDFe", "LG_ROMANEIO", "MDFE_NUM_RECIBO,MDFE_DATA_REC_LOTE",
     "MDFE_CHAVEACESSO"},
    {"adoqryUpdateBuscaMDFe", "LG_ROMANEIO",
     "MDFE_STATUS_RET,MDFE_MOTIVO_RET,MDFE_PROTOCOLO,MDFE_DATA_PROTOCOLO,MDFE_USUARIO_REGISTRO,"
     "MDFE_DAMDFE_IMPRESSO",
     "MDFE_CHAVEACESSO"},
    {"adoqryUpdateEncerramentoMDFe", "LG_ROMANEIO",
     "MDFE_PROTOCOLO_ENCERRAMENTO,MDFE_DATA_ENCERRAMENTO,MDFE_USUARIO_ENCERRAMENTO,"
     "MDFE_RETORNO_ENCERRAMENTO",
     "MDFE_CHAVEACESSO"},
    {"adoqryUpdateCancelamentoMDFe", "LG_ROMANEIO",
     "MDFE_USUARIO_CANCEL,MDFE_DATAHORA_PROTOCOLO_CANCEL,MDFE_PROTOCOLO_CANCEL,"
     "MDFE_JUSTIFICATIVA_CANCEL,MDFE_RETORNO_CANCEL",
     "MDFE_CHAVEACESSO"},
    {"adoqryUpdateDAMDFeImpresso", "LG_ROMANEIO", "", "COD_EMP,MDFE_DIV,MDFE_NUM,MDFE_SERIE,ROMID"},
    {"adoqryUpdateQrCodeMDFe", "LG_ROMANEIO", "MDFE_QRCODE", "MDFE_CHAVEACESSO"},
};

QStringList split(const char *list)
{
    return QString::fromLatin1(list).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

const UpdateDef &updateDef(const QString &component)
{
    for (const UpdateDef &u : updates)
        if (component == QLatin1String(u.component))
            return u;
    throw Error(QStringLiteral("Atualização desconhecida: ") + component);
}

void calculated(Dataset &d, const QString &name, int size)
{
    d.addField(name, FieldType::String, FieldKind::Calculated, size);
}

void memoryField(Dataset &d, const char *name, FieldType type, int size = 0)
{
    d.addFieldDef(QString::fromLatin1(name), type, size);
}

} // namespace

QString SituacaoDistribuicao(const QString &status)
{
    const QString s = status.trimmed();
    if (s == QLatin1String("0"))
        return QStringLiteral("Autorizado o uso da NF-e");
    if (s == QLatin1String("1"))
        return QStringLiteral("NF-e Cancelada");
    if (s == QLatin1String("2"))
        return QStringLiteral("Uso da NF-e Denegado");
    if (s == QLatin1String("3"))
        return QStringLiteral("NF-e Rejeitada");
    return {};
}

TdmNFe::TdmNFe(db::Database &connection) : db_(&connection)
{
    makeDatasets();
    makeMemoryTables();
}

std::unique_ptr<TdmNFe> TdmNFe::Create(const db::ConnectionSettings &settings)
{
    auto own = db::Database::open(settings, QStringLiteral("NFe"));
    auto module = std::make_unique<TdmNFe>(*own);
    module->owned_ = std::move(own);
    return module;
}

TdmNFe::~TdmNFe()
{
    // The datasets close before their connection goes.
    for (Dataset *d :
         {&adodts_NFEParametros, &adodtsAutorizacao, &adodts_NFEStatus,
          &adoVerificaStatusContingencia, &adodtsTBParam, &adodtsEmpresa, &adodtsFilial,
          &adodtsUsuario, &adodtsLckEstados, &adodtsTbUserMenu, &adoqrySelect, &adoqryUpdate,
          &adoqryUpdateVLRST, &adoUpDateNFeTipoOperacao, &adodtsDistribuicaoNfe, &adodtsVelnora})
        d->Close();
}

void TdmNFe::makeDatasets()
{
    struct Def {
        Dataset *d;
        const char *name;
        QString sql;
    };
    const Def defs[] = {
        {&adodts_NFEParametros, "adodts_NFEParametros",
         selectWithout(
             QStringLiteral("NFE_PARAMETROS"),
             {QStringLiteral("SENHA_CERTIFICADO_DIGITAL"), QStringLiteral("ID_AUTENTICACAO_CLI"),
              QStringLiteral("PASSWORD"), QStringLiteral("PATH_CERTIFICADO_DIGITAL_ARQUIVO"),
              QStringLiteral("NFCE_CSC")})},
        {&adodtsAutorizacao, "adodtsAutorizacao",
         QStringLiteral("SELECT * FROM NFE_AUTORIZACAO WHERE COD_DIV = :COD_DIV")},
        {&adodts_NFEStatus, "adodts_NFEStatus", QStringLiteral("select * from NFE_STATUS")},
        {&adoVerificaStatusContingencia, "adoVerificaStatusContingencia",
         QStringLiteral("SELECT TIPO_OPERACAO FROM NFE_STATUS")},
        {&adodtsTBParam, "adodtsTBParam", QStringLiteral("SELECT * FROM TPARAMETROS")},
        {&adodtsEmpresa, "adodtsEmpresa", QStringLiteral("SELECT * FROM TEMPRESA")},
        {&adodtsFilial, "adodtsFilial", QStringLiteral("SELECT * FROM TDIVISAO")},
        {&adodtsUsuario, "adodtsUsuario",
         selectWithout(QStringLiteral("TUSUARIOS"),
                       {QStringLiteral("SENHA"), QStringLiteral("SENHA_CONTROLE_RY"),
                        QStringLiteral("EMAIL_SENHA")})},
        {&adodtsLckEstados, "adodtsLckEstados", QStringLiteral("SELECT * FROM T_ESTADOS")},
        {&adodtsTbUserMenu, "adodtsTbUserMenu",
         QStringLiteral("SELECT UM.*, M.DESCRICAO FROM TUSUARIOS_MENU UM "
                        "JOIN TMENU M ON M.SISTEMA = UM.SISTEMA AND M.MENU = UM.MENU "
                        "AND M.ITEM = UM.ITEM ORDER BY UM.SISTEMA, UM.MENU, UM.ITEM")},
        {&adoqrySelect, "adoqrySelect", {}},
        {&adoqryUpdate, "adoqryUpdate", {}},
        {&adoqryUpdateVLRST, "adoqryUpdateVLRST", {}},
        {&adoUpDateNFeTipoOperacao, "adoUpDateNFeTipoOperacao", {}},
        {&adodtsDistribuicaoNfe, "adodtsDistribuicaoNfe",
         // An invoice on payment term 99 goes to the supplier whose code COD_CLI holds, by the
         // supplier's name, CNPJ and e-mail, never to a customer of the same code.
         QStringLiteral(
             "SELECT DISTINCT L.NF, L.SERIE, L.DT_EMISSAO, "
             "CASE WHEN N.CPG = 99 THEN F.RAZAO_SOCIAL ELSE L.RAZAO_SOCIAL END AS RAZAO_SOCIAL, "
             "CASE WHEN N.CPG = 99 THEN F.CNPJ ELSE L.CNPJ END AS CNPJ, "
             "COALESCE(F.EMAIL, C.EMAIL) AS EMAIL, L.COD_CLI, N.NFE_CHAVEACESSO, N.NFE_ID_LOTE, "
             "N.NFE_FLAG_DISTRIB, N.NFE_NUM_RECIBO_LOTE, N.CPG, "
             "CASE N.NFE_STATUS WHEN '0' THEN 'Autorizado o uso da NF-e' "
             "WHEN '1' THEN 'NF-e Cancelada' WHEN '2' THEN 'Uso da NF-e Denegado' "
             "WHEN '3' THEN 'NF-e Rejeitada' END AS SITUACAO "
             "FROM VW_ERP_LIVRO_SAIDA L "
             "JOIN NF_LANC N ON N.COD_EMP = L.COD_EMP AND N.NF = L.NF AND N.COD_LANC = L.COD_LANC "
             "LEFT JOIN TCLIENTES C ON COALESCE(N.CPG, 0) <> 99 AND C.COD_EMP = L.COD_EMP "
             "AND C.COD_CLI = L.COD_CLI "
             "LEFT JOIN TFORNECEDOR F ON N.CPG = 99 AND F.COD_EMP = L.COD_EMP "
             "AND F.COD_FORN = L.COD_CLI "
             "WHERE COALESCE(F.EMAIL, C.EMAIL) LIKE '%@%' ORDER BY L.NF")},
        {&adodtsVelnora, "adodtsVelnora",
         QStringLiteral("SELECT DIV.RAZAO_SOCIAL, NFE.* FROM NF_VELNORA NFE "
                        "JOIN TDIVISAO DIV ON DIV.COD_EMP = NFE.COD_EMP "
                        "AND DIV.COD_DIV = NFE.COD_DIV")},
    };
    for (const Def &def : defs) {
        def.d->setDatabase(db_);
        def.d->setName(QString::fromLatin1(def.name));
        if (!def.sql.isEmpty())
            def.d->setSql(def.sql);
    }
    adodts_NFEParametros.setUpdateTable(QStringLiteral("NFE_PARAMETROS"));
    adodts_NFEStatus.setUpdateTable(QStringLiteral("NFE_STATUS"));
    adodtsAutorizacao.SetMasterSource(&adodts_NFEParametros, QStringLiteral("NFE_COD_DIV"),
                                      QStringLiteral("COD_DIV"));

    calculated(adodts_NFEParametros, QStringLiteral("Desc_Tipo_Imp_DANFE"), 10);
    calculated(adodts_NFEParametros, QStringLiteral("DESC_TIPO_IMP_DAMDFE"), 20);
    adodts_NFEParametros.OnCalcFields = &TdmNFe::NFEParametrosCalcFields;

    calculated(adodtsVelnora, QStringLiteral("Desc_Status"), 20);
    calculated(adodtsVelnora, QStringLiteral("Desc_Tipo_Oper"), 20);
    adodtsVelnora.OnCalcFields = &TdmNFe::VelnoraCalcFields;

    calculated(adodtsDistribuicaoNfe, QStringLiteral("EMAIL_DESTINATARIO"), 60);
    adodtsDistribuicaoNfe.OnCalcFields = [this](Dataset &d) { DistribuicaoNfeCalcFields(d); };
}

void TdmNFe::makeMemoryTables()
{
    memoryField(cdsTempLotePend, "NOME", FieldType::String, 250);
    memoryField(cdsTempLotePend, "DATA_HORA", FieldType::String, 15);
    memoryField(cdsTempLotePend, "CHECK", FieldType::String, 1);
    memoryField(cdsTempLoteCons, "NOME", FieldType::String, 250);
    memoryField(cdsTempLoteCons, "MOTIVO", FieldType::String, 250);
    memoryField(cdsTempLoteCons, "DATA", FieldType::String, 20);
    for (Dataset *d : {&cdsLogValidacao, &cdsLogConsRetorno}) {
        memoryField(*d, "ChaveAcesso", FieldType::String, 44);
        memoryField(*d, "NF", FieldType::Integer);
        memoryField(*d, "Mensagem", FieldType::String, 600);
        memoryField(*d, "Tipo", FieldType::String, 1);
    }
    // The result log also names each document's batch.
    memoryField(cdsLogConsRetorno, "Lote", FieldType::Integer);
    memoryField(cdsResultados, "CHAVEACESSO", FieldType::String, 44);
    memoryField(cdsResultados, "MDFE", FieldType::Integer);
    memoryField(cdsResultados, "MENSAGEM", FieldType::String, 1500);
    memoryField(cdsResultadosEncerramento, "MDFe", FieldType::Integer);
    memoryField(cdsResultadosEncerramento, "SERIE", FieldType::String, 4);
    memoryField(cdsResultadosEncerramento, "VEICULO", FieldType::String, 40);
    memoryField(cdsResultadosEncerramento, "PLACA", FieldType::String, 10);
    memoryField(cdsResultadosEncerramento, "ITINERARIO", FieldType::String, 50);
    memoryField(cdsResultadosEncerramento, "DATA", FieldType::DateTime);
    memoryField(cdsResultadosEncerramento, "SITUACAO", FieldType::String, 600);
    memoryField(cdsResultadosEncerramento, "CHAVEACESSO", FieldType::String, 44);
    const struct {
        Dataset *d;
        const char *name;
    } tables[] = {{&cdsTempLotePend, "cdsTempLotePend"},
                  {&cdsTempLoteCons, "cdsTempLoteCons"},
                  {&cdsLogValidacao, "cdsLogValidacao"},
                  {&cdsLogConsRetorno, "cdsLogConsRetorno"},
                  {&cdsResultados, "cdsResultados"},
                  {&cdsResultadosEncerramento, "cdsResultadosEncerramento"}};
    for (const auto &t : tables) {
        t.d->setName(QString::fromLatin1(t.name));
        t.d->CreateDataSet();
    }
}

void TdmNFe::DataModuleCreate()
{
    adodtsEmpresa.Open();
    adodtsUsuario.Open();
}

void TdmNFe::PosicionaEmpresaUsuario(int company, int user)
{
    if (adodtsEmpresa.Active())
        adodtsEmpresa.Locate(QStringLiteral("COD_EMP"), company);
    if (adodtsUsuario.Active())
        adodtsUsuario.Locate(QStringLiteral("COD_EMPRESA;COD_USER"), QVariantList{company, user});
}

QDateTime TdmNFe::DataHoraServidor()
{
    return db_->serverDateTime();
}

void TdmNFe::GravaTipoOperacaoNFe(const QString &type)
{
    db_->exec(QStringLiteral("UPDATE NFE_STATUS SET TIPO_OPERACAO = ?"), {type});
}

void TdmNFe::GravaTipoOperacaoMDFe(const QString &type)
{
    db_->exec(QStringLiteral("UPDATE NFE_STATUS SET TIPO_OPERACAO_MDFE = ?"), {type});
}

int TdmNFe::currentCompany() const
{
    if (adodtsEmpresa.Active() && !adodtsEmpresa.IsEmpty())
        return adodtsEmpresa.FieldByName(QStringLiteral("COD_EMP")).AsInteger();
    db::TRyApplicationContextCompanyData company;
    db::TRyApplicationContext::GetCompanyData(company);
    return company.companyCode;
}

void TdmNFe::NFEParametrosCalcFields(Dataset &d)
{
    QString danfe = QStringLiteral("INDEFINIDO");
    const db::Field *tipoDanfe = d.FindField(QStringLiteral("TIPO_IMP_DANFE"));
    if (tipoDanfe && !tipoDanfe->IsNull()) {
        if (tipoDanfe->AsInteger() == 1)
            danfe = QStringLiteral("Retrato");
        else if (tipoDanfe->AsInteger() == 2)
            danfe = QStringLiteral("Paisagem");
    }
    d.FieldByName(QStringLiteral("Desc_Tipo_Imp_DANFE")).SetValue(danfe);

    QString damdfe;
    const db::Field *tipoDamdfe = d.FindField(QStringLiteral("TIPO_IMP_DAMDFE"));
    if (tipoDamdfe && !tipoDamdfe->IsNull()) {
        if (tipoDamdfe->AsInteger() == 0)
            damdfe = QStringLiteral("0 - Retrato");
        else if (tipoDamdfe->AsInteger() == 1)
            damdfe = QStringLiteral("1 - Paisagem");
    }
    d.FieldByName(QStringLiteral("DESC_TIPO_IMP_DAMDFE")).SetValue(damdfe);
}

void TdmNFe::VelnoraCalcFields(Dataset &d)
{
    const QString oper = d.FieldByName(QStringLiteral("TIPO_OPER")).AsString().trimmed();
    d.FieldByName(QStringLiteral("Desc_Tipo_Oper"))
        .SetValue(oper == QLatin1String("1") ? QStringLiteral("SAÍDA") : QStringLiteral("ENTRADA"));
    const QString status = d.FieldByName(QStringLiteral("STATUS")).AsString().trimmed();
    QString text = QStringLiteral("DENEGADA");
    if (status == QLatin1String("I"))
        text = QStringLiteral("INUTILIZADA");
    else if (status == QLatin1String("A"))
        text = QStringLiteral("AUTORIZADA");
    else if (status == QLatin1String("C"))
        text = QStringLiteral("CANCELADA");
    d.FieldByName(QStringLiteral("Desc_Status")).SetValue(text);
}

void TdmNFe::DistribuicaoNfeCalcFields(Dataset &d)
{
    const int customer = d.FieldByName(QStringLiteral("COD_CLI")).AsInteger();
    if (customer <= 0)
        return;
    db::Field &target = d.FieldByName(QStringLiteral("EMAIL_DESTINATARIO"));
    if (d.FieldByName(QStringLiteral("CPG")).AsInteger() == 99) {
        target.SetValue(d.FieldByName(QStringLiteral("EMAIL")).AsString());
        return;
    }
    const QString list =
        app::RetornaEmailsCliente(currentCompany(), customer, false, false, true, *db_);
    if (!list.isEmpty())
        target.SetValue(list);
}

QStringList TdmNFe::Atualizacoes()
{
    QStringList out;
    for (const UpdateDef &u : updates)
        out << QString::fromLatin1(u.component);
    return out;
}

QStringList TdmNFe::AtualizaParametros(const QString &component)
{
    const UpdateDef &u = updateDef(component);
    QStringList out;
    for (const QString &c : split(u.columns) + split(u.keys))
        out << QLatin1Char('p') + c;
    return out;
}

QString TdmNFe::AtualizaSql(const QString &component)
{
    const UpdateDef &u = updateDef(component);
    QStringList sets;
    for (const QString &c : split(u.columns))
        sets << c + QStringLiteral(" = ?");
    if (sets.isEmpty())
        sets << QStringLiteral("MDFE_DAMDFE_IMPRESSO = 'S'");
    QStringList keys;
    for (const QString &c : split(u.keys))
        keys << c + QStringLiteral(" = ?");
    return QStringLiteral("UPDATE ") + QString::fromLatin1(u.table) + QStringLiteral(" SET ") +
           sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") +
           keys.join(QStringLiteral(" AND "));
}

int TdmNFe::Atualiza(const QString &component, const QVariantMap &values)
{
    QVariantList bound;
    for (const QString &name : AtualizaParametros(component)) {
        if (!values.contains(name))
            throw Error(QStringLiteral("Parâmetro não informado: ") + name);
        bound << values.value(name);
    }
    QSqlQuery q = db_->exec(AtualizaSql(component), bound);
    return q.numRowsAffected();
}

} // namespace tarvo::nfe
