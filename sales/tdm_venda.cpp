#include "sales/tdm_venda.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/db/index_lead.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/ry_connection_manager.h"
#include "framework/db/ry_db_tools.h"
#include "framework/db/text_collation.h"
#include "logistics/etiquetas_volumes_sepaut.h"
#include "sales/order_entry_services.h"
#include "stock/tdm_est.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace tarvo::sales {

namespace {

using db::Dataset;
using db::FieldKind;
using db::FieldType;

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

void setText(Dataset &d, const char *field, const QString &value)
{
    d.FieldByName(text(field)).SetValue(value);
}

// A scale label: 11 characters or more beginning with "2"; the product digits follow the "2".
bool isScaleLabel(const QString &trimmed)
{
    return trimmed.length() >= 11 && trimmed.startsWith(QLatin1Char('2'));
}

QString scaleLabelDigits(const QString &trimmed, const SalesParameters &param)
{
    return trimmed.mid(1, param.QTD_DIG_PROD_ETIQ_PADARIA == 4 ? 4 : 6);
}

} // namespace

Tdm_venda::Tdm_venda(db::Database &connection, stock::Tdm_est *est)
    : db_(&connection), est_(est), products_(connection), printProducts_(connection)
{
    makeOrderDatasets();
    makeCompanions();
    makeLookups();
    makePriceDatasets();
    makeRegisterDatasets();
}

Tdm_venda::~Tdm_venda()
{
    if (reconnectRegistered_)
        db::TRyConnectionManager::SetOnReconnectExtra({});
}

QList<db::Dataset *> Tdm_venda::Datasets()
{
    return QList<db::Dataset *>{&tbPedido,
                                &tbPed_item,
                                &tbPed_item_imposto,
                                &tbVolumes2,
                                &tbVolumes_old,
                                &tbLoteMed,
                                &tbItemLoteValidade,
                                &tbpedido_parc,
                                &cdsComposicoesPed,
                                &cdsItensComposicoesPed,
                                &tbPedidoRomSepIV,
                                &tbPed_itemRomSepIV,
                                &adodtsFilParam,
                                &adoqryLckCaixa,
                                &adodtsLckFilEstPedVdItens,
                                &adodtsLckVendedor,
                                &adodtsLckSetEst,
                                &adoqrySelect} +
           priceDatasets() + registerDatasets();
}

int Tdm_venda::company() const
{
    db::TRyApplicationContextCompanyData data;
    db::TRyApplicationContext::GetCompanyData(data);
    return data.companyCode;
}

void Tdm_venda::RecarregaParametros()
{
    param_ = SalesParameters::read(*db_);
    userRead_ = false;
}

void Tdm_venda::readUser()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    QSqlQuery q = db_->exec(
        text(
            "SELECT COD_VEND, TIPO_EXIBICAO FROM TUSUARIOS WHERE COD_EMPRESA = ? AND COD_USER = ?"),
        {user.companyCode, user.userCode});
    userSeller_ = 0;
    userDisplay_ = 0;
    if (q.next()) {
        userSeller_ = q.value(0).toInt();
        userDisplay_ = q.value(1).toInt();
    }
    userRead_ = true;
}

// ---------------------------------------------------------------- creation

