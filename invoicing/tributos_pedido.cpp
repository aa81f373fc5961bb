/*
 * Works out the IPI, own ICMS and ICMS-ST of order items and stores one tax row per item. A
 * context reads once what the items of an order share; the per-item call uses what the context
 * holds and queries the database for the rest. An item's values gather in one RegistroNf record:
 * the treatment, the IPI classification and the tax situation fill it, the calculations complete
 * it, and argumentosInfoFiscal turns it into the arguments of the upsert. The order matters, since
 * the tax situation needs the treatment's CFOP and the calculations work on the fields set before
 * them. An item must be stored, or handed over in the context, before its taxes are asked for.
 */
#include "invoicing/tributos_pedido.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/index_lead.h"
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

// Names the table both for the upsert and for the lookup of each column's scale, so the rounding
// follows the table that is written.
const QString kTabela = QStringLiteral("PV_PED_ITEM_IMPOSTO");

QString texto(const QVariant &v)
{
    return v.toString().trimmed();
}
// Leaves a text with two states only, filled or NULL: " 50 " gives "50" and a text of spaces gives
// an invalid QVariant.
QVariant textoOuNulo(const QVariant &v)
{
    const QString s = texto(v);
    return s.isEmpty() ? QVariant() : QVariant(s);
}

// The item's row as the writer takes it; a blank text goes as NULL.
PRC_ERP_INSERE_INFO_FISCAL_Args argumentosInfoFiscal(const RegistroNf &imposto, int branch)
{
    // Columns are looked up by name, so each name here must match the one the record was filled
    // under; a misspelt name still compiles.
    const auto v = [&](const char *coluna) { return imposto.value(QLatin1String(coluna)); };
    // nullopt keeps a value that was never worked out apart from one worked out as 0: the writer
    // stores the first as NULL and the second as 0.
    const auto inteiro = [&](const char *coluna) {
        const QVariant x = v(coluna);
        return x.isNull() ? std::nullopt : std::optional<int>(x.toInt());
    };
    const auto decimal = [&](const char *coluna) {
        const QVariant x = v(coluna);
        return x.isNull() ? std::nullopt : std::optional<double>(x.toDouble());
    };
    // For a blank text textoOuNulo gives an invalid QVariant, whose toString() is a null QString.
    // The writer tests isNull(), so a string that was merely empty would be stored as text instead
    // of NULL.
    const auto txt = [&](const char *coluna) { return textoOuNulo(v(coluna)).toString(); };
    PRC_ERP_INSERE_INFO_FISCAL_Args a;
    a.PCOD_EMP = v("COD_EMP").toInt();
    a.PCOD_PED = v("COD_PED").toInt();
    a.PITEM = v("ITEM").toInt();
    a.PCOD_PROD = inteiro("COD_PROD");
    // The branch comes from the caller's argument, not from the record as the keys around it do.
    a.PCOD_FIL = branch;
    a.PCOD_FISCAL = inteiro("COD_FISCAL");
    a.PCFOP = txt("CFOP");
    a.PCFOP_AUX = txt("CFOP_AUX");
    a.PSIT_TRIB = txt("SIT_TRIB");
    a.PMOD_BC_ICMS = txt("MOD_BC_ICMS");
    a.PMOD_BC_ICMS_ST = txt("MOD_BC_ICMS_ST");
    a.PCST_IPI = txt("CST_IPI");
    a.PUNID_TRIB = txt("UNID_TRIB");
    a.PPROCODBAR_TRIB = txt("PROCODBAR_TRIB");
    a.PCST_PIS = txt("CST_PIS");
    a.PCST_COFINS = txt("CST_COFINS");
    a.PALIQ_ICMS = decimal("ALIQ_ICMS");
    a.PRED_BASE_ICMS = decimal("RED_BASE_ICMS");
    a.PBC_ICMS = decimal("BC_ICMS");
    a.PVR_ICMS = decimal("VR_ICMS");
    a.PST_PERC_MVA = decimal("ST_PERC_MVA");
    a.PALIQ_ICMS_ST = decimal("ALIQ_ICMS_ST");
    a.PRED_BASE_ICMS_ST = decimal("RED_BASE_ICMS_ST");
    a.PBC_ICMS_ST = decimal("BC_ICMS_ST");
    a.PVR_ICMS_ST = decimal("VR_ICMS_ST");
    a.PALIQ_IPI = decimal("ALIQ_IPI");
    a.PBC_IPI = decimal("BC_IPI");
    a.PVR_IPI = decimal("VR_IPI");
    a.PQTD_TRIB = decimal("QTD_TRIB");
    a.PVLR_UNIT_TRIB = decimal("VLR_UNIT_TRIB");
    a.PFATOR_QTD_TRIB = decimal("FATOR_QTD_TRIB");
    a.PVR_PAUTA_ICMS_INTERNA = decimal("VR_PAUTA_ICMS_INTERNA");
    a.PVR_PAUTA_ICMS_ST = decimal("VR_PAUTA_ICMS_ST");
    a.PVLR_PAUTA_IPI = v("VLR_PAUTA_IPI").toDouble();
    a.PALIQ_PIS = decimal("ALIQ_PIS");
    a.PBC_PIS = decimal("BC_PIS");
    a.PVR_PIS = decimal("VR_PIS");
    a.PALIQ_COFINS = decimal("ALIQ_COFINS");
    a.PBC_COFINS = decimal("BC_COFINS");
    a.PVR_COFINS = decimal("VR_COFINS");
    return a;
}

