#include "invoicing/tributos_pedido.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/routines.h"
#include "framework/db/schema.h"
#include "framework/db/transaction.h"
#include "framework/db/value_slices.h"
#include "invoicing/invoice_draft.h"
#include "invoicing/item_icms_computations.h"
#include "invoicing/item_tax_lookups.h"
#include "invoicing/item_tax_situation.h"
#include "invoicing/order_item_taxes.h"
#include "invoicing/parametros_nota_fiscal.h"

#include <QSqlQuery>

namespace tarvo::invoicing {

namespace {

const QString kTabela = QStringLiteral("PV_PED_ITEM_IMPOSTO");

// The parameters of PRC_ERP_INSERE_INFO_FISCAL, each named after its column.
const char *const kTextos[] = {"@PCFOP",           "@PCFOP_AUX",  "@PSIT_TRIB",  "@PMOD_BC_ICMS",
                               "@PMOD_BC_ICMS_ST", "@PCST_IPI",   "@PUNID_TRIB", "@PPROCODBAR_TRIB",
                               "@PCST_PIS",        "@PCST_COFINS"};
const char *const kInteiros[] = {"@PCOD_EMP",  "@PCOD_PED", "@PITEM",
                                 "@PCOD_PROD", "@PCOD_FIL", "@PCOD_FISCAL"};
const char *const kDecimais[] = {
    "@PALIQ_ICMS",        "@PRED_BASE_ICMS", "@PBC_ICMS",          "@PVR_ICMS",
    "@PST_PERC_MVA",      "@PALIQ_ICMS_ST",  "@PRED_BASE_ICMS_ST", "@PBC_ICMS_ST",
    "@PVR_ICMS_ST",       "@PALIQ_IPI",      "@PBC_IPI",           "@PVR_IPI",
    "@PQTD_TRIB",         "@PVLR_UNIT_TRIB", "@PFATOR_QTD_TRIB",   "@PVR_PAUTA_ICMS_INTERNA",
    "@PVR_PAUTA_ICMS_ST", "@PVLR_PAUTA_IPI", "@PALIQ_PIS",         "@PBC_PIS",
    "@PVR_PIS",           "@PALIQ_COFINS",   "@PBC_COFINS",        "@PVR_COFINS"};

QString coluna(const char *parametro)
{
    return QLatin1String(parametro).mid(2);
}

// Inserts the item's row, or replaces the one the item already has: the order-entry save writes
// an item's taxes again at every save. A value of more scale than its column is rounded here,
// by the program, before it is bound.
void insereInfoFiscal(db::RoutineContext &call)
{
    db::Database &db = call.db();
    QStringList colunas;
    QVariantList valores;
    const auto junta = [&](const char *parametro) {
        const QString c = coluna(parametro);
        QVariant v = call.param(QLatin1String(parametro));
        if (!v.isNull()) {
            if (const std::optional<int> escala = db::columnScale(kTabela, c))
                v = ArredondaValor(v.toDouble(), *escala);
        }
        colunas.append(c);
        valores.append(v);
    };
    for (const char *p : kInteiros)
        junta(p);
    for (const char *p : kTextos)
        junta(p);
    for (const char *p : kDecimais)
        junta(p);
    db.exec(db.dialect().upsertSql(
                kTabela,
                {QStringLiteral("COD_EMP"), QStringLiteral("COD_PED"), QStringLiteral("ITEM")},
                colunas),
            valores);
}

QString texto(const QVariant &v)
{
    return v.toString().trimmed();
}
QVariant textoOuNulo(const QVariant &v)
{
    const QString s = texto(v);
    return s.isEmpty() ? QVariant() : QVariant(s);
}

const QString kTratamentoIncorreto =
    QStringLiteral("Configuração do Tratamento Fiscal Incorreta ! \r Não será gerada N.F. para "
                   "este pedido ");
const QString kProdutoIncorreto =
    QStringLiteral("Erro na pesquisa de dados do produto! \r Pedido não será gerado ");

// Step 1: a branch that segregates its orders by the product's stock sector takes the treatment
// chosen for the sector's branch.
int tratamentoDoItem(db::Database &db, const ParametrosNotaFiscal &p, int tratamento, int company,
                     int product, int customer, int movementType, const QString &uf)
{
    if (p.ORIGEM_CFOP_NF != QLatin1String("M") || p.SEGREGA_PED_FILIAL != QLatin1String("S"))
        return tratamento;
    const int filialSetor =
        db.scalar(QStringLiteral("SELECT S.COD_FIL FROM CE_PRODUTOS P INNER JOIN"
                                 " CE_SETORESTOQUE S ON (S.COD_EMP = P.COD_EMP AND"
                                 " S.COD_SET = P.COD_SET) WHERE P.COD_EMP = ? AND P.COD_PROD = ?"),
                  {company, product})
            .toInt();
    if (filialSetor <= 0)
        return tratamento;
    return RetornaTratamentoFiscalVenda(db, company, customer, filialSetor, movementType, uf);
}

// The treatment row, or none when the company has no such treatment. Throws when the read fails.
std::optional<TratamentoItemPedido> leTratamento(db::Database &db, int company, int codigo)
{
    return emSavepoint(db, [&]() -> std::optional<TratamentoItemPedido> {
        QSqlQuery q = db.exec(
            QStringLiteral(
                "SELECT T.COD_TRAT_FISC, T.COD_FISCAL, T.TRIB_IPI, T.RED_BAS_CALC_FE,"
                " T.DESC_BASE_IPI, T.ST_RED_BCICMS, T.DESC_BASE_ICMS_ST, T.IND_FINAL"
                " FROM NF_TRAT_FISC T"
                " INNER JOIN TCFO C ON (C.COD_EMP = T.COD_EMP AND C.COD_FISCAL = T.COD_FISCAL)"
                " WHERE T.COD_EMP = ? AND T.COD_TRAT_FISC = ?"),
            {company, codigo});
        if (!q.next())
            return std::nullopt;
        return TratamentoItemPedido{q.value(0).toInt(), texto(q.value(1)), texto(q.value(2)),
                                    texto(q.value(3)),  texto(q.value(4)), texto(q.value(5)),
                                    texto(q.value(6)),  q.value(7).toInt()};
    });
}

// The IPI columns of the products, by code, read a few hundred at a time (bound values).
QHash<int, ContextoTributosPedido::ProdutoIpi> leProdutosIpi(db::Database &db, int company,
                                                             const QList<int> &products)
{
    QHash<int, ContextoTributosPedido::ProdutoIpi> lidos;
    db::forEachSlice(products, [&](const QString &marcas, const QVariantList &codigos) {
        QVariantList valores{company};
        valores += codigos;
        emSavepoint(db, [&] {
            QSqlQuery q = db.exec(QStringLiteral("SELECT COD_PROD, CST_IPI, IPI, TIPO_INF_FISC FROM"
                                                 " CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD IN"
                                                 " (%1)")
                                      .arg(marcas),
                                  valores);
            while (q.next())
                lidos.insert(q.value(0).toInt(), {q.value(1), q.value(2), texto(q.value(3))});
            return true;
        });
    });
    return lidos;
}

} // namespace

ContextoTributosPedido ContextoTributosPedido::le(db::Database &db, int company, int branch,
                                                  int customer, const QString &customerUf,
                                                  int fiscalTreatment,
                                                  const QList<int> &products)
{
    ContextoTributosPedido c;
    c.company = company;
    c.branch = branch;
    c.customer = customer;
    c.parametros = ParametrosNotaFiscal::le(db, company);
    c.simples = texto(db.scalar(QStringLiteral("SELECT MICRO_EMP FROM NF_CFG_P WHERE COD_EMP = ?"
                                               " AND COD_DIV = ?"),
                                {company, branch})) == QLatin1String("S");
    c.codigoTratamento = fiscalTreatment;
    // A failed read is left to each item, which reports it as before.
    try {
        c.tratamento = leTratamento(db, company, fiscalTreatment);
    } catch (const std::exception &) {
    }
    if (customer > 0) {
        try {
            c.cliente = emSavepoint(db, [&] {
                QSqlQuery q =
                    db.exec(QStringLiteral("SELECT PESSOA_FJ, CONTRIBUINTE_ICMS FROM"
                                           " TCLIENTES WHERE COD_EMP = ? AND COD_CLI = ?"),
                            {company, customer});
                if (!q.next())
                    return std::optional<std::pair<QString, QString>>();
                return std::optional(std::pair(texto(q.value(0)), texto(q.value(1))));
            });
        } catch (const std::exception &) {
        }
    }
    try {
        c.produtos = leProdutosIpi(db, company, products);
    } catch (const std::exception &) {
    }
    if (c.tratamento) {
        bool numero = false;
        const int cfop = c.tratamento->cfop.toInt(&numero);
        if (numero)
            c.linhas =
                LinhasSituacaoTributaria::le(db, company, branch, cfop, customerUf, products);
        c.decretos = RetornaDecretosIncentivoFiscal(db, company, branch, c.tratamento->codigo,
                                                    customer, products);
    }
    return c;
}

bool GravaInfoFiscalItemPedido(db::Database &db, int fiscalTreatment, int branch, int product,
                               const QString &customerUf, int item, int order, int company,
                               int customer, const QString &eppMe, int movementType,
                               QString &mensagem)
{
    ContextoTributosPedido contexto;
    contexto.company = company;
    contexto.branch = branch;
    contexto.customer = customer;
    contexto.parametros = ParametrosNotaFiscal::le(db, company);
    contexto.simples =
        texto(db.scalar(QStringLiteral("SELECT MICRO_EMP FROM NF_CFG_P WHERE COD_EMP = ? AND"
                                       " COD_DIV = ?"),
                        {company, branch})) == QLatin1String("S");
    return GravaInfoFiscalItemPedido(db, contexto, fiscalTreatment, product, customerUf, item,
                                     order, eppMe, movementType, mensagem);
}

bool GravaInfoFiscalItemPedido(db::Database &db, const ContextoTributosPedido &contexto,
                               int fiscalTreatment, int product, const QString &customerUf,
                               int item, int order, const QString &eppMe, int movementType,
                               QString &mensagem)
{
    mensagem.clear();
    const int company = contexto.company;
    const int branch = contexto.branch;
    const int customer = contexto.customer;
    const int codigoTratamento = tratamentoDoItem(db, contexto.parametros, fiscalTreatment,
                                                  company, product, customer, movementType,
                                                  customerUf);

    RegistroNf imposto;
    imposto.set(QStringLiteral("COD_EMP"), company)
        .set(QStringLiteral("COD_PROD"), product)
        .set(QStringLiteral("COD_PED"), order)
        .set(QStringLiteral("ITEM"), item);

    // Step 3: the treatment row of the order's company.
    std::optional<TratamentoItemPedido> lido;
    if (contexto.tratamento && codigoTratamento == contexto.codigoTratamento) {
        lido = contexto.tratamento;
    } else {
        try {
            lido = leTratamento(db, company, codigoTratamento);
        } catch (const std::exception &) {
            mensagem = kTratamentoIncorreto;
            return false;
        }
    }
    // Without a treatment there is no CFOP to ask the tax situation for: the order must not be
    // saved with taxes that were never worked out.
    if (!lido)
        throw Error(kTratamentoIncorreto);
    const TratamentoItemPedido &t = *lido;
    imposto.set(QStringLiteral("CFOP"), t.cfop);

    // Step 4: the product row.
    QVariant cstIpiProduto, ipiProduto;
    QString tipoInfFisc;
    if (contexto.produtos && contexto.produtos->contains(product)) {
        const ContextoTributosPedido::ProdutoIpi p = contexto.produtos->value(product);
        cstIpiProduto = p.cstIpi;
        ipiProduto = p.ipi;
        tipoInfFisc = p.tipoInfFisc;
    } else {
        try {
            emSavepoint(db, [&] {
                QSqlQuery q = db.exec(QStringLiteral("SELECT CST_IPI, IPI, TIPO_INF_FISC FROM"
                                                     " CE_PRODUTOS WHERE COD_EMP = ? AND"
                                                     " COD_PROD = ?"),
                                      {company, product});
                if (q.next()) {
                    cstIpiProduto = q.value(0);
                    ipiProduto = q.value(1);
                    tipoInfFisc = texto(q.value(2));
                }
                return true;
            });
        } catch (const std::exception &) {
            mensagem = kProdutoIncorreto;
            return false;
        }
    }

    // Step 5: IPI classification.
    if (t.tribIpi == QLatin1String("S")) {
        imposto.set(QStringLiteral("CST_IPI"), textoOuNulo(cstIpiProduto));
        imposto.set(QStringLiteral("ALIQ_IPI"), ipiProduto.toDouble());
        if (tipoInfFisc == QLatin1String("1")) {
            IpiProdutoUF linha;
            ConsultaIPIProdutoUF(db, company, product, customerUf, t.cfop, linha);
            if (!linha.cstIpi.trimmed().isEmpty()) {
                imposto.set(QStringLiteral("CST_IPI"), linha.cstIpi.trimmed());
                if (linha.aliqIpi > 0) {
                    imposto.set(QStringLiteral("ALIQ_IPI"), linha.aliqIpi);
                } else if (linha.vlrPautaIpi > 0) {
                    imposto.set(QStringLiteral("ALIQ_IPI"), 0.0);
                    imposto.set(QStringLiteral("VLR_PAUTA_IPI"), linha.vlrPautaIpi);
                }
            }
        }
    } else {
        imposto.set(QStringLiteral("CST_IPI"), QStringLiteral("XX"));
        imposto.set(QStringLiteral("ALIQ_IPI"), 0.0);
    }

    // Steps 6–8: the decree and the tax situation.
    const bool doContexto = contexto.tratamento && t.codigo == contexto.tratamento->codigo;
    const QString decreto =
        doContexto && contexto.decretos
            ? contexto.decretos->value(product)
            : RetornaDecretoIncentivoFiscal(db, company, branch, t.codigo, customer, product);
    bool numero = false;
    const int cfop = t.cfop.toInt(&numero);
    if (!numero)
        throw ConversionError(QStringLiteral("'%1' não é um CFOP válido.").arg(t.cfop));
    db::StoredProc prc(db, QStringLiteral("SP_ERP_GETSITUACAOTRIBPORPRODUTO"));
    if (contexto.linhas)
        ExecutaSitTribPorProduto(prc, *contexto.linhas, company, cfop, product, branch, t.codigo,
                                 customerUf, t.redBasCalcFe, eppMe, decreto, QStringLiteral("C"));
    else
        ExecutaSitTribPorProduto(prc, company, cfop, product, branch, t.codigo, customerUf,
                                 t.redBasCalcFe, eppMe, decreto, QStringLiteral("C"));
    AplicaSitTribItemPedido(prc, imposto);

    // The order item as the caller has just written it.
    ValoresItemPedido valores;
    {
        QSqlQuery q = db.exec(QStringLiteral("SELECT QTD, VR_UNIT, VR_TOTAL, DESCONTO FROM"
                                             " PV_PED_ITEM WHERE COD_EMP = ? AND COD_PED = ?"
                                             " AND ITEM = ?"),
                              {company, order, item});
        if (q.next())
            valores = {q.value(2).toDouble(), q.value(3).toDouble(), q.value(1).toDouble(),
                       q.value(0).toDouble()};
    }
    imposto.set(QStringLiteral("QTD"), valores.qtd)
        .set(QStringLiteral("VR_TOTAL"), valores.vrTotal)
        .set(QStringLiteral("VR_DESCONTO"), valores.desconto);

    RegrasItemPedido regras;
    regras.tribIpi = t.tribIpi;
    regras.descBaseIpi = t.descBaseIpi;
    regras.stRedBcIcms = t.stRedBcIcms;
    regras.descBaseIcmsSt = t.descBaseIcmsSt;
    regras.redIcmsSt = contexto.parametros.RED_ICMS_ST;
    regras.simples = contexto.simples;
    regras.tipoCalculoSt = texto(prc.param(QStringLiteral("@PTIPO_CALC_BASE_ST")));
    regras.percFcp = prc.param(QStringLiteral("@PPERC_FCP")).toDouble();
    regras.consumidorFinal =
        contexto.cliente ? ConsumidorFinal(db, company, 0, t.indFinal, contexto.cliente->first,
                                           contexto.cliente->second)
                         : ConsumidorFinal(db, company, customer, t.indFinal, {}, {});

    // Steps 9–13.
    CalculaIPIItemPedido(imposto, valores, regras);
    const BasesPauta bases = CalculaBasesPautaItem(imposto, t.descBaseIcmsSt, true);
    CalculaICMSItemPedido(imposto, valores, regras, bases.icms);
    CalculaICMSSTItemPedido(imposto, valores, regras, bases.st);

    // Step 14: a failed write raises, so that the caller's save rolls back rather than keep an
    // order whose forecast would lack its ST and IPI.
    try {
        db::StoredProc grava(db, QStringLiteral("PRC_ERP_INSERE_INFO_FISCAL"));
        const auto v = [&](const char *parametro) { return imposto.value(coluna(parametro)); };
        for (const char *p : kInteiros)
            grava.setParam(QLatin1String(p), v(p));
        grava.setParam(QStringLiteral("@PCOD_FIL"), branch);
        for (const char *p : kTextos)
            grava.setParam(QLatin1String(p), textoOuNulo(v(p)));
        for (const char *p : kDecimais)
            grava.setParam(QLatin1String(p), v(p));
        grava.setParam(QStringLiteral("@PVLR_PAUTA_IPI"), v("@PVLR_PAUTA_IPI").toDouble());
        grava.ExecProc();
    } catch (const std::exception &e) {
        const char *classe = dynamic_cast<const db::DbError *>(&e) ? "DbError" : "Error";
        throw Error(QStringLiteral("Erro ao inserir dados na tabela de imposto do item do pedido : "
                                   "%1. \rMsg: %2\rItem: %3")
                        .arg(QLatin1String(classe), db::originalMessage(e), QString::number(item)));
    }
    return true;
}

void registerOrderItemTaxRoutine()
{
    QList<db::RoutineParameter> parametros;
    for (const char *p : kInteiros)
        parametros.append({QLatin1String(p), QMetaType::Int});
    for (const char *p : kTextos)
        parametros.append({QLatin1String(p), QMetaType::QString});
    for (const char *p : kDecimais)
        parametros.append({QLatin1String(p), QMetaType::Double});
    db::registerRoutine(
        {QStringLiteral("PRC_ERP_INSERE_INFO_FISCAL"), parametros, insereInfoFiscal});
}

} // namespace tarvo::invoicing
