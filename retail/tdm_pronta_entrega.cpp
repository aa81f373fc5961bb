#include "retail/tdm_pronta_entrega.h"

#include "framework/app/lookup_lists.h"
#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/module_holder.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"

#include <QObject>
#include <QSqlQuery>
#include <QSqlRecord>

#include <exception>
#include <functional>

namespace tarvo::retail {

namespace {

using db::Dataset;
using db::FieldKind;
using db::FieldType;

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

void calculatedInteger(Dataset &d, const char *name)
{
    d.addField(text(name), FieldType::Integer, FieldKind::Calculated);
}

void calculatedQuantity(Dataset &d, const char *name)
{
    d.addField(text(name), FieldType::Numeric, FieldKind::Calculated, 0, 3)
        .SetDisplayFormat(text("#,0.000;-#,0.000"));
}

void calculatedValue(Dataset &d, const char *name)
{
    d.addField(text(name), FieldType::Float, FieldKind::Calculated);
}

void set(Dataset &d, const char *field, const QVariant &value)
{
    d.FieldByName(text(field)).SetValue(value);
}

// A code column counts when it is greater than 0 (null reads 0).
int code(const Dataset &d, const char *field)
{
    return d.FieldByName(text(field)).AsInteger();
}

// The driver's own words for database errors.
QString originalText(const std::exception &e)
{
    if (const auto *dbe = dynamic_cast<const db::DbError *>(&e))
        return dbe->originalMessage();
    if (const auto *error = dynamic_cast<const Error *>(&e))
        return error->message();
    return QString::fromLocal8Bit(e.what());
}

QString withCode(const QVariant &value, const QVariant &description)
{
    return value.toString() + text(" - ") + description.toString();
}

// Datasets of one company: EMPRESA_ATUAL is set when they open (a window's own SQL may
// leave it out).
void ofCompany(Dataset &d, const std::function<int()> &company)
{
    d.BeforeOpen = [company](Dataset &self) {
        if (db::Param *p = self.FindParam(text("EMPRESA_ATUAL")))
            p->SetValue(company());
    };
}

const char *const statusTexts[][2] = {
    {"A", "Aberto"},
    {"E", "Aberto pelo encerramento"},
    {"N", "NFe pendente - Embarque"},
    {"T", "Em trânsito"},
    {"R", "NFe pendente - Retorno"},
    {"P", "Análise de produtos pendente"},
    {"C", "Cancelado"},
    {"F", "Finalizado"},
};

} // namespace

TdmProntaEntrega::TdmProntaEntrega(db::Database &connection) : db_(&connection)
{
    makeParameterDatasets();
    makeLoadDatasets();
    adoqrySelect.setName(text("adoqrySelect"));
}

TdmProntaEntrega::~TdmProntaEntrega() = default;

QList<db::Dataset *> TdmProntaEntrega::Datasets()
{
    return {&adodtsPEParametros, &adodtsPEVeiculos,        &adodtslckFilialProntaEntrega,
            &adodtsCarregamento, &adodtsProdProntaEntrega, &adodtsDoctosCarregamento,
            &adodtsCarregtoNFe,  &adodtsRomaneio,          &adodtsDoctosRecarga,
            &adoqrySelect};
}

void TdmProntaEntrega::DataModuleCreate()
{
    for (Dataset *d : {&adodtsCarregamento, &adodtsProdProntaEntrega, &adodtsDoctosCarregamento,
                       &adodtsCarregtoNFe, &adodtsRomaneio, &adodtsDoctosRecarga})
        d->Open();
}

QString TdmProntaEntrega::DescricaoStatus(const QString &status)
{
    const QString letter = status.trimmed();
    for (const auto &entry : statusTexts) {
        if (letter == QLatin1String(entry[0]))
            return text(entry[1]);
    }
    return QString();
}

int TdmProntaEntrega::company() const
{
    db::TRyApplicationContextCompanyData data;
    db::TRyApplicationContext::GetCompanyData(data);
    return data.companyCode;
}

// ---------------------------------------------------------------- creation

void TdmProntaEntrega::makeParameterDatasets()
{
    const auto currentCompany = [this] { return company(); };

    adodtsPEParametros.setName(text("adodtsPEParametros"));
    adodtsPEParametros.setSql(text("SELECT * FROM PE_PARAMETROS WHERE COD_EMP = :EMPRESA_ATUAL"));
    adodtsPEParametros.setUpdateTable(text("PE_PARAMETROS"));
    adodtsPEParametros.SetCachedUpdates(true);
    adodtsPEParametros.addCalculatedText("FILIAL_CD", 60);
    calculatedInteger(adodtsPEParametros, "COD_ITI");
    adodtsPEParametros.addCalculatedText("ITINERARIO", 50);
    adodtsPEParametros.addCalculatedText("CLIENTE_EMB_DESCRICAO", 50);
    adodtsPEParametros.addCalculatedText("FORNECEDOR_EMB_DESCRICAO", 40);
    adodtsPEParametros.addCalculatedText("CLIENTE_RET_DESCRICAO", 50);
    adodtsPEParametros.addCalculatedText("FORNECEDOR_RET_DESCRICAO", 40);
    ofCompany(adodtsPEParametros, currentCompany);
    adodtsPEParametros.OnCalcFields = [this](Dataset &d) { calcParametros(d); };

    adodtsPEVeiculos.setName(text("adodtsPEVeiculos"));
    adodtsPEVeiculos.setSql(
        text("SELECT * FROM PE_VEICULOS_EMBARQUE WHERE COD_EMP = :EMPRESA_ATUAL ORDER BY COD_DIV"));
    adodtsPEVeiculos.setUpdateTable(text("PE_VEICULOS_EMBARQUE"));
    adodtsPEVeiculos.SetCachedUpdates(true);
    ofCompany(adodtsPEVeiculos, currentCompany);

    adodtslckFilialProntaEntrega.setName(text("adodtslckFilialProntaEntrega"));
    adodtslckFilialProntaEntrega.setSql(
        text("SELECT D.COD_EMP, D.COD_DIV, '00' || CAST(D.COD_DIV AS VARCHAR(10)) || '-' || "
             "COALESCE(D.RAZAO_SOCIAL, '') AS FILIAL FROM TDIVISAO D "
             "JOIN PE_VEICULOS_EMBARQUE V ON V.COD_EMP = D.COD_EMP AND V.COD_DIV = D.COD_DIV "
             "WHERE D.COD_EMP = :EMPRESA_ATUAL ORDER BY D.COD_DIV"));
    adodtslckFilialProntaEntrega.addField(text("FILIAL"), FieldType::String, FieldKind::Data, 106);
    ofCompany(adodtslckFilialProntaEntrega, currentCompany);
}

void TdmProntaEntrega::makeLoadDatasets()
{
    adodtsCarregamento.setName(text("adodtsCarregamento"));
    adodtsCarregamento.setSql(text("SELECT * FROM PE_CARREGAMENTO WHERE 1 = 2"));
    adodtsCarregamento.setUpdateTable(text("PE_CARREGAMENTO"));
    adodtsCarregamento.addCalculatedText("FILIAL_DESC", 70);
    adodtsCarregamento.addCalculatedText("STATUS_DESC", 40);
    calculatedInteger(adodtsCarregamento, "COD_VEI");
    adodtsCarregamento.addCalculatedText("VEICULO", 40);
    calculatedInteger(adodtsCarregamento, "TRANSPORTADORA");
    adodtsCarregamento.addCalculatedText("TRANSPORTADORA_DESC", 40);
    calculatedInteger(adodtsCarregamento, "COD_MOTORISTA");
    adodtsCarregamento.addCalculatedText("MOTORISTA_NOME", 40);
    adodtsCarregamento.OnCalcFields = [this](Dataset &d) { calcCarregamento(d); };
    // The load number comes from the table's atomic counter, inside the posting transaction
    // when one is open, so two workstations never receive the same one.
    adodtsCarregamento.BeforePost = [this](Dataset &d) {
        db::Field &id = d.FieldByName(text("ID_CARREGTO"));
        if (id.IsNull())
            id.SetValue(app::ProximoCodigo(*db_, text("ID_CARREGTO"), text("PE_CARREGAMENTO")));
    };

    adodtsProdProntaEntrega.setName(text("adodtsProdProntaEntrega"));
    adodtsProdProntaEntrega.setSql(text("SELECT * FROM PE_CARREGTO_CONF_PRODUTOS WHERE 1 = 2"));
    adodtsProdProntaEntrega.setUpdateTable(text("PE_CARREGTO_CONF_PRODUTOS"));
    adodtsProdProntaEntrega.addCalculatedText("DESCRICAO", 60);
    adodtsProdProntaEntrega.addCalculatedText("COD_BARRAS", 25);
    calculatedValue(adodtsProdProntaEntrega, "VR_VENDA");
    calculatedValue(adodtsProdProntaEntrega, "VR_COMPRA");
    adodtsProdProntaEntrega.addCalculatedText("ORIG_MERC", 1);
    for (const char *name : {"QTD_CARREGTO", "QTD_VENDIDA", "QTD_RECARGA", "QTD_ATUAL"})
        calculatedQuantity(adodtsProdProntaEntrega, name);
    const auto forget = [this](Dataset &) {
        branchCost_.reset();
        cdBranch_.clear();
    };
    adodtsProdProntaEntrega.BeforeOpen = forget;
    adodtsProdProntaEntrega.BeforeRefresh = forget;
    adodtsProdProntaEntrega.OnCalcFields = [this](Dataset &d) { calcProduto(d); };

    adodtsDoctosCarregamento.setName(text("adodtsDoctosCarregamento"));
    adodtsDoctosCarregamento.setSql(text("SELECT * FROM PE_CARREGTO_DOCTOS WHERE 1 = 2"));
    adodtsDoctosCarregamento.setUpdateTable(text("PE_CARREGTO_DOCTOS"));
    adodtsDoctosCarregamento.addCalculatedText("FILIAL_PED_DESC", 60);
    adodtsDoctosCarregamento.addCalculatedText("FILIAL_LANC_DESC", 60);
    adodtsDoctosCarregamento.OnCalcFields = [this](Dataset &d) { calcDoctos(d); };

    adodtsCarregtoNFe.setName(text("adodtsCarregtoNFe"));
    adodtsCarregtoNFe.setSql(text("SELECT * FROM PE_CARREGTO_NFE WHERE 1 = 2"));
    adodtsCarregtoNFe.setUpdateTable(text("PE_CARREGTO_NFE"));
    calculatedInteger(adodtsCarregtoNFe, "NF");
    adodtsCarregtoNFe.addCalculatedText("SERIE", 1);
    adodtsCarregtoNFe.addCalculatedText("CHAVE_NFE", 44);
    adodtsCarregtoNFe.OnCalcFields = [this](Dataset &d) { calcNFe(d); };

    adodtsRomaneio.setName(text("adodtsRomaneio"));
    adodtsRomaneio.setSql(text("SELECT * FROM PE_CARREGTO_ROMANEIO WHERE 1 = 2"));
    adodtsRomaneio.setUpdateTable(text("PE_CARREGTO_ROMANEIO"));

    adodtsDoctosRecarga.setName(text("adodtsDoctosRecarga"));
    adodtsDoctosRecarga.setSql(text("SELECT * FROM PE_CARREGTO_RECARGA_DOCTOS WHERE 1 = 2"));
    adodtsDoctosRecarga.setUpdateTable(text("PE_CARREGTO_RECARGA_DOCTOS"));
}

// ---------------------------------------------------------------- look-ups

bool TdmProntaEntrega::lookup(const QString &sql, const QVariantList &params,
                              const QString &failure, QVariantList &row)
{
    row.clear();
    return lookup(
        [&] {
            QSqlQuery q = db_->exec(sql, params);
            if (q.next()) {
                const int columns = q.record().count();
                for (int i = 0; i < columns; ++i)
                    row << q.value(i);
            }
            q.finish();
        },
        failure);
}

bool TdmProntaEntrega::lookup(const std::function<void()> &read, const QString &failure)
{
    try {
        // PostgreSQL aborts a whole transaction at a failed statement: a look-up made while
        // the caller's transaction is open must not spoil it.
        std::optional<db::Savepoint> savepoint;
        if (db_->inTransaction())
            savepoint.emplace(*db_);
        read();
        if (savepoint)
            savepoint->release();
        return true;
    } catch (const std::exception &e) {
        MensagemSistema(failure + originalText(e), text("E"));
        return false;
    }
}

void TdmProntaEntrega::calcParametros(Dataset &d)
{
    const int emp = company();
    QVariantList row;
    // Each step needs the one before: the first failure or missing row ends the row.
    if (code(d, "COD_DIV_CD") > 0) {
        if (!lookup(text("SELECT RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = ? AND COD_DIV = ?"),
                    {emp, code(d, "COD_DIV_CD")},
                    text("Erro ao pesquisar razão social da filial CD!\rMsg.Original: "), row) ||
            row.isEmpty())
            return;
        set(d, "FILIAL_CD", row[0]);
    }
    const QString customerFailure = text("Erro ao pesquisar nome do cliente! Msg.Original: ");
    const QString supplierFailure = text("Erro ao pesquisar nome do fornecedor! Msg.Original: ");
    const struct {
        const char *code;
        const char *description;
        bool customer;
    } names[] = {
        {"CLIENTE_EMB", "CLIENTE_EMB_DESCRICAO", true},
        {"FORNECEDOR_EMB", "FORNECEDOR_EMB_DESCRICAO", false},
        {"CLIENTE_RET", "CLIENTE_RET_DESCRICAO", true},
        {"FORNECEDOR_RET", "FORNECEDOR_RET_DESCRICAO", false},
    };
    for (const auto &n : names) {
        if (code(d, n.code) <= 0)
            continue;
        const int parceiro = code(d, n.code);
        std::optional<QString> nome;
        if (!lookup(
                [&] {
                    nome = n.customer ? app::RazaoSocialCliente(*db_, emp, parceiro)
                                      : app::RazaoSocialFornecedor(*db_, emp, parceiro);
                },
                n.customer ? customerFailure : supplierFailure) ||
            !nome)
            return;
        set(d, n.description, nome->isNull() ? QVariant() : QVariant(*nome));
    }
    if (code(d, "CLIENTE_EMB") > 0) {
        if (!lookup(text("SELECT I.ITNCOD, I.ITNDES FROM LG_ITINERARIO I JOIN TCLIENTES C "
                         "ON C.COD_EMP = I.COD_EMP AND C.ITNCOD = I.ITNCOD "
                         "WHERE C.COD_EMP = ? AND C.COD_CLI = ?"),
                    {emp, code(d, "CLIENTE_EMB")},
                    text("ERRO ao pesquisar itinerário padrão!\rMsg.Original: "), row) ||
            row.isEmpty())
            return;
        set(d, "COD_ITI", row[0]);
        set(d, "ITINERARIO", row[1]);
    }
}

void TdmProntaEntrega::calcCarregamento(Dataset &d)
{
    const int branch = code(d, "COD_DIV_PE");
    if (branch > 0) {
        QVariantList row;
        if (!lookup(
                text("SELECT V.COD_VEI, VE.MODELO, T.COD_TRANSP, T.RAZAO_SOCIAL, D.COD_DIV, "
                     "D.RAZAO_SOCIAL, M.COD_MOT, M.NOME FROM PE_VEICULOS_EMBARQUE V "
                     "JOIN TDIVISAO D ON D.COD_EMP = V.COD_EMP AND D.COD_DIV = V.COD_DIV "
                     "JOIN LG_VEICULO VE ON VE.COD_EMP = V.COD_EMP AND VE.COD_VEI = V.COD_VEI "
                     "JOIN NF_TRANSP T ON T.COD_EMP = V.COD_EMP AND T.COD_TRANSP = V.COD_TRANSP "
                     "LEFT JOIN LG_MOTORISTA M ON M.COD_EMP = VE.COD_EMP "
                     "AND M.COD_MOT = VE.COD_MOTPDR "
                     "WHERE V.COD_EMP = ? AND V.COD_DIV = ? ORDER BY V.COD_VEI LIMIT 1"),
                {company(), branch},
                text("ERRO ao obter descrição do veículo e transportadora da filial da Pronta "
                     "Entrega!\rMsg.Original: "),
                row) ||
            row.isEmpty())
            return;
        set(d, "COD_VEI", row[0]);
        set(d, "VEICULO", withCode(row[0], row[1]));
        set(d, "TRANSPORTADORA", row[2]);
        set(d, "TRANSPORTADORA_DESC", withCode(row[2], row[3]));
        set(d, "FILIAL_DESC", text("00") + withCode(row[4], row[5]));
        set(d, "COD_MOTORISTA", row[6]);
        set(d, "MOTORISTA_NOME", row[7]);
    }
    set(d, "STATUS_DESC", DescricaoStatus(d.FieldByName(text("STATUS")).AsString()));
}

bool TdmProntaEntrega::productSettings()
{
    if (branchCost_)
        return true;
    QVariantList row;
    if (!lookup(text("SELECT HAB_CUSTOPORFILIAL FROM CE_PARAMETRO"), {},
                text("ERRO ao pesquisar parâmetros de estoque!\rMsg.Original: "), row))
        return false;
    const bool branchCost = row.value(0).toString().trimmed() == QLatin1String("S");
    QVariant cdBranch;
    if (branchCost) {
        // The branch of the parameters the window shows; the stored row's when none is open.
        if (adodtsPEParametros.Active() && !adodtsPEParametros.IsEmpty()) {
            cdBranch = adodtsPEParametros.FieldByName(text("COD_DIV_CD")).Value();
        } else {
            if (!lookup(text("SELECT COD_DIV_CD FROM PE_PARAMETROS WHERE COD_EMP = ?"), {company()},
                        text("ERRO ao pesquisar parâmetros da pronta entrega!\rMsg.Original: "),
                        row))
                return false;
            cdBranch = row.value(0);
        }
    }
    branchCost_ = branchCost;
    cdBranch_ = cdBranch;
    return true;
}

void TdmProntaEntrega::calcProduto(Dataset &d)
{
    const int product = code(d, "COD_PROD");
    if (product <= 0)
        return;
    if (!productSettings())
        return;
    const int emp = company();
    const int load = code(d, "ID_CARREGTO");

    // 1. The product; with cost per branch, the distribution centre's purchase price, the
    // product's own when that branch has no row or no price.
    QVariantList row;
    const QString failure = text("ERRO ao pesquisar dados do produto!\rMsg.Original: ");
    const bool found =
        *branchCost_
            ? lookup(text("SELECT P.DESCRICAO, P.PROCODBAR, P.VR_VENDA, "
                          "COALESCE(F.VR_COMPRA, P.VR_COMPRA), P.ORIG_MERC FROM CE_PRODUTOS P "
                          "LEFT JOIN CE_PRODUTOS_FILIAL F ON F.COD_EMP = P.COD_EMP "
                          "AND F.COD_PROD = P.COD_PROD AND F.COD_FIL = ? "
                          "WHERE P.COD_EMP = ? AND P.COD_PROD = ?"),
                     {cdBranch_, emp, product}, failure, row)
            : lookup(text("SELECT DESCRICAO, PROCODBAR, VR_VENDA, VR_COMPRA, ORIG_MERC "
                          "FROM CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD = ?"),
                     {emp, product}, failure, row);
    if (!found || row.isEmpty())
        return;
    const auto amount = [](const QVariant &v) {
        return v.isNull() ? QVariant() : QVariant(ArredondaValor(v.toDouble(), 4));
    };
    set(d, "DESCRICAO", row[0]);
    set(d, "COD_BARRAS", row[1]);
    set(d, "VR_VENDA", amount(row[2]));
    set(d, "VR_COMPRA", amount(row[3]));
    set(d, "ORIG_MERC", row[4]);

    // 2. A return row shows what was loaded out.
    if (d.FieldByName(text("TIPO_ER")).AsString().trimmed() == QLatin1String("R")) {
        if (!lookup(text("SELECT QTD FROM PE_CARREGTO_CONF_PRODUTOS WHERE ID_CARREGTO = ? "
                         "AND COD_PROD = ? AND TIPO_ER = 'E'"),
                    {load, product},
                    text("ERRO ao pesquisar quantidade carregada do produto!\rMsg.Original: "),
                    row) ||
            row.isEmpty())
            return;
        set(d, "QTD_CARREGTO", row[0]);
    }

    // 3. Sold: finalised orders' items still valid, on the load's delivery loads, found by
    // their invoice ('NF' entries) or by branch and order number ('PD' entries), each path
    // counted. The load's documents come first and the orders and items are reached by their
    // keys from them (CROSS JOIN keeps that order on SQLite): a database never analysed must not
    // read a company's delivery-load documents or a product's items to find the load's few.
    const QString sql =
        text("WITH DOCS AS MATERIALIZED (SELECT L.COD_EMP, L.COD_FIL, L.COD_PED, L.SERIE, "
             "L.TIPO_DOCTO FROM PE_CARREGTO_ROMANEIO R CROSS JOIN LG_ROMANEIO_ITENS L "
             "WHERE R.COD_EMP = ? AND R.ID_CARREGTO = ? AND L.COD_EMP = R.COD_EMP AND "
             "L.ROMID = R.COD_ROM), "
             "PEDIDOS AS MATERIALIZED (SELECT P.COD_EMP, P.COD_PED FROM DOCS D CROSS JOIN "
             "PV_PEDIDO P WHERE D.TIPO_DOCTO = 'NF' AND P.COD_EMP = D.COD_EMP AND "
             "P.NF = D.COD_PED AND P.SERIE = D.SERIE AND P.COD_FIL_NF = D.COD_FIL AND "
             "P.SITUACAO = 'F' "
             "UNION ALL SELECT P.COD_EMP, P.COD_PED FROM DOCS D CROSS JOIN PV_PEDIDO P "
             "WHERE D.TIPO_DOCTO = 'PD' AND P.COD_EMP = D.COD_EMP AND P.COD_PED = D.COD_PED AND "
             "P.COD_DIV = D.COD_FIL AND P.SITUACAO = 'F') "
             "SELECT COALESCE(SUM(I.QTD), 0) FROM PEDIDOS O CROSS JOIN PV_PED_ITEM I "
             "WHERE I.COD_EMP = O.COD_EMP AND I.COD_PED = O.COD_PED AND I.CANCELADO = 'N' AND "
             "I.COD_PROD = ?");
    if (!lookup(sql, {emp, load, QString::number(product)},
                text("ERRO ao pesquisar quantidade vendida do produto!\rMsg.Original: "), row) ||
        row.isEmpty())
        return;
    const double sold = ArredondaValor(row[0].toDouble(), 3);
    set(d, "QTD_VENDIDA", sold);

    // 4 and 5.
    const double quantity = d.FieldByName(text("QTD")).AsFloat();
    const double before = d.FieldByName(text("QTD_CARREG_ANT")).AsFloat();
    set(d, "QTD_RECARGA", ArredondaValor(quantity - before, 3));
    set(d, "QTD_ATUAL", ArredondaValor(before - sold, 3));
}

void TdmProntaEntrega::calcDoctos(Dataset &d)
{
    const QString sql = text("SELECT RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = ? AND COD_DIV = ?");
    QVariantList row;
    if (code(d, "COD_DIV_PED") > 0) {
        if (!lookup(sql, {company(), code(d, "COD_DIV_PED")},
                    text("ERRO ao pesquisar filial (pedido) para documentos!\rMsg.Original: "),
                    row) ||
            row.isEmpty())
            return;
        set(d, "FILIAL_PED_DESC", row[0]);
    }
    if (code(d, "COD_DIV_LANC_MOVIM") > 0) {
        if (!lookup(sql, {company(), code(d, "COD_DIV_LANC_MOVIM")},
                    text("ERRO ao pesquisar filial (lançamento de entrada) para "
                         "documentos!\rMsg.Original: "),
                    row) ||
            row.isEmpty())
            return;
        set(d, "FILIAL_LANC_DESC", row[0]);
    }
}

void TdmProntaEntrega::calcNFe(Dataset &d)
{
    if (code(d, "COD_LANC") <= 0)
        return;
    // Launch numbers are keyed by company and branch: the row's branch picks the launch.
    QVariantList row;
    if (!lookup(text("SELECT NF, SERIE, NFE_CHAVEACESSO FROM NF_LANC "
                     "WHERE COD_EMP = ? AND COD_DIV = ? AND COD_LANC = ?"),
                {d.FieldByName(text("COD_EMP")).Value(), d.FieldByName(text("COD_DIV")).Value(),
                 code(d, "COD_LANC")},
                text("ERRO ao pesquisar número da NFe!\rMsg.Original: "), row) ||
        row.isEmpty())
        return;
    set(d, "NF", row[0]);
    set(d, "SERIE", row[1]);
    set(d, "CHAVE_NFE", row[2]);
}

// ---------------------------------------------------------------- the program's instance

TdmProntaEntrega &CriaDmProntaEntrega(db::Database &connection, QObject &owner)
{
    TdmProntaEntrega &module =
        db::criaModulo<TdmProntaEntrega>(connection, owner, text("dmProntaEntrega"));
    module.DataModuleCreate();
    return module;
}

TdmProntaEntrega *dmProntaEntrega(const QObject &owner)
{
    return db::moduloDe<TdmProntaEntrega>(owner, text("dmProntaEntrega"));
}

} // namespace tarvo::retail