// Serves two outcomes: the message handed back with false when the treatment cannot be read, and
// the text of the Error thrown when it has no row.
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
    // Both parameters must hold for the product's sector to count; otherwise the order's treatment
    // is kept without any query.
    if (p.ORIGEM_CFOP_NF != QLatin1String("M") || p.SEGREGA_PED_FILIAL != QLatin1String("S"))
        return tratamento;
    const int filialSetor =
        db.scalar(QStringLiteral("SELECT S.COD_FIL FROM CE_PRODUTOS P INNER JOIN"
                                 " CE_SETORESTOQUE S ON (S.COD_EMP = P.COD_EMP AND"
                                 " S.COD_SET = P.COD_SET) WHERE P.COD_EMP = ? AND P.COD_PROD = ?"),
                  {company, product})
            .toInt();
    // A sector whose branch is NULL gives 0 here, and the item then keeps the order's treatment.
    if (filialSetor <= 0)
        return tratamento;
    // The sector's branch only serves to choose the treatment. The decree, the tax situation and
    // the stored row go on using the branch of the context.
    return RetornaTratamentoFiscalVenda(db, company, customer, filialSetor, movementType, uf);
}

// The treatment row, or none when the company has no such treatment. Throws when the read fails.
std::optional<TratamentoItemPedido> leTratamento(db::Database &db, int company, int codigo)
{
    // ContextoTributosPedido::le catches a failure of this read and goes on with more statements.
    // PostgreSQL refuses those in a transaction that has had an error until it is rolled back to a
    // savepoint, hence emSavepoint around the reads.
    return emSavepoint(db, [&]() -> std::optional<TratamentoItemPedido> {
        QSqlQuery q = db.exec(
            QStringLiteral(
                "SELECT T.COD_TRAT_FISC, T.COD_FISCAL, T.TRIB_IPI, T.RED_BAS_CALC_FE,"
                " T.DESC_BASE_IPI, T.ST_RED_BCICMS, T.DESC_BASE_ICMS_ST, T.IND_FINAL"
                " FROM NF_TRAT_FISC T"
                " INNER JOIN TCFO C ON (C.COD_EMP = T.COD_EMP AND C.COD_FISCAL = T.COD_FISCAL)"
                " WHERE T.COD_EMP = ? AND T.COD_TRAT_FISC = ?"),
            {company, codigo});
        // Because of the INNER JOIN, a treatment whose COD_FISCAL has no TCFO row also counts as
        // missing.
        if (!q.next())
            return std::nullopt;
        // The members are filled by position, so the SELECT list must keep the order of
        // TratamentoItemPedido. Six of them are QString, and two swapped columns would compile
        // without a word.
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
        // The company goes first because its placeholder stands before the IN list: company 1 with
        // codes 10 and 20 binds 1, 10, 20.
        QVariantList valores{company};
        valores += codigos;
        emSavepoint(db, [&] {
            // By the codes' own index: beside the company a database never analysed takes a
            // wide catalogue for a handful of rows and reads them all rather than the codes.
            QSqlQuery q =
                db.exec(QStringLiteral("SELECT COD_PROD, CST_IPI, IPI, TIPO_INF_FISC FROM"
                                       " CE_PRODUTOS WHERE %1 = ? AND COD_PROD IN (%2)")
                            .arg(db::columnLeadingNoIndex(db, QStringLiteral("COD_EMP")), marcas),
                        valores);
            // CST_IPI and IPI stay QVariant so that a NULL survives until the IPI step decides
            // what to do with it. A code without a row gets no entry here, and the item's call
            // then looks it up alone.
            while (q.next())
                lidos.insert(q.value(0).toInt(), {q.value(1), q.value(2), texto(q.value(3))});
            return true;
        });
    });
    return lidos;
}

} // namespace