void Tdm_venda::makeOrderDatasets()
{
    const auto onOpen = [this](Dataset &) {
        RecarregaParametros();
        clearHeaderLookups();
        forgetItemProducts();
    };

    // The opening window sets its own query; by default one order of a company, read by its
    // number (the company an expression on PostgreSQL: never analysed, an index led by the
    // company ties with the key and bounds the company alone).
    const QString pedidoPorNumero = text("SELECT * FROM PV_PEDIDO WHERE ") +
                                    db::columnLeadingNoIndex(*db_, text("COD_EMP")) +
                                    text(" = :COD_EMP AND COD_PED = :COD_PED");
    tbPedido.setName(text("tbPedido"));
    tbPedido.setSql(pedidoPorNumero);
    tbPedido.setUpdateTable(text("PV_PEDIDO"));
    tbPedido.SetCachedUpdates(true);
    for (const char *name : {"NOME_CLI", "BAIRRO", "NOME_VEND"})
        tbPedido.addCalculatedText(name, 60);
    tbPedido.addCalculatedText("Cidade", 30);
    tbPedido.addCalculatedText("DESC_SIT", 40);
    tbPedido.addCalculatedText("RAZAO_SOCIAL", 50);
    tbPedido.addCalculatedText("APELIDO_TIPO_MOVTO", 40);
    tbPedido.BeforeOpen = onOpen;
    tbPedido.BeforeRefresh = onOpen;
    tbPedido.OnCalcFields = [this](Dataset &d) { calcPedido(d); };
    tbPedido.BeforePost = [](Dataset &d) {
        if (db::Field *f = d.FindField(text("PEDIDO_INTEGRADOR"));
            f && f->AsString().trimmed().isEmpty())
            f->SetValue(text("N"));
    };

    tbPed_item.setName(text("tbPed_item"));
    tbPed_item.setSql(text("SELECT * FROM PV_PED_ITEM WHERE COD_EMP = :COD_EMP AND "
                           "COD_PED = :COD_PED ORDER BY COD_EMP, COD_PED, ITEM"));
    tbPed_item.setUpdateTable(text("PV_PED_ITEM"));
    tbPed_item.SetCachedUpdates(true);
    tbPed_item.addCalculatedText("DESCRICAO", 45);
    tbPed_item.addCalculatedText("UNID1", 10);
    tbPed_item.addCalculatedText("UNID2", 10);
    tbPed_item.addCalculatedText("Status", 1);
    tbPed_item.addLookupField(text("Setor"), FieldType::String, 5, text("COD_SET"), adodtsLckSetEst,
                              text("COD_SET"), text("SETOR_ABREV"));
    tbPed_item.addField(text("VR_UNIT_SEM_SERVICO"), FieldType::Float, FieldKind::InternalCalc);
    tbPed_item.addField(text("DESC_ATEND_CLI"), FieldType::Float, FieldKind::InternalCalc)
        .SetDisplayFormat(text("#,##0.00"));
    tbPed_item.addField(text("MARGEM_LUCRO"), FieldType::Float, FieldKind::Calculated)
        .SetDisplayFormat(text("#,####0.0000"));
    tbPed_item.addCalculatedText("COD_PROD_EXIBE", 30);
    tbPed_item.SetMasterSource(&tbPedido, text("COD_EMP;COD_PED"));
    tbPed_item.BeforeOpen = [this](Dataset &) {
        RecarregaParametros();
        forgetItemProducts();
    };
    tbPed_item.BeforeRefresh = [this](Dataset &) {
        forgetItemProducts();
    };
    tbPed_item.OnCalcFields = [this](Dataset &d) { calcPedItem(d); };
    tbPed_item.AfterScroll = [this](Dataset &d) { itemScroll(d); };
    // The order save posts inside its transaction, with values it has checked itself.
    tbPed_item.BeforePost = [this](Dataset &d) {
        if (!db_->inTransaction() &&
            (d.FieldByName(text("QTD")).IsNull() || d.FieldByName(text("VR_TOTAL")).IsNull()))
            db::Abort();
    };
    tbPed_item.BeforeEdit = [this](Dataset &d) {
        if (d.Tag() == 15 && ValidaItemComposicao(*this))
            db::Abort();
    };
    const auto editing = [this](bool on) {
        itemEditing_ = on;
        if (SepAutPedVdaColumnResize)
            SepAutPedVdaColumnResize(!on);
    };
    tbPed_item.AfterInsert = [editing](Dataset &) { editing(true); };
    tbPed_item.AfterEdit = [editing](Dataset &) { editing(true); };
    tbPed_item.AfterPost = [editing](Dataset &) { editing(false); };
    tbPed_item.AfterCancel = [editing](Dataset &) { editing(false); };
    tbPed_item.AfterClose = [this](Dataset &) { itemEditing_ = false; };

    tbpedido_parc.setName(text("tbpedido_parc"));
    tbpedido_parc.setSql(text("SELECT * FROM PV_PEDIDO_PARCELAS WHERE COD_EMP = :COD_EMP AND "
                              "COD_PED = :COD_PED"));
    tbpedido_parc.setUpdateTable(text("PV_PEDIDO_PARCELAS"));
    tbpedido_parc.SetCachedUpdates(true);
    tbpedido_parc.SetIndexFieldNames(text("PARCELA"));
    // The save transaction writes the order's real keys.
    tbpedido_parc.BeforePost = [this](Dataset &d) {
        db::TRyApplicationContextUserData user;
        db::TRyApplicationContext::GetUserData(user);
        d.FieldByName(text("COD_EMP")).SetValue(0);
        d.FieldByName(text("COD_PED")).SetValue(0);
        d.FieldByName(text("USUARIO")).SetValue(user.userCode);
        d.FieldByName(text("DATA")).SetValue(db_->serverDateTime());
    };

    tbPedidoRomSepIV.setName(text("tbPedidoRomSepIV"));
    tbPedidoRomSepIV.setSql(pedidoPorNumero);
    for (const char *name : {"NOME_CLI", "RAZAO_SOCIAL", "BAIRRO", "NOME_VEND"})
        tbPedidoRomSepIV.addCalculatedText(name, 60);
    tbPedidoRomSepIV.addCalculatedText("CIDADE", 30);
    tbPedidoRomSepIV.addCalculatedText("APELIDO_TIPO_MOVTO", 40);
    tbPedidoRomSepIV.addField(text("COD_PED_BON"), FieldType::Integer, FieldKind::Calculated);
    tbPedidoRomSepIV.addCalculatedText("DESC_SIT", 40);
    tbPedidoRomSepIV.addCalculatedText("ENDERECO", 100);
    tbPedidoRomSepIV.addCalculatedText("NUMERO", 6);
    tbPedidoRomSepIV.addCalculatedText("CEP", 8);
    tbPedidoRomSepIV.BeforeOpen = onOpen;
    tbPedidoRomSepIV.OnCalcFields = [this](Dataset &d) { calcPedidoRomSepIV(d); };

    // COD_PROD of an item is the keyed text: the product is reached by the code it holds.
    tbPed_itemRomSepIV.setName(text("tbPed_itemRomSepIV"));
    tbPed_itemRomSepIV.setSql(
        text("SELECT I.*, P.DESCRICAO FROM PV_PED_ITEM I LEFT JOIN CE_PRODUTOS P "
             "ON P.COD_EMP = I.COD_EMP AND P.COD_PROD = ") +
        db_->dialect().integerCode(text("I.COD_PROD")) +
        text(" WHERE I.COD_EMP = :COD_EMP AND I.COD_PED = :COD_PED ORDER BY I.ITEM"));
    tbPed_itemRomSepIV.addCalculatedText("UNID1", 10);
    tbPed_itemRomSepIV.addCalculatedText("UNID2", 10);
    tbPed_itemRomSepIV.addCalculatedText("STATUS", 1);
    tbPed_itemRomSepIV.BeforeOpen = [this](Dataset &) {
        RecarregaParametros();
        printProducts_.clear();
    };
    tbPed_itemRomSepIV.BeforeRefresh = [this](Dataset &) { printProducts_.clear(); };
    tbPed_itemRomSepIV.OnCalcFields = [this](Dataset &d) { calcPedItemRomSepIV(d); };
}

void Tdm_venda::makeCompanions()
{
    const QString itemLink = text("COD_EMP;COD_PED;ITEM");
    const QString itemWhere =
        text(" WHERE COD_EMP = :COD_EMP AND COD_PED = :COD_PED AND ITEM = :ITEM");

    // A one-record work buffer of the item-tax routine: its row is written by the routine.
    tbPed_item_imposto.setName(text("tbPed_item_imposto"));
    tbPed_item_imposto.setSql(text("SELECT * FROM PV_PED_ITEM_IMPOSTO") + itemWhere +
                              text(" AND 1 = 0"));
    for (const char *name : {"QTD", "VR_TOTAL", "VR_DESCONTO"})
        tbPed_item_imposto.addField(text(name), FieldType::Float, FieldKind::Calculated);
    tbPed_item_imposto.SetMasterSource(&tbPed_item, itemLink);
    tbPed_item_imposto.OnCalcFields = [this](Dataset &d) { calcItemImposto(d); };

    // Filled and read by the windows alone.
    tbVolumes2.setName(text("tbVolumes2"));
    for (const char *name : {"COD_EMP", "COD_PED", "ITEM", "NUM_CAIXA", "COD_PROD"})
        tbVolumes2.addField(text(name), FieldType::Integer);
    tbVolumes2.addField(text("PESO_CX"), FieldType::Numeric, FieldKind::Data, 0, 3);
    tbVolumes2.addCalculatedText("EXCLUI_CX", 10);
    tbVolumes2.SetMasterSource(&tbPed_item, itemLink);
    tbVolumes2.BeforePost = [](Dataset &d) {
        const db::Field &weight = d.FieldByName(text("PESO_CX"));
        if (weight.IsNull() || weight.AsFloat() <= 0) {
            MensagemSistema(text("Informe um peso(kg) válido para a caixa!"), text("I"));
            db::Abort();
        }
    };
    // The item quantity is the sum of its weighed boxes.
    tbVolumes2.AfterPost = [this](Dataset &d) {
        const db::DatasetState state = tbPed_item.State();
        if (state != db::DatasetState::Edit && state != db::DatasetState::Insert)
            return;
        db::Field &quantity = tbPed_item.FieldByName(text("QTD"));
        const double weight = d.FieldByName(text("PESO_CX")).AsFloat();
        if (quantity.AsFloat() <= 0)
            quantity.SetValue(weight);
        else if (weight > 0)
            quantity.SetValue(ArredondaValor(quantity.AsFloat() + weight, 3));
    };

    tbVolumes_old.setName(text("tbVolumes_old"));
    tbVolumes_old.setSql(text("SELECT * FROM PV_PED_ITEM_VOLUMES") + itemWhere);
    tbVolumes_old.setUpdateTable(text("PV_PED_ITEM_VOLUMES"));
    tbVolumes_old.SetCachedUpdates(true);
    tbVolumes_old.SetMasterSource(&tbPed_item, itemLink);

    tbLoteMed.setName(text("tbLoteMed"));
    tbLoteMed.setSql(text("SELECT * FROM PV_PED_ITEM_LOTE_MED") + itemWhere +
                     text(" ORDER BY SEQ"));
    tbLoteMed.setUpdateTable(text("PV_PED_ITEM_LOTE_MED"));
    tbLoteMed.SetCachedUpdates(true);
    // Declared, so that the batch entry keeps every item's batches in memory (CreateDataSet).
    for (const char *name : {"COD_EMP", "COD_PED", "ITEM", "SEQ", "COD_PROD"})
        tbLoteMed.addField(text(name), FieldType::Integer);
    tbLoteMed.addField(text("LOTE"), FieldType::String, FieldKind::Data, 20);
    tbLoteMed.addField(text("QTD"), FieldType::Numeric, FieldKind::Data, 0, 3);
    tbLoteMed.addField(text("DT_FABRIC"), FieldType::DateTime);
    tbLoteMed.addField(text("DT_VALIDADE"), FieldType::DateTime);
    tbLoteMed.addField(text("VR_PMC"), FieldType::Numeric, FieldKind::Data, 0, 2);
    tbLoteMed.SetMasterSource(&tbPed_item, itemLink);
    tbLoteMed.BeforePost = [this](Dataset &d) {
        const auto refuse = [](const char *message) {
            MensagemSistema(text(message), text("I"));
            db::Abort();
        };
        if (d.FieldByName(text("LOTE")).AsString().trimmed().isEmpty())
            refuse("Informe o código do lote!");
        if (d.FieldByName(text("QTD")).AsFloat() <= 0)
            refuse("Informe a quantidade do lote!");
        const db::Field &made = d.FieldByName(text("DT_FABRIC"));
        if (made.IsNull())
            refuse("Informe a data de fabricação!");
        if (made.AsDateTime() > db_->serverDateTime())
            refuse("Data de Fabricação maior que a data atual!");
        const db::Field &expires = d.FieldByName(text("DT_VALIDADE"));
        if (expires.IsNull())
            refuse("Informe a data de validade!");
        if (expires.AsDateTime() < made.AsDateTime())
            refuse("Data de Fabricação deve ser anterior à Data de Validade!");
    };

    tbItemLoteValidade.setName(text("tbItemLoteValidade"));
    for (const char *name : {"COD_EMP", "COD_PED", "ITEM", "COD_PROD", "NUM_LOTE"})
        tbItemLoteValidade.addField(text(name), FieldType::Integer);
    tbItemLoteValidade.addField(text("QTD_UTILIZ_LOTE"), FieldType::Numeric, FieldKind::Data, 0, 3);
    tbItemLoteValidade.addField(text("DT_BAIXA"), FieldType::DateTime);
    tbItemLoteValidade.addField(text("TIPO_INCLUSAO"), FieldType::String, FieldKind::Data, 1);
    tbItemLoteValidade.addCalculatedText("LOTE_FORNECEDOR", 200);
    tbItemLoteValidade.SetMasterSource(&tbPed_item, itemLink);
    tbItemLoteValidade.BeforeOpen = [this](Dataset &) { supplierLots_.clear(); };
    tbItemLoteValidade.OnCalcFields = [this](Dataset &d) { calcItemLoteValidade(d); };

    cdsComposicoesPed.setName(text("cdsComposicoesPed"));
    cdsComposicoesPed.addField(text("NUM_COMP"), FieldType::Integer);
    cdsComposicoesPed.addField(text("QTD_COMP"), FieldType::Numeric, FieldKind::Data, 0, 3);
    cdsComposicoesPed.addField(text("DESCRICAO_COMP"), FieldType::String, FieldKind::Data, 30);
    cdsItensComposicoesPed.setName(text("cdsItensComposicoesPed"));
    cdsItensComposicoesPed.addField(text("NUM_COMP"), FieldType::Integer);
    cdsItensComposicoesPed.addField(text("ITEM"), FieldType::Integer);
    cdsItensComposicoesPed.addField(text("COD_PROD"), FieldType::String, FieldKind::Data, 25);
    cdsItensComposicoesPed.addField(text("QTD"), FieldType::Numeric, FieldKind::Data, 0, 3);
    cdsItensComposicoesPed.SetMasterSource(&cdsComposicoesPed, text("NUM_COMP"));
}