// Reads in order of dependence: the tax lines and the decrees need the treatment's CFOP and code,
// so they are fetched only when a treatment was found. A failure while reading the parameters or
// the regime reaches the caller, whereas the treatment, customer and product reads are guarded and
// leave their optional empty.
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
    // Only "S", after trimming, turns the flag on; NULL or any other text leaves it false.
    c.simples = texto(db.scalar(QStringLiteral("SELECT MICRO_EMP FROM NF_CFG_P WHERE COD_EMP = ?"
                                               " AND COD_DIV = ?"),
                                {company, branch})) == QLatin1String("S");
    // Keeps the code asked for. The item's call compares its own treatment code with this one
    // before it reuses the row read here.
    c.codigoTratamento = fiscalTreatment;
    // A failed read is left to each item, which reports it as before.
    try {
        c.tratamento = leTratamento(db, company, fiscalTreatment);
    } catch (const std::exception &) {
    }
    if (customer > 0) {
        try {
            // A customer without a row and a failed read both leave cliente empty; ConsumidorFinal
            // then gets the customer's code instead of this pair.
            c.cliente = emSavepoint(db, [&] {
                QSqlQuery q =
                    db.exec(QStringLiteral("SELECT PESSOA_FJ, CONTRIBUINTE_ICMS FROM"
                                           " TCLIENTES WHERE ") +
                                db::customerByKey(db),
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
        // A CFOP that toInt() cannot read, such as "5.102", does not fail here: the tax lines are
        // simply not read, and the item's call raises the ConversionError.
        const int cfop = c.tratamento->cfop.toInt(&numero);
        if (numero)
            c.linhas =
                LinhasSituacaoTributaria::le(db, company, branch, cfop, customerUf, products);
        c.decretos = RetornaDecretosIncentivoFiscal(db, company, branch, c.tratamento->codigo,
                                                    customer, products);
    }
    return c;
}

// In GravaInfoFiscalItemPedido an entry of itens wins over the stored row, so this must run after
// the items are written, and again if they change while the context is in use.
void ContextoTributosPedido::leItensGravados(db::Database &db, int order)
{
    try {
        itens = emSavepoint(db, [&] {
            QHash<int, ValoresItemPedido> lidos;
            QSqlQuery q = db.exec(QStringLiteral("SELECT ITEM, QTD, VR_UNIT, VR_TOTAL, DESCONTO"
                                                 " FROM PV_PED_ITEM WHERE COD_EMP = ? AND"
                                                 " COD_PED = ?"),
                                  {company, order});
            // The braces follow the member order total, discount, unit price, quantity, not the
            // order of the SELECT: QTD 2, VR_UNIT 10, VR_TOTAL 20 and DESCONTO 1 become {20, 1,
            // 10, 2}.
            while (q.next())
                lidos.insert(q.value(0).toInt(), {q.value(3).toDouble(), q.value(4).toDouble(),
                                                  q.value(2).toDouble(), q.value(1).toDouble()});
            return lidos;
        });
    } catch (const std::exception &) {
        // Entries left from an earlier read would be taken as the items' current values, so they
        // are dropped as well.
        itens.clear();
    }
}

// Fills only the keys, the parameters and the regime of a context. Its optionals and itens stay
// empty, so the version below queries the treatment, product, customer and item itself, again at
// each call; for several items of one order, a context made by le() spares those repeated reads.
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

// The context is const, so whatever this call has to read by itself is not kept for the next item:
// a product missing from the context costs one query for each item that has it.
bool GravaInfoFiscalItemPedido(db::Database &db, const ContextoTributosPedido &contexto,
                               int fiscalTreatment, int product, const QString &customerUf,
                               int item, int order, const QString &eppMe, int movementType,
                               QString &mensagem)
{
    // The caller may pass the same string for several items; without this, the message of an
    // earlier item could be taken for this one's.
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
    // The code can differ from the order's when tratamentoDoItem followed the product's sector. If
    // the order has treatment 3 and the sector's branch gives 7, the cached row of 3 must not be
    // used and 7 is read.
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
    // contains() is needed because value() returns an empty ProdutoIpi for an unlisted product,
    // which would pass for a product with no CST and rate 0.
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
        // The product's own data is the starting point: a blank CST goes in as null and a NULL
        // rate as 0. Both stand unless the line found for the customer's state replaces them.
        imposto.set(QStringLiteral("CST_IPI"), textoOuNulo(cstIpiProduto));
        imposto.set(QStringLiteral("ALIQ_IPI"), ipiProduto.toDouble());
        if (tipoInfFisc == QLatin1String("1")) {
            IpiProdutoUF linha;
            ConsultaIPIProdutoUF(db, company, product, customerUf, t.cfop, linha);
            // A line without a CST is ignored as a whole, so its rate and fixed amount are not
            // looked at either.
            if (!linha.cstIpi.trimmed().isEmpty()) {
                imposto.set(QStringLiteral("CST_IPI"), linha.cstIpi.trimmed());
                // A percentage wins over a fixed amount. With aliqIpi 0 and vlrPautaIpi 1.50,
                // ALIQ_IPI is set to 0 and VLR_PAUTA_IPI to 1.50, so the product's percentage does
                // not stay beside the fixed amount; with aliqIpi 5 the fixed amount is not set.
                if (linha.aliqIpi > 0) {
                    imposto.set(QStringLiteral("ALIQ_IPI"), linha.aliqIpi);
                } else if (linha.vlrPautaIpi > 0) {
                    imposto.set(QStringLiteral("ALIQ_IPI"), 0.0);
                    imposto.set(QStringLiteral("VLR_PAUTA_IPI"), linha.vlrPautaIpi);
                }
            }
        }
    } else {
        // When the treatment's TRIB_IPI is not "S", the product's CST and rate are not used at
        // all; the rate is an explicit 0, so it is not stored as NULL.
        imposto.set(QStringLiteral("CST_IPI"), QStringLiteral("XX"));
        imposto.set(QStringLiteral("ALIQ_IPI"), 0.0);
    }

    // Steps 6–8: the decree and the tax situation.
    const bool doContexto = contexto.tratamento && t.codigo == contexto.tratamento->codigo;
    // The decrees in the context were read for the context's treatment code, so an item that moved
    // to another treatment asks for its own.
    const QString decreto =
        doContexto && contexto.decretos
            ? contexto.decretos->value(product)
            : RetornaDecretoIncentivoFiscal(db, company, branch, t.codigo, customer, product);
    bool numero = false;
    // The tax situation takes the CFOP as an integer. toInt() gives 0 for a text it cannot read,
    // so the flag is checked and the call throws instead of going on with CFOP 0.
    const int cfop = t.cfop.toInt(&numero);
    if (!numero)
        throw ConversionError(QStringLiteral("'%1' não é um CFOP válido.").arg(t.cfop));
    const SP_ERP_GETSITUACAOTRIBPORPRODUTO_Result situacao =
        contexto.linhas
            ? ExecutaSitTribPorProduto(db, *contexto.linhas, company, cfop, product, branch,
                                       t.codigo, customerUf, t.redBasCalcFe, eppMe, decreto,
                                       QStringLiteral("C"))
            : ExecutaSitTribPorProduto(db, company, cfop, product, branch, t.codigo, customerUf,
                                       t.redBasCalcFe, eppMe, decreto, QStringLiteral("C"));
    // Has to come before the calculations, which work on the tax fields of this same record.
    AplicaSitTribItemPedido(situacao, imposto);

    // The order item as the caller has just written it.
    ValoresItemPedido valores;
    // Looked up by ITEM and not by product, since an order can hold the same product in two items
    // with different quantities or prices.
    if (const auto dado = contexto.itens.constFind(item); dado != contexto.itens.constEnd()) {
        valores = *dado;
    } else {
        QSqlQuery q = db.exec(QStringLiteral("SELECT QTD, VR_UNIT, VR_TOTAL, DESCONTO FROM"
                                             " PV_PED_ITEM WHERE COD_EMP = ? AND COD_PED = ?"
                                             " AND ITEM = ?"),
                              {company, order, item});
        if (q.next())
            valores = {q.value(2).toDouble(), q.value(3).toDouble(), q.value(1).toDouble(),
                       q.value(0).toDouble()};
    }
    // These three are inputs and not results: argumentosInfoFiscal does not pass them on to the
    // tax row.
    imposto.set(QStringLiteral("QTD"), valores.qtd)
        .set(QStringLiteral("VR_TOTAL"), valores.vrTotal)
        .set(QStringLiteral("VR_DESCONTO"), valores.desconto);

    // Gathers in one place the switches that come from the treatment, the invoice parameters, the
    // branch's regime and the tax situation, so that the three calculations work under the same
    // rules.
    RegrasItemPedido regras;
    regras.tribIpi = t.tribIpi;
    regras.descBaseIpi = t.descBaseIpi;
    regras.stRedBcIcms = t.stRedBcIcms;
    regras.descBaseIcmsSt = t.descBaseIcmsSt;
    regras.redIcmsSt = contexto.parametros.RED_ICMS_ST;
    regras.simples = contexto.simples;
    // An absent calculation type becomes an empty text and an absent FCP percentage becomes 0, so
    // the calculations need not deal with nullopt.
    regras.tipoCalculoSt = situacao.PTIPO_CALC_BASE_ST.value_or(QString()).trimmed();
    regras.percFcp = situacao.PPERC_FCP.value_or(0.0);
    // With the customer's data at hand, code 0 goes with the pair already read; otherwise the real
    // code goes with two empty texts.
    regras.consumidorFinal =
        contexto.cliente ? ConsumidorFinal(db, company, 0, t.indFinal, contexto.cliente->first,
                                           contexto.cliente->second)
                         : ConsumidorFinal(db, company, customer, t.indFinal, {}, {});

    // Steps 9–13.
    CalculaIPIItemPedido(imposto, valores, regras);
    // Taken from the record after the IPI step and before both ICMS steps, because each of those
    // needs its own base: bases.icms for the own ICMS and bases.st for the ICMS-ST.
    const BasesPauta bases = CalculaBasesPautaItem(imposto, t.descBaseIcmsSt, true);
    CalculaICMSItemPedido(imposto, valores, regras, bases.icms);
    CalculaICMSSTItemPedido(imposto, valores, regras, bases.st);

    // Step 14: a failed write raises, so that the caller's save rolls back rather than keep an
    // order whose forecast would lack its ST and IPI.
    try {
        PRC_ERP_INSERE_INFO_FISCAL(db, argumentosInfoFiscal(imposto, branch));
    } catch (const std::exception &e) {
        // The text tells a database failure from any other and carries the item's number, so that
        // the user can find the line of the order that stopped the save.
        const char *classe = dynamic_cast<const db::DbError *>(&e) ? "DbError" : "Error";
        throw Error(QStringLiteral("Erro ao inserir dados na tabela de imposto do item do pedido : "
                                   "%1. \rMsg: %2\rItem: %3")
                        .arg(QLatin1String(classe), db::originalMessage(e), QString::number(item)));
    }
    return true;
}

// Inserts the item's row, or replaces the one the item already has: the order-entry save writes
// an item's taxes again at every save. A value of more scale than its column is rounded here,
// by the program, before it is bound.
void PRC_ERP_INSERE_INFO_FISCAL(db::Database &db, const PRC_ERP_INSERE_INFO_FISCAL_Args &a)
{
    // An exception before commit() at the end leaves this transaction uncommitted and goes up to
    // the caller.
    db::Transaction tx(db);
    QStringList colunas;
    QVariantList valores;
    // Appends the column and its value together, so the two lists stay aligned with the
    // placeholders. A column with no value is appended too, as NULL, so that replacing a row does
    // not leave a figure from the previous calculation in it.
    const auto junta = [&](const char *coluna, QVariant v) {
        const QString c = QLatin1String(coluna);
        if (!v.isNull()) {
            if (const std::optional<int> escala = db::columnScale(kTabela, c))
                v = ArredondaValor(v.toDouble(), *escala);
        }
        colunas.append(c);
        valores.append(v);
    };
    const auto inteiro = [](const std::optional<int> &v) { return v ? QVariant(*v) : QVariant(); };
    const auto decimal = [](const std::optional<double> &v) {
        return v ? QVariant(*v) : QVariant();
    };
    const auto textoNulo = [](const QString &v) { return v.isNull() ? QVariant() : QVariant(v); };
    junta("COD_EMP", a.PCOD_EMP);
    junta("COD_PED", a.PCOD_PED);
    junta("ITEM", a.PITEM);
    junta("COD_PROD", inteiro(a.PCOD_PROD));
    junta("COD_FIL", a.PCOD_FIL);
    junta("COD_FISCAL", inteiro(a.PCOD_FISCAL));
    junta("CFOP", textoNulo(a.PCFOP));
    junta("CFOP_AUX", textoNulo(a.PCFOP_AUX));
    junta("SIT_TRIB", textoNulo(a.PSIT_TRIB));
    junta("MOD_BC_ICMS", textoNulo(a.PMOD_BC_ICMS));
    junta("MOD_BC_ICMS_ST", textoNulo(a.PMOD_BC_ICMS_ST));
    junta("CST_IPI", textoNulo(a.PCST_IPI));
    junta("UNID_TRIB", textoNulo(a.PUNID_TRIB));
    junta("PROCODBAR_TRIB", textoNulo(a.PPROCODBAR_TRIB));
    junta("CST_PIS", textoNulo(a.PCST_PIS));
    junta("CST_COFINS", textoNulo(a.PCST_COFINS));
    junta("ALIQ_ICMS", decimal(a.PALIQ_ICMS));
    junta("RED_BASE_ICMS", decimal(a.PRED_BASE_ICMS));
    junta("BC_ICMS", decimal(a.PBC_ICMS));
    junta("VR_ICMS", decimal(a.PVR_ICMS));
    junta("ST_PERC_MVA", decimal(a.PST_PERC_MVA));
    junta("ALIQ_ICMS_ST", decimal(a.PALIQ_ICMS_ST));
    junta("RED_BASE_ICMS_ST", decimal(a.PRED_BASE_ICMS_ST));
    junta("BC_ICMS_ST", decimal(a.PBC_ICMS_ST));
    junta("VR_ICMS_ST", decimal(a.PVR_ICMS_ST));
    junta("ALIQ_IPI", decimal(a.PALIQ_IPI));
    junta("BC_IPI", decimal(a.PBC_IPI));
    junta("VR_IPI", decimal(a.PVR_IPI));
    junta("QTD_TRIB", decimal(a.PQTD_TRIB));
    junta("VLR_UNIT_TRIB", decimal(a.PVLR_UNIT_TRIB));
    junta("FATOR_QTD_TRIB", decimal(a.PFATOR_QTD_TRIB));
    junta("VR_PAUTA_ICMS_INTERNA", decimal(a.PVR_PAUTA_ICMS_INTERNA));
    junta("VR_PAUTA_ICMS_ST", decimal(a.PVR_PAUTA_ICMS_ST));
    junta("VLR_PAUTA_IPI", decimal(a.PVLR_PAUTA_IPI));
    junta("ALIQ_PIS", decimal(a.PALIQ_PIS));
    junta("BC_PIS", decimal(a.PBC_PIS));
    junta("VR_PIS", decimal(a.PVR_PIS));
    junta("ALIQ_COFINS", decimal(a.PALIQ_COFINS));
    junta("BC_COFINS", decimal(a.PBC_COFINS));
    junta("VR_COFINS", decimal(a.PVR_COFINS));
    // Company, order and item decide between insert and replace: saving item 1 of the same order
    // twice leaves one row, with the values of the second save.
    db.exec(db.dialect().upsertSql(
                kTabela,
                {QStringLiteral("COD_EMP"), QStringLiteral("COD_PED"), QStringLiteral("ITEM")},
                colunas),
            valores);
    tx.commit();
}

} // namespace tarvo::invoicing