void Tdm_venda::makeLookups()
{
    const auto ofCompany = [this](Dataset &d, const char *name, const QString &sql) {
        d.setName(text(name));
        d.setSql(sql);
        d.BeforeOpen = [this](Dataset &self) {
            self.ParamByName(text("EMPRESA_ATUAL")).SetValue(company());
        };
    };
    // Branches and cash desks are the current company's (both are keyed by company).
    ofCompany(adodtsFilParam, "adodtsFilParam",
              text("SELECT COD_EMP, COD_DIV, RAZAO_SOCIAL, '00' || CAST(COD_DIV AS VARCHAR(10)) "
                   "|| '-' || COALESCE(RAZAO_SOCIAL, '') AS Filial FROM TDIVISAO "
                   "WHERE COD_EMP = :EMPRESA_ATUAL ORDER BY COD_DIV"));
    ofCompany(adoqryLckCaixa, "adoqryLckCaixa",
              text("SELECT COD_CAIXA, DESCRICAO, CLI_PDR FROM PV_CAIXAS "
                   "WHERE COD_EMP = :EMPRESA_ATUAL ORDER BY COD_CAIXA"));
    ofCompany(adodtsLckFilEstPedVdItens, "adodtsLckFilEstPedVdItens",
              text("SELECT COD_DIV, RAZAO_SOCIAL, '00' || CAST(COD_DIV AS VARCHAR(10)) AS FILIAL "
                   "FROM TDIVISAO WHERE COD_EMP = :EMPRESA_ATUAL ORDER BY COD_DIV"));
    ofCompany(adodtsLckSetEst, "adodtsLckSetEst",
              text("SELECT COD_SET, SETOR_ABREV FROM CE_SETORESTOQUE "
                   "WHERE COD_EMP = :EMPRESA_ATUAL ORDER BY COD_SET"));
    adodtsLckVendedor.setName(text("adodtsLckVendedor"));
    adodtsLckVendedor.setSql(text("SELECT COD_EMP, COD_VEND, NOME FROM VD_VENDEDOR "
                                  "WHERE COD_EMP = :pCOD_EMP ORDER BY NOME") +
                             db::textCollationClause(db_->engine()));
    adoqrySelect.setName(text("adoqrySelect"));
}

void Tdm_venda::DataModuleCreate()
{
    RecarregaParametros();
    adodtsFilParam.Open();
    adoqryLckCaixa.Open();
    adodtsLckFilEstPedVdItens.Open();
    adodtsLckSetEst.Open();
    adodtsLckVendedor.Close();
    adodtsLckVendedor.ParamByName(text("pCOD_EMP")).SetValue(company());
    adodtsLckVendedor.Open();
    db::TRyConnectionManager::SetOnReconnectExtra([this] { ReabreAposReconexao(); });
    reconnectRegistered_ = true;
}

void Tdm_venda::ReabreAposReconexao()
{
    tbPedido.Open();
    adodtsFilParam.Open();
}

// ---------------------------------------------------------------- routines

double Tdm_venda::RetornaEstoqueReal(int company, int branch, int product)
{
    if (!est_)
        throw Error(text("O módulo de estoque não foi criado."));
    est_->AbreEmpenhoVda(company, branch, product);
    Dataset &rows = est_->adoqryEmpenhoVda;
    if (!rows.Active() || rows.IsEmpty())
        return 0;
    const db::Field &real = rows.FieldByName(text("ESTOQUE_REAL"));
    return real.IsNull() ? rows.FieldByName(text("ESTOQUE")).AsFloat() : real.AsFloat();
}

void Tdm_venda::AbreEtiquetasVolumes(int order, int type)
{
    EtiquetasVolumes = {};
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    EtiquetasVolumes =
        logistics::PRC_ERP_CONS_ETQVOLUMES_SEPAUT(*db_, company(), order, type, user.name);
}

// ---------------------------------------------------------------- header look-ups

QString Tdm_venda::nomeVendedor(const QVariant &company, const QVariant &seller)
{
    const QString cacheKey = text("vendedor") + QChar(0x1e) + company.toString() + QChar(0x1e) +
                             (seller.isNull() ? QString(QChar(0x01)) : seller.toString());
    auto it = headerLookups_.constFind(cacheKey);
    if (it == headerLookups_.constEnd()) {
        const std::optional<QString> nome =
            seller.isNull() ? std::nullopt
                            : app::NomeVendedor(*db_, company.toInt(), seller.toInt());
        it = headerLookups_.insert(cacheKey, {nome.value_or(QString())});
    }
    return it->value(0).toString();
}

QVariantList Tdm_venda::cachedRow(const QString &kind, const QVariantList &key, const QString &sql)
{
    QString cacheKey = kind;
    for (const QVariant &v : key)
        cacheKey += QChar(0x1e) + (v.isNull() ? QString(QChar(0x01)) : v.toString());
    const auto it = headerLookups_.constFind(cacheKey);
    if (it != headerLookups_.constEnd())
        return *it;
    QSqlQuery q = db_->exec(sql, key);
    QVariantList row;
    if (q.next()) {
        const int columns = q.record().count();
        for (int i = 0; i < columns; ++i)
            row << q.value(i);
    }
    headerLookups_.insert(cacheKey, row);
    return row;
}

void Tdm_venda::clearHeaderLookups()
{
    headerLookups_.clear();
    supplierLots_.clear();
}

QString Tdm_venda::situacao(const QString &code) const
{
    if (code == QLatin1String("A"))
        return text("ABERTO");
    if (code == QLatin1String("S"))
        return text("P/SEPARAÇÃO");
    if (code == QLatin1String("P"))
        return text("EM PROCESSO");
    if (code == QLatin1String("F"))
        return text("CONCLUIDO");
    return QString(); // the cancelled 'C' included
}

QString Tdm_venda::tipoMovimento(const QVariant &code)
{
    if (code.isNull())
        return QString();
    return cachedRow(text("tipomovto"), {company(), code},
                     text("SELECT APELIDO FROM VD_TIPOMOVTO WHERE COD_EMP = ? AND COD_TIPO_OP = ?"))
        .value(0)
        .toString();
}

void Tdm_venda::calcPedido(Dataset &d)
{
    if (!userRead_)
        readUser();
    const int emp = company();
    const int customer = d.FieldByName(text("COD_CLI")).AsInteger();
    if (customer != 0) {
        // A user bound to a seller sees only the customers of that seller's portfolio.
        const QVariantList row =
            userSeller_ != 0
                ? cachedRow(
                      text("cliente-vendedor"),
                      {emp, customer, userSeller_, userSeller_, userSeller_},
                      text("SELECT RAZAO_SOCIAL, NOME_FANTASIA, BAIRRO, CIDADE FROM TCLIENTES "
                           "WHERE ") +
                          db::customerByKey(*db_) +
                          text(" AND (VENDEDOR = ? OR VENDEDOR2 = ? OR VENDEDOR3 = ?)"))
                : cachedRow(
                      text("cliente"), {emp, customer},
                      text("SELECT RAZAO_SOCIAL, NOME_FANTASIA, BAIRRO, CIDADE FROM TCLIENTES "
                           "WHERE ") +
                          db::customerByKey(*db_));
        if (row.isEmpty()) {
            setText(d, "NOME_CLI", text("CONSUMIDOR"));
        } else {
            setText(d, "NOME_CLI", (userDisplay_ == 1 ? row[0] : row[1]).toString());
            setText(d, "BAIRRO", row[2].toString());
            setText(d, "RAZAO_SOCIAL", row[0].toString());
            setText(
                d, "Cidade",
                cachedRow(text("cidade"), {emp, row[3]},
                          text("SELECT DESCRICAO FROM TCIDADES WHERE COD_EMP = ? AND COD_CID = ?"))
                    .value(0)
                    .toString());
        }
    }
    setText(d, "NOME_VEND",
            nomeVendedor(emp, d.FieldByName(text("COD_VEND")).Value()));
    setText(d, "DESC_SIT", situacao(d.FieldByName(text("SITUACAO")).AsString().trimmed()));
    setText(d, "APELIDO_TIPO_MOVTO", tipoMovimento(d.FieldByName(text("TIPO_MOVTO")).Value()));
}

void Tdm_venda::calcPedidoRomSepIV(Dataset &d)
{
    if (!userRead_)
        readUser();
    const int emp = company();
    const int customer = d.FieldByName(text("COD_CLI")).AsInteger();
    if (customer != 0) {
        const QVariantList row = cachedRow(
            text("cliente-endereco"), {emp, customer},
            text("SELECT RAZAO_SOCIAL, NOME_FANTASIA, BAIRRO, CIDADE, ENDERECO, NUMERO, CEP "
                 "FROM TCLIENTES WHERE ") +
                db::customerByKey(*db_));
        if (row.isEmpty()) {
            setText(d, "NOME_CLI", text("CONSUMIDOR"));
        } else {
            setText(d, "NOME_CLI", (userDisplay_ == 1 ? row[0] : row[1]).toString());
            setText(d, "RAZAO_SOCIAL", row[0].toString());
        }
        const QVariantList address =
            cachedRow(text("endereco-pedido"), {emp, d.FieldByName(text("COD_PED")).Value()},
                      text("SELECT E.BAIRRO, E.ENDERECO, E.NUMERO, E.CEP, C.DESCRICAO "
                           "FROM PV_PEDIDO_ENDERECO E LEFT JOIN TCIDADES C "
                           "ON C.COD_EMP = E.COD_EMP AND C.COD_CID = E.CIDADE "
                           "WHERE E.COD_EMP = ? AND E.COD_PED = ?"));
        if (!address.isEmpty()) {
            setText(d, "BAIRRO", address[0].toString());
            setText(d, "ENDERECO", address[1].toString());
            setText(d, "NUMERO", address[2].toString());
            setText(d, "CEP", address[3].toString());
            setText(d, "CIDADE", address[4].toString());
        } else if (!row.isEmpty()) {
            setText(d, "BAIRRO", row[2].toString());
            setText(d, "ENDERECO", row[4].toString());
            setText(d, "NUMERO", row[5].toString());
            setText(d, "CEP", row[6].toString());
            // Cities are numbered per company: the customer's is looked up in its company.
            setText(
                d, "CIDADE",
                cachedRow(text("cidade"), {emp, row[3]},
                          text("SELECT DESCRICAO FROM TCIDADES WHERE COD_EMP = ? AND COD_CID = ?"))
                    .value(0)
                    .toString());
        }
    }
    // Sellers are numbered per company too.
    setText(d, "NOME_VEND",
            nomeVendedor(emp, d.FieldByName(text("COD_VEND")).Value()));
    setText(d, "DESC_SIT", situacao(d.FieldByName(text("SITUACAO")).AsString().trimmed()));
    setText(d, "APELIDO_TIPO_MOVTO", tipoMovimento(d.FieldByName(text("TIPO_MOVTO")).Value()));
    const QVariant bonus =
        cachedRow(text("bonificacao"), {emp, d.FieldByName(text("COD_PED")).Value()},
                  text("SELECT COD_PED_BON FROM PV_PEDIDO_BONIF WHERE COD_EMP = ? AND "
                       "COD_PED_ORIG = ? ORDER BY COD_PED_BON"))
            .value(0);
    if (!bonus.isNull())
        d.FieldByName(text("COD_PED_BON")).SetValue(bonus);
}

// ---------------------------------------------------------------- items

QString Tdm_venda::displayCodeOf(const QString &keyed) const
{
    const QString trimmed = keyed.trimmed();
    if (isScaleLabel(trimmed))
        return scaleLabelDigits(trimmed, param_);
    bool ok = false;
    trimmed.toInt(&ok);
    return ok ? QString() : trimmed;
}

int Tdm_venda::internalCode(const QString &keyed)
{
    const QString trimmed = keyed.trimmed();
    if (isScaleLabel(trimmed))
        return products_.internalCode(scaleLabelDigits(trimmed, param_));
    bool ok = false;
    const int code = trimmed.toInt(&ok);
    return ok ? code : products_.internalCode(trimmed);
}

void Tdm_venda::forgetItemProducts()
{
    products_.clear();
    productsOrder_.clear();
    itemRowsRead_ = -1;
}

void Tdm_venda::fetchItemProducts(Dataset &items, const QString &current)
{
    const db::Field &codeField = items.FieldByName(text("COD_PROD"));
    const int rows = items.viewRowCount();
    QStringList keyedCodes;
    // After the order's first read, an item keyed then (one row more, or a row's code changed)
    // reads its own product: handing the whole order over again for each item keyed made
    // keying an order quadratic in its items.
    const bool onlyCurrent = itemRowsRead_ >= 0 && rows <= itemRowsRead_ + 1 &&
                             itemRowsCompany_ == products_.company();
    if (onlyCurrent) {
        keyedCodes << current;
    } else {
        keyedCodes.reserve(rows);
        for (int row = 0; row < rows; ++row) {
            const QString keyed = items.valueAt(row, codeField).toString();
            if (keyed != QLatin1String("0"))
                keyedCodes << keyed;
        }
    }
    itemRowsRead_ = rows;
    itemRowsCompany_ = products_.company();
    QSet<QString> displayCodes; // keyed texts that are not internal codes
    for (const QString &keyed : std::as_const(keyedCodes)) {
        const QString display = displayCodeOf(keyed);
        if (!display.isNull())
            displayCodes.insert(display);
    }
    products_.translate(displayCodes);

    QSet<int> codes;
    QSet<QString> barcodes;
    for (const QString &keyed : std::as_const(keyedCodes)) {
        const int c = internalCode(keyed);
        codes.insert(c);
        bool ok = false;
        const int asNumber = keyed.toInt(&ok); // the display code of COD_PROD_EXIBE
        if (ok)
            codes.insert(asNumber);
        if (param_.TIPO_PESQ_PROD != 0 && QString::number(c).length() >= 8)
            barcodes.insert(QString::number(c));
    }
    products_.fetch(codes, barcodes);
}

void Tdm_venda::fetchPrintProducts(Dataset &items)
{
    const db::Field &codeField = items.FieldByName(text("COD_PROD"));
    QSet<int> codes;
    const int rows = items.viewRowCount();
    for (int row = 0; row < rows; ++row) {
        bool ok = false;
        const int code = items.valueAt(row, codeField).toString().trimmed().toInt(&ok);
        if (ok)
            codes.insert(code);
    }
    printProducts_.fetch(codes, {});
}

// Step 3 of the item calculation reads bar codes from 10 characters, step 8 from 8.
const OrderItemProducts::Product *Tdm_venda::ProdutoItem(int code)
{
    products_.setCompany(company());
    return products_.byCode(code);
}

const OrderItemProducts::Product *Tdm_venda::descriptionProduct(int code)
{
    const QString asText = QString::number(code);
    if (param_.TIPO_PESQ_PROD != 0 && asText.length() >= 10)
        return products_.byBarcode(asText);
    return products_.byCode(code);
}

const OrderItemProducts::Product *Tdm_venda::weightCaptureProduct(int code)
{
    const QString asText = QString::number(code);
    if (param_.TIPO_PESQ_PROD != 0 && asText.length() >= 8)
        return products_.byBarcode(asText);
    return products_.byCode(code);
}

void Tdm_venda::followOrder(const QVariant &companyCode, const QVariant &order)
{
    const QVariantList key{companyCode, order};
    products_.setCompany(company());
    if (key != productsOrder_) {
        forgetItemProducts();
        productsOrder_ = key;
    }
}

void Tdm_venda::boxingTexts(Dataset &d, const OrderItemProducts::Product &p, double quantity)
{
    if (quantity != 0 && p.PE_QTD != 0) {
        const double boxes =
            CalculaQtdEncaixotada(quantity, p.PERC_TOLERANCIA_FC, p.PE_QTD, param_);
        if (boxes >= 1)
            setText(d, "UNID1",
                    FormataQtdImpressaoPedido(boxes, param_) + QLatin1Char(' ') + p.PE_UNID);
    }
    if (quantity != 0 && p.FATOR != 0) {
        const double packages =
            CalculaQtdPadraoEmbalagem(quantity, p.PERC_TOLERANCIA_FC, p.FATOR, param_);
        if (packages >= 1)
            setText(d, "UNID2",
                    FormataQtdImpressaoPedido(packages, param_) + QLatin1Char(' ') + p.FATORUN);
    }
}

void Tdm_venda::calcPedItem(Dataset &d)
{
    const QString keyed = d.FieldByName(text("COD_PROD")).AsString();
    if (d.Tag() == 10 || keyed == QLatin1String("0"))
        return;
    followOrder(d.FieldByName(text("COD_EMP")).Value(), d.FieldByName(text("COD_PED")).Value());

    // The first item that needs the database reads what every item of the order needs.
    const QString display = displayCodeOf(keyed);
    if (!display.isEmpty() && !products_.knowsInternalCode(display))
        fetchItemProducts(d, keyed);
    const int c = internalCode(keyed);
    const QString cText = QString::number(c);
    const bool needsBarcode = param_.TIPO_PESQ_PROD != 0 && cText.length() >= 8;
    if (!products_.knowsCode(c) || (needsBarcode && !products_.knowsBarcode(cText)))
        fetchItemProducts(d, keyed);

    if (const OrderItemProducts::Product *p = descriptionProduct(c)) {
        QString description = p->DESCRICAO;
        if (param_.DESC_LIVRE_PROD_PEDVENDA != QLatin1String("N")) {
            const QString free = d.FieldByName(text("OBS")).AsString();
            if (!free.isEmpty() && free != p->DESCRICAO)
                description = free;
        }
        setText(d, "DESCRICAO", description);

        const double quantity = d.FieldByName(text("QTD")).AsFloat();
        boxingTexts(d, *p, quantity);

        const db::Field &unitPrice = d.FieldByName(text("VR_UNIT"));
        if (param_.PERC_LUCRO_MIN_PED > 0 && !unitPrice.IsNull()) {
            const double net =
                ArredondaValor(unitPrice.AsFloat() - d.FieldByName(text("DESCONTO")).AsFloat(), 4);
            d.FieldByName(text("MARGEM_LUCRO"))
                .SetValue(ArredondaValor(CalculaMargemLucro(net, p->VR_COMPRA), 4));
        }

        const OrderItemProducts::Product *flagged = weightCaptureProduct(c);
        if (flagged && flagged->HAB_CAPTPESO_SEPAUT == QLatin1String("S"))
            setText(d, "Status", text("."));
    }

    // Kept with the record: the unit price before the added service, taken once.
    const double service = d.FieldByName(text("VLR_SERV")).AsFloat();
    db::Field &withoutService = d.FieldByName(text("VR_UNIT_SEM_SERVICO"));
    if (itemEditing_ && service > 0 && withoutService.AsFloat() == 0)
        withoutService.SetValue(
            ArredondaValor(d.FieldByName(text("VR_VENDA_ORIG")).AsFloat() - service, 4));

    const double original = d.FieldByName(text("VR_VENDA_ORIG")).AsFloat();
    const double unit = d.FieldByName(text("VR_UNIT")).AsFloat();
    // To the cent of a percent, as it is shown and typed: a whole percent would turn a typed
    // 2,5 into 3 and the next exit of the field would price the item at 3 %.
    if (PedidoAtendCliAberto && original > 0 && unit > 0)
        d.FieldByName(text("DESC_ATEND_CLI"))
            .SetValue(ArredondaValor((original - unit) / original * 100, 2));

    if (!keyed.isEmpty()) {
        bool ok = false;
        const int asNumber = keyed.toInt(&ok);
        setText(d, "COD_PROD_EXIBE", products_.displayCode(ok ? asNumber : c));
    }
}

void Tdm_venda::calcPedItemRomSepIV(Dataset &d)
{
    const QString keyed = d.FieldByName(text("COD_PROD")).AsString();
    if (keyed == QLatin1String("0"))
        return;
    printProducts_.setCompany(company());
    bool ok = false;
    const int code = keyed.trimmed().toInt(&ok);
    if (!ok)
        return; // no product has a code that is not a number
    if (!printProducts_.knowsCode(code))
        fetchPrintProducts(d);
    const OrderItemProducts::Product *p = printProducts_.byCode(code);
    if (!p)
        return;
    boxingTexts(d, *p, d.FieldByName(text("QTD")).AsFloat());
    if (p->HAB_CAPTPESO_SEPAUT == QLatin1String("S"))
        setText(d, "STATUS", text("."));
}

void Tdm_venda::calcItemImposto(Dataset &d)
{
    if (!tbPed_item.Active())
        return;
    const auto copy = [&](const char *mine, const char *items) {
        db::Field &field = d.FieldByName(text(mine));
        const double value = tbPed_item.FieldByName(text(items)).AsFloat();
        if (field.IsNull() && value > 0)
            field.SetValue(value);
    };
    copy("QTD", "QTD");
    copy("VR_TOTAL", "VR_TOTAL");
    copy("VR_DESCONTO", "DESCONTO");
}

void Tdm_venda::calcItemLoteValidade(Dataset &d)
{
    db::Field &supplierLot = d.FieldByName(text("LOTE_FORNECEDOR"));
    const int lot = d.FieldByName(text("NUM_LOTE")).AsInteger();
    if (!supplierLot.AsString().isEmpty() || lot <= 0)
        return;
    auto it = supplierLots_.constFind(lot);
    if (it == supplierLots_.constEnd()) {
        std::unique_ptr<Dataset> q = db::TRyDbTools::NewQuery(*db_);
        q->setSql(text("SELECT LOTE_FORNECEDOR FROM CE_LOTEVALIDADE WHERE ID_LOTEVALIDADE = ?"));
        q->setParams({lot});
        q->Open();
        it = supplierLots_.insert(
            lot, q->IsEmpty() ? QString() : q->FieldByName(text("LOTE_FORNECEDOR")).AsString());
    }
    supplierLot.SetValue(*it);
}

// ---------------------------------------------------------------- item scroll

void Tdm_venda::itemScroll(Dataset &d)
{
    if (d.Tag() == 10 || db_->inTransaction() || !est_ || d.IsEmpty())
        return;
    const QString trimmed = d.FieldByName(text("COD_PROD")).AsString().trimmed();
    QString code = d.FieldByName(text("COD_PROD")).AsString();
    if (isScaleLabel(trimmed)) {
        const QString digits = scaleLabelDigits(trimmed, param_);
        bool ok = false;
        const int number = digits.toInt(&ok);
        if (!ok)
            throw ConversionError(text("'%1' não é um valor inteiro válido.").arg(digits));
        code = QString::number(number);
    }

    Dataset &product = est_->tbProd;
    product.Close();
    product.setSql(param_.TIPO_PESQ_PROD != 0 && code.length() >= 8
                       ? text("SELECT * FROM CE_PRODUTOS WHERE COD_EMP = :EMPRESA_ATUAL AND "
                              "PROCODBAR = :CODIGO")
                       : text("SELECT * FROM CE_PRODUTOS WHERE COD_EMP = :EMPRESA_ATUAL AND "
                              "CODBARRAS = :CODIGO"));
    product.ParamByName(text("EMPRESA_ATUAL")).SetValue(company());
    product.ParamByName(text("CODIGO")).SetValue(code);
    product.Open();

    if (param_.HAB_EMPENHO == QLatin1String("S") && !product.IsEmpty()) {
        const db::Field &master = product.FieldByName(text("PROD_MESTRE"));
        const int branch =
            tbPedido.Active() ? tbPedido.FieldByName(text("COD_DIV")).AsInteger() : 0;
        RetornaEstoqueReal(company(), branch,
                           master.IsNull() ? product.FieldByName(text("COD_PROD")).AsInteger()
                                           : master.AsInteger());
    }
}

} // namespace tarvo::sales
