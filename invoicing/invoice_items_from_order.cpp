/*
 * Turns the live sale rows of one order into the items of an invoice draft. MontaItensNFPedido
 * builds a MontagemItensNF, whose constructor reads the rows and all they share (discount rates,
 * absorbed discount orders, treatment flags, tax lines, decrees), and monta then walks the rows
 * once. Each row passes through values, PIS and COFINS, IPI and tax situation in that order, the
 * later steps adding to the same field record. The draft's header is also an input and an output:
 * its CFOP and CPG steer lookups, and absorbed orders change its OBS and VR_DESCONTO. Commission
 * and absorbed orders go back in the ItensPedidoNF result.
 */
#include "invoicing/invoice_items_from_order.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/text_collation.h"
#include "invoicing/invoice_item_tax_lines.h"
#include "invoicing/item_tax_lookups.h"
#include "invoicing/item_tax_situation.h"
#include "invoicing/tax_transparency.h"

#include <QHash>
#include <QSqlQuery>

#include <optional>

namespace tarvo::invoicing {

namespace {

double r2(double v)
{
    return ArredondaValor(v, 2);
}
double r3(double v)
{
    return ArredondaValor(v, 3);
}
double r4(double v)
{
    return ArredondaValor(v, 4);
}

// A null column becomes an empty string, so the flag tests below treat null and blank alike.
QString aparado(const QVariant &v)
{
    return v.toString().trimmed();
}

// The product's own PIS or COFINS CST, null or blank read as "00" (as ConsultaPisCofinsProduto
// gives it).
QString cstDoProduto(const QVariant &v)
{
    const QString cst = aparado(v);
    return cst.isEmpty() ? QStringLiteral("00") : cst;
}

// The CST of the product's fiscal line: its tax line's when it has one, else the product's own.
QString cstDaLinha(const QString &linha, const QVariant &produto)
{
    return linha.isEmpty() ? cstDoProduto(produto) : linha;
}

// One row of the item query.
struct LinhaItem {
    int codPed = 0;
    // 0 on a component row, which has no item number of its own in the order.
    int item = 0;
    int codProd = 0;
    double qtd = 0;
    double vrUnit = 0;
    // On a component row this is the total of the ordered kit's line, not the component's; valores
    // compares it with the kit's list value.
    double vrTotal = 0;
    // Kept as a variant because null and zero differ in valores: a null discount is not applied at
    // all. With kits enabled the query already turns null into 0.
    QVariant desconto;
    int codComponente = 0; // the kit a component row belongs to
    QString habFreteUf;
    QVariant vlrFreteProd;
    double pesoLiq = 0;
    QVariant cstPis, cstCofins, aliqPis, aliqCofins, cstIpi, ipi, codEnquadIpi;
    QString tipoInfFisc;
    // Null on component rows, and written to the item only when the order holds a value.
    QVariant percPmc;
    int itemDocRelacional = 0;
};

// The columns both forms select, after the row's own eleven.
const QString produtoColunas = QStringLiteral(
    ", P.CST_PIS, P.CST_COFINS, P.ALIQ_PIS, P.ALIQ_COFINS, P.CST_IPI, P.IPI, P.COD_ENQUAD_IPI,"
    " P.TIPO_INF_FISC");

// The order's live sale items with the product code each holds as a number, and the
// components of the ordered kits, each read once by the order's key. They are materialised so
// that the products are then reached by their key from these few rows: joined directly, a
// planner without statistics may walk the company's products and read the order's items for
// each.
QString itensDoPedido(db::Database &db, bool kit)
{
    // Items keep the product as it was keyed; the product's key is reached by the code it holds.
    QString sql = QStringLiteral(
                      "WITH ITENS AS MATERIALIZED (SELECT IT.COD_EMP, IT.COD_PED, IT.ITEM, IT.QTD,"
                      " IT.VR_UNIT, IT.VR_TOTAL, IT.DESCONTO, IT.VLR_FRETE_PROD, IT.PERC_PMC,"
                      " IT.ITEM_DOC_RELACIONAL, ") +
                  db.dialect().integerCode(QStringLiteral("IT.COD_PROD")) +
                  QStringLiteral(
                      " AS COD_PRODUTO FROM PV_PED_ITEM IT WHERE IT.COD_EMP = ? AND IT.COD_PED = ?"
                      " AND COALESCE(IT.CANCELADO, 'N') <> 'S' AND IT.TIPO_OPER = 'VDA')");
    // The components are taken from ITENS, so cancelled lines and other operations are already
    // out. Each ordered line of a kit gives one row per component: a kit of 2 components on two
    // lines gives 4 rows.
    if (kit)
        sql += QStringLiteral(
            ", COMPONENTES AS MATERIALIZED (SELECT I.COD_EMP, I.COD_PED, I.QTD, I.VR_TOTAL,"
            " I.VLR_FRETE_PROD, A.COD_PROD, A.COD_COMPONENTE, A.QTD_COMPONENTE, A.VR_VENDA"
            " FROM ITENS I INNER JOIN CE_ARVOREPRODUTOS A ON (A.COD_EMP = I.COD_EMP"
            " AND A.COD_PROD = I.COD_PRODUTO))");
    return sql;
}

// Reads the order's rows in the sequence the invoice will number them. Two query shapes share one
// column layout: with kits, ordinary items and components in a union; without, the items alone in
// a configurable order.
std::vector<LinhaItem> consultaItens(db::Database &db, const ContextoItensNF &c)
{
    const PedidoVendaNF &p = *c.pedido;
    const ParametrosItensNF &par = c.parametros;
    const bool segrega = par.segregaPedFilial.trimmed() == QLatin1String("S");
    // A left join, so a product without a class still goes out; its HAB_FRETE_UF then reads as
    // empty and the freight per kilo does not apply.
    const QString classe = QStringLiteral(
        " LEFT JOIN CE_CLASSES C ON (C.COD_EMP = P.COD_EMP AND C.COD_CLASSES = P.CLASSE)");
    const QString produto = QStringLiteral(
        " INNER JOIN CE_PRODUTOS P ON (P.COD_EMP = I.COD_EMP AND P.COD_PROD = I.COD_PRODUTO)");
    // Only a literal N turns kits off; a blank setting keeps them on. MontagemItensNF repeats this
    // test and the two must agree, since valores relies on the kit columns selected here.
    const bool kit = par.habProdutoKit.trimmed() != QLatin1String("N");
    QString sql = itensDoPedido(db, kit);
    // Placeholders are bound by position: company and order belong to ITENS, at the start of the
    // text, and branches follow. A segregated kit query binds company, order, branch, branch, one
    // branch for each half of the union.
    QVariantList params{p.codEmp, p.codPed};
    // Besides returning the join text it binds the branch, so it must be called once for each
    // place the text is used. When segregating, the asked join kind is ignored: the inner join on
    // the issuing branch is what keeps the other branches' products out.
    const auto setor = [&](const QString &join) {
        if (segrega) {
            params << p.filialNF;
            return QStringLiteral(" INNER JOIN CE_SETORESTOQUE S ON (S.COD_EMP = P.COD_EMP"
                                  " AND S.COD_SET = P.COD_SET AND S.COD_FIL = ?)");
        }
        return join +
               QStringLiteral(
                   " CE_SETORESTOQUE S ON (S.COD_EMP = P.COD_EMP AND S.COD_SET = P.COD_SET)");
    };
    if (kit) {
        // The eighth column tells the two halves apart: 0 for an ordinary item, the kit's code for
        // a component. Components have item 0, so ORDER BY 1, 2, 3 puts them before the ordinary
        // items of the order.
        sql += QStringLiteral(" SELECT I.COD_PED, I.ITEM, P.COD_PROD, I.QTD, ROUND(I.VR_UNIT, 2),"
                              " I.VR_TOTAL, COALESCE(I.DESCONTO, 0), 0, C.HAB_FRETE_UF,"
                              " I.VLR_FRETE_PROD, P.PESO_LIQ") +
               produtoColunas + QStringLiteral(", I.PERC_PMC, I.ITEM_DOC_RELACIONAL FROM ITENS I") +
               produto + classe + (segrega ? setor(QString()) : QString());
        // The components of every ordered kit, at their tree prices.
        sql += QStringLiteral(" UNION ALL SELECT K.COD_PED, 0, COALESCE(K.COD_COMPONENTE, 0),"
                              " K.QTD_COMPONENTE * K.QTD, ROUND(K.VR_VENDA, 2), K.VR_TOTAL, 0,"
                              " K.COD_PROD, C.HAB_FRETE_UF, K.VLR_FRETE_PROD, P.PESO_LIQ") +
               produtoColunas +
               QStringLiteral(", NULL, NULL FROM COMPONENTES K INNER JOIN CE_PRODUTOS P"
                              " ON (P.COD_EMP = K.COD_EMP AND P.COD_PROD = K.COD_COMPONENTE)") +
               classe + (segrega ? setor(QString()) : QString()) +
               QStringLiteral(" ORDER BY 1, 2, 3");
    } else {
        // With exactly N a product without a stock sector stays in the invoice. Any other value
        // except S makes the join an inner one, which drops such a product.
        const bool setorOpcional = par.segregaPedFilial.trimmed() == QLatin1String("N");
        sql += QStringLiteral(" SELECT I.COD_PED, I.ITEM, P.COD_PROD, I.QTD, I.VR_UNIT, I.VR_TOTAL,"
                              " I.DESCONTO, 0, C.HAB_FRETE_UF, I.VLR_FRETE_PROD, P.PESO_LIQ") +
               produtoColunas + QStringLiteral(", I.PERC_PMC, I.ITEM_DOC_RELACIONAL FROM ITENS I") +
               produto + classe +
               setor(setorOpcional ? QStringLiteral(" LEFT JOIN") : QStringLiteral(" INNER JOIN"));
        // Each ordering ends in the item number, so rows equal in class, description or sector
        // still come out in a fixed sequence. The setting has no effect when kits are on, as the
        // union has its own order.
        switch (par.tipoOrdItensNfe) {
        case 1:
            sql += QStringLiteral(" ORDER BY I.COD_PED, P.CLASSE, P.DESCRICAO") +
                   db::textCollationClause(db.engine()) + QStringLiteral(", I.ITEM");
            break;
        case 2:
            sql += QStringLiteral(" ORDER BY I.COD_PED, I.ITEM");
            break;
        case 3:
            sql += QStringLiteral(" ORDER BY P.DESCRICAO") + db::textCollationClause(db.engine()) +
                   QStringLiteral(", I.ITEM");
            break;
        case 0:
            sql += QStringLiteral(" ORDER BY S.SETOR_ABREV") +
                   db::textCollationClause(db.engine()) + QStringLiteral(", P.DESCRICAO") +
                   db::textCollationClause(db.engine()) + QStringLiteral(", I.ITEM");
            break;
        default:
            sql += QStringLiteral(" ORDER BY I.ITEM");
            break;
        }
    }
    std::vector<LinhaItem> out;
    try {
        // No savepoint: a failed read refuses the invoice, whose own scope is rolled back.
        QSqlQuery q = db.exec(sql, params);
        // Columns are read by position: 0 to 10 are the row's own, 11 to 18 come from
        // produtoColunas, 19 and 20 close the list. A column added to one SELECT must be added to
        // both halves of the union, to the plain query and here.
        while (q.next()) {
            LinhaItem l;
            l.codPed = q.value(0).toInt();
            l.item = q.value(1).toInt();
            l.codProd = q.value(2).toInt();
            l.qtd = q.value(3).toDouble();
            l.vrUnit = q.value(4).toDouble();
            l.vrTotal = q.value(5).toDouble();
            l.desconto = q.value(6);
            l.codComponente = q.value(7).toInt();
            l.habFreteUf = aparado(q.value(8));
            l.vlrFreteProd = q.value(9);
            l.pesoLiq = q.value(10).toDouble();
            l.cstPis = q.value(11);
            l.cstCofins = q.value(12);
            l.aliqPis = q.value(13);
            l.aliqCofins = q.value(14);
            l.cstIpi = q.value(15);
            l.ipi = q.value(16);
            l.codEnquadIpi = q.value(17);
            l.tipoInfFisc = aparado(q.value(18));
            l.percPmc = q.value(19);
            l.itemDocRelacional = q.value(20).toInt();
            out.push_back(std::move(l));
        }
    } catch (const std::exception &e) {
        // Whatever failed, the caller gets this one refusal text and no partial list of rows.
        throw Error(QStringLiteral("Erro na pesquisa de itens para o lançamento! \r Não será "
                                   "gerada N.F. para este pedido "));
    }
    return out;
}

// The discount rates of point 3: the invoice's (a fraction, with the decimals of the value it
// applies to) and the movement type's (a percentage).
struct Taxas {
    double taxaNF = 0;
    // Used only with kits on, to round quantity times price before the rate is applied.
    int casas = 0;
    double taxaTipoMovto = 0;
};

// Picks the rates by precedence. A total discount of the order wins alone; otherwise a company's
// contract gives the invoice rate, the payment term's index fills in when there is none, and the
// movement type's rate is read beside them.
Taxas taxasDesconto(db::Database &db, const ContextoItensNF &c, const RascunhoNf &nf)
{
    const PedidoVendaNF &p = *c.pedido;
    Taxas t;
    // Returning here leaves the movement type's rate at 0, so valores cannot prefer it to the
    // order's discount. A discount of 12.5 becomes the fraction 0.1250.
    if (c.percDescTotal > 0 && c.tipoPercDescTotal == 0) {
        t.taxaNF = r4(c.percDescTotal / 100.0);
        t.casas = 4;
        return t;
    }
    // Contracts are looked up by CNPJ, so a customer who is not a legal entity goes straight on to
    // the payment term.
    if (c.pessoaFJ == QLatin1String("J")) {
        const DescontoContrato d =
            RetornaDescontoContratoPedidoNF(db, p.codEmp, c.cnpj, p.dataPedido);
        t.taxaNF = d.taxa;
        if (t.taxaNF > 0)
            t.casas = d.casasDecimais;
    }
    t.taxaTipoMovto = c.tipoMovimento
                          ? c.tipoMovimento->percDesconto(db)
                          : RetornaPercDescontoTipoMovimento(db, p.codEmp, c.tipoMovto);
    // Reached with 0 when no contract applied. An index of 5 gives the fraction 0.05; the
    // statement runs only when the caller has not passed the index in.
    if (t.taxaNF == 0) {
        const double indice =
            c.indiceCorrecao
                ? *c.indiceCorrecao
                : db.scalar(QStringLiteral("SELECT INDICE_CORRECAO_IMP_PED_VENDA FROM TCPG"
                                           " WHERE COD_EMP = ? AND COD_PAGTO = ?"),
                            {p.codEmp, nf.cabecalho.value(QStringLiteral("CPG"))})
                      .toDouble();
        if (indice > 0) {
            t.taxaNF = r2(indice / 100.0);
            t.casas = 4;
        }
    }
    return t;
}

// The discount orders the invoice absorbs: walking them by value, each one found in the list
// adds its list value to a running sum and is absorbed while the order is worth more.
void descontoPedidos(db::Database &db, const ContextoItensNF &c, RascunhoNf &nf, ItensPedidoNF &out)
{
    const PedidoVendaNF &p = *c.pedido;
    const std::vector<PedidoMovimentoDesconto> pedidos =
        ConsultaPedidosMovimentoDesconto(db, p.codEmp, p.codCli, p.filialPedido, c.tipoMovto);
    // With no discount orders the header is left exactly as it was.
    if (pedidos.empty())
        return;
    double soma = 0;
    for (const PedidoMovimentoDesconto &d : pedidos) {
        const auto it = std::find_if(p.lista.begin(), p.lista.end(), [&](const PedidoListaNF &l) {
            return l.filialPedido == d.codDiv && l.codCli == d.codCli && l.codPed == d.codPed;
        });
        // An order missing from the list is passed over without adding to the sum, so it does not
        // use up room for the next ones.
        if (it == p.lista.end())
            continue;
        // The sum grows before the test and keeps the value of an order that did not fit. For an
        // order worth 100 and list values 60, 50 and 10 the sums are 60, 110 and 120, so only the
        // first is absorbed. A sum equal to the order's value is already too much.
        soma += it->vlrPedido;
        if (c.vrPedido > soma) {
            // The list value decides the absorption, but the amount comes from the discount order
            // itself, net of its percentage: 60 with 10% adds 54.
            out.descontoPedidos += d.vrPedido - d.vrPedido * d.percDesc / 100.0;
            out.pedidosDesconto.push_back(d);
        }
    }
    // Rounded once after the sum; valores then divides this two-decimal amount among the items.
    out.descontoPedidos = r2(out.descontoPedidos);
    if (out.descontoPedidos > 0) {
        // The header's VR_DESCONTO is replaced by the items' sum when the taxes are computed.
        nf.cabecalho.set(QStringLiteral("OBS"),
                         nf.cabecalho.value(QStringLiteral("OBS")).toString() +
                             QStringLiteral(" DESC.ESP.") + pedidos.back().apelido +
                             QStringLiteral(" ") +
                             formatFloat(QStringLiteral("#,##0.00"), out.descontoPedidos));
        nf.cabecalho.set(QStringLiteral("VR_DESCONTO"), out.descontoPedidos);
    }
}

} // namespace

namespace {

// The invoice's items built from the order's rows: each row's values, PIS and COFINS, IPI and
// tax situation, with what every row shares read once before them.
struct MontagemItensNF {
    // Everything the rows share is read here, so that monta need not query it again for each row.
    // The item read comes first: if it throws, the draft has not been touched yet.
    MontagemItensNF(db::Database &banco, const ContextoItensNF &contexto, RascunhoNf &nota)
        : db(banco), c(contexto), nf(nota), p(*c.pedido), par(c.parametros), trat(c.tratamento),
          comKits(par.habProdutoKit.trimmed() != QLatin1String("N")),
          segrega(par.segregaPedFilial.trimmed() == QLatin1String("S")),
          formPed8(par.tipoFormPed.trimmed() == QLatin1String("8")),
          header_cfop(aparado(nf.cabecalho.value(QStringLiteral("CFOP"))))
    {
        linhas = consultaItens(db, c);
        descontoPedidos(db, c, nf, out);
        taxas = taxasDesconto(db, c, nf);
        // Numbering goes on after the highest item already in the draft, so this must run before
        // the buffer is cleared. A draft holding items 1 to 3 starts the new ones at 4; an empty
        // one starts at 1.
        for (const ItemRascunhoNf &i : nf.itens)
            contador = std::max(contador, i.item + 1);
        nf.itens.clear(); // the item buffer is reopened empty
        pisCofinsTributado = aparado(tratamento("TRIB_PIS_COFINS")) == QLatin1String("S");
        ipiTributado = aparado(tratamento("TRIB_IPI")) == QLatin1String("S");
        incentivo = aparado(tratamento("INCENTIVO_FISCAL")) == QLatin1String("S");
        codTrat = tratamento("COD_TRAT_FISC").toInt();
        leiTransparencia = LeParametrosLeiTransparencia(db, nf.codEmp, nf.codDiv);
        // Components are already among the rows, so the lookups below cover them as well as the
        // ordered products. Repeated codes are left in.
        QList<int> produtos;
        for (const LinhaItem &l : linhas)
            produtos.append(l.codProd);
        linhasTributarias.emplace(db, p.codEmp, c.uf, produtos);
        if (comKits)
            kits = ProdutosComComposicao(db, p.codEmp, produtos);
        // The items' tax lines and the customer's decrees, read before the items.
        situacoes = LinhasSituacaoTributaria::le(db, p.codEmp, p.filialNF, c.cfopNF.toInt(), c.uf,
                                                 produtos);
        // Without the incentive the map stays empty, and each product then gets an empty decree in
        // situacaoTributaria.
        if (incentivo)
            decretos = RetornaDecretosIncentivoFiscal(db, p.codEmp, p.filialNF, codTrat, p.codCli,
                                                      produtos);
    }

    // Meant to run once per object: a second call would append the rows again and add to the same
    // commission and running sums.
    ItensPedidoNF monta()
    {
        const int linhasTotal = int(linhas.size());
        for (int n = 0; n < linhasTotal; ++n) {
            const LinhaItem &l = linhas[std::size_t(n)];
            // A skipped kit takes no item number and earns no commission. With a kit of components
            // A and B plus an ordinary product, A and B become items 1 and 2 and the product item
            // 3.
            if (comKits && kits.contains(l.codProd))
                continue; // the kit itself goes out as its components
            ItemRascunhoNf item;
            RegistroNf &f = item.campos;
            if (segrega)
                comissaoSegregada(l);
            // The order's own item number is kept only without kits and with form 8. The counter
            // below advances under the opposite condition, so it moves exactly when it was used.
            item.item = (!comKits && formPed8) ? l.item : contador;
            // The last-row flag matters only without kits, where no row is skipped and the last
            // one is sure to be reached.
            valores(l, n == linhasTotal - 1, f);
            pisCofins(l, f);
            ipi(l, f);
            situacaoTributaria(l, item);
            nf.itens.push_back(std::move(item));
            if (comKits || !formPed8)
                ++contador;
        }
        // Commissions are added unrounded and rounded here once, so the items' rounding
        // differences do not pile up.
        out.comissao = r2(out.comissao);
        out.baseComissao = r2(out.baseComissao);
        return out;
    }

    QVariant tratamento(const char *col) const { return trat.value(QLatin1String(col)); }

    // A segregated invoice's commission, from the order's own item of the product.
    void comissaoSegregada(const LinhaItem &l)
    {
        // Items hold the product as text, hence the code bound as a string. A component that was
        // not itself ordered finds no row and adds nothing.
        QSqlQuery o =
            db.exec(QStringLiteral("SELECT COD_LSTPRC, COALESCE(DESCONTO, 0), VR_UNIT, QTD"
                                   " FROM PV_PED_ITEM WHERE COD_EMP = ? AND COD_PED = ?"
                                   " AND COD_PROD = ? ORDER BY ITEM"),
                    {p.codEmp, p.codPed, QString::number(l.codProd)});
        if (o.next()) {
            ItemComissaoNF ic;
            ic.company = p.codEmp;
            ic.order = p.codPed;
            ic.branch = p.filialNF;
            ic.seller = p.codVend;
            ic.product = l.codProd;
            ic.customer = p.codCli;
            ic.priceList = aparado(o.value(0));
            ic.atendInterno = p.atendInterno;
            ic.unitDiscount = o.value(1).toDouble();
            ic.unitPrice = o.value(2).toDouble();
            ic.quantity = o.value(3).toDouble();
            ic.date = p.dataPedido;
            // Ends this read before the same connection is handed to the commission calculation.
            o.finish();
            // Quantity times the price after the unit discount: 3 at 10.00 less 1.00 gives 27.00.
            const double liquido = r2(ic.quantity * (ic.unitPrice - ic.unitDiscount.toDouble()));
            out.comissao += CalculaComissaoItemNF(db, ic);
            if (out.comissao > 0)
                out.baseComissao += liquido;
        }
    }

    // The row's quantity, price, discount, freight and total.
    void valores(const LinhaItem &l, bool ultima, RegistroNf &f)
    {
        // Sets the item's quantity, price, discount, freight and total. With kits, the kit's own
        // discount is worked into the unit price and only the rate's discount shows in
        // VR_DESCONTO; without kits, the settings decide between a lower price and a discount.
        f.set(QStringLiteral("PRODUTO"), QString::number(l.codProd));
        const double qtd = r3(l.qtd);
        f.set(QStringLiteral("QTD"), qtd);

        double vrUnit = l.vrUnit;
        double vrDesconto = 0;
        double vrTotal = 0;
        if (comKits) {
            double difKit = 0;
            // Only component rows carry a kit code. The kit's list value is fetched once per kit
            // and kept, and a kit sold at that value has no difference to share out.
            if (l.codComponente != 0) {
                if (!valorKit.contains(l.codComponente))
                    valorKit.insert(l.codComponente,
                                    RetornaValorVendaKit(db, p.codEmp, p.codPed, l.codComponente));
                const double lista = valorKit.value(l.codComponente);
                if (l.vrTotal != lista)
                    difKit = CalculaDescontoComponenteKit(l.vrUnit, l.qtd, l.vrTotal, lista);
            }
            double extra = 0;
            // One rate applies, the movement type's percentage before the invoice's fraction, and
            // on what is left after the kit's discount. Take 2 at 50.00, a kit discount of 10.00
            // and 5%: extra is 4.50, the total 85.50 and the component's price (85.50 + 4.50) / 2
            // = 45.00. So 2 x 45.00 - 4.50 gives the total back.
            if (taxas.taxaTipoMovto > 0)
                extra = r2((r2(l.qtd * l.vrUnit) - difKit) * taxas.taxaTipoMovto / 100.0);
            else if (taxas.taxaNF > 0)
                extra = r2((ArredondaValor(l.qtd * l.vrUnit, taxas.casas) - difKit) * taxas.taxaNF);
            vrDesconto = extra;
            difKit += extra;
            vrTotal = difKit != 0 ? r4(qtd * r4(l.vrUnit) - r4(difKit)) : r2(l.qtd * l.vrUnit);
            if (l.codComponente != 0 && l.qtd != 0)
                vrUnit = r4(r3((vrTotal + extra) / l.qtd));
        } else {
            // With setting 1 the item's discount lowers the unit price itself; a null discount
            // counts as 0.
            if (par.apliDescNf == 1)
                vrUnit = l.vrUnit - l.desconto.toDouble();
            if (out.descontoPedidos > 0) {
                // Each row takes the absorbed discount in proportion to its share of the order.
                // With an order of 300.00, a discount of 100.00 and three rows of 100.00, each
                // ratio is 0.3333 and each part 33.33; the last row adds the missing 0.01 and
                // takes 33.34.
                const double bruto = r2(vrUnit * qtd - vrDesconto);
                const double parte =
                    r2((c.vrPedido != 0 ? r4(bruto / c.vrPedido) : 0.0) * out.descontoPedidos);
                somaPartes += parte;
                // The last row takes what the rounded parts leave, so the parts add up.
                vrDesconto = ultima ? parte + (out.descontoPedidos - somaPartes) : parte;
            }
            if (formPed8 && !l.percPmc.isNull())
                f.set(QStringLiteral("PERC_PMC"), l.percPmc);
            // Only the first matching case applies. The movement type's percentage is rounded once
            // on the whole quantity: 7 at 10.00 with 3% adds 2.10.
            if (taxas.taxaTipoMovto > 0)
                vrDesconto += r2(vrUnit * taxas.taxaTipoMovto / 100.0 * qtd);
            else if (par.apliDescNf != 0)
                vrDesconto = 0;
            else if (taxas.taxaNF > 0 && !l.desconto.isNull())
                vrDesconto += r2(l.desconto.toDouble() * qtd);
            vrTotal = r2(vrUnit * qtd - vrDesconto);
            // A null reference was read as 0, so the field is left unset for items that have none.
            if (l.itemDocRelacional > 0)
                f.set(QStringLiteral("ITEM_DOC_RELACIONAL"), l.itemDocRelacional);
        }
        f.set(QStringLiteral("VR_DESCONTO"), r2(vrDesconto));
        // Freight per kilo replaces the order's freight when the customer has a rate and the
        // product's class allows it: 3 units of 2 kg at 0.50 give 3.00.
        if (c.freteKg > 0 && l.habFreteUf == QLatin1String("S"))
            f.set(QStringLiteral("VR_FRETE"), r2(qtd * c.freteKg * l.pesoLiq));
        else
            f.set(QStringLiteral("VR_FRETE"),
                  l.vlrFreteProd.isNull() ? 0.0 : l.vlrFreteProd.toDouble());
        f.set(QStringLiteral("VR_TOTAL"), vrTotal);
        f.set(QStringLiteral("VR_UNIT"), vrUnit);
    }

    void pisCofins(const LinhaItem &l, RegistroNf &f)
    {
        // PIS and COFINS. The CST is never left empty: where the treatment names none, the
        // product's fiscal line gives it (its tax line for the state and CFOP, else its own).
        double aliqPis = 0, aliqCofins = 0;
        // Both stay empty unless a tax line is found, and an empty CST is what the code below
        // takes as "keep the product's own".
        QString cstPis, cstCofins;
        const auto consultaLinha = [&] {
            // The lookup goes by the header's CFOP, since the item's auxiliary one is settled only
            // later, in situacaoTributaria. Its result is ignored on purpose of the CST: a line
            // with both rates at 0 returns false yet still fills the codes.
            linhasTributarias->pisCofins(l.codProd, header_cfop, aliqPis, aliqCofins, cstPis,
                                         cstCofins);
        };
        // Untaxed items carry zero rates but still need a CST. The tax line is consulted only when
        // the treatment leaves one of the two codes blank.
        if (!pisCofinsTributado) {
            const QString tratPis = aparado(tratamento("CST_PIS"));
            const QString tratCofins = aparado(tratamento("CST_COFINS"));
            if (tratPis.isEmpty() || tratCofins.isEmpty())
                consultaLinha();
            f.set(QStringLiteral("CST_PIS"),
                  tratPis.isEmpty() ? cstDaLinha(cstPis, l.cstPis) : tratPis);
            f.set(QStringLiteral("CST_COFINS"),
                  tratCofins.isEmpty() ? cstDaLinha(cstCofins, l.cstCofins) : tratCofins);
            f.set(QStringLiteral("ALIQ_PIS"), 0.0);
            f.set(QStringLiteral("ALIQ_COFINS"), 0.0);
        } else {
            // The product's own codes and rates go in first and stand wherever the tax line does
            // not replace them.
            f.set(QStringLiteral("CST_PIS"), cstDoProduto(l.cstPis));
            f.set(QStringLiteral("CST_COFINS"), cstDoProduto(l.cstCofins));
            f.set(QStringLiteral("ALIQ_PIS"), l.aliqPis);
            f.set(QStringLiteral("ALIQ_COFINS"), l.aliqCofins);
            // Read at the first taxed item and kept for the rest, so an invoice without PIS and
            // COFINS never asks for it.
            if (!pisCofinsFilial)
                pisCofinsFilial =
                    PisCofinsPorFilial(db, p.codEmp, p.filialNF) == QLatin1String("S");
            consultaLinha();
            // When the branch setting is S, a product whose own CST is 01 keeps its code and rate
            // against the tax line. PIS and COFINS are judged separately.
            const bool mantemPis =
                *pisCofinsFilial && cstDoProduto(l.cstPis) == QLatin1String("01");
            const bool mantemCofins =
                *pisCofinsFilial && cstDoProduto(l.cstCofins) == QLatin1String("01");
            // Code and rate are replaced together, even by a rate of 0. A product with 01 at 1.65
            // and a line with 06 at 0 goes out as 06 at 0, unless the product's own was kept.
            if (!mantemPis && !cstPis.isEmpty()) {
                f.set(QStringLiteral("CST_PIS"), cstPis);
                f.set(QStringLiteral("ALIQ_PIS"), aliqPis);
            }
            if (!mantemCofins && !cstCofins.isEmpty()) {
                f.set(QStringLiteral("CST_COFINS"), cstCofins);
                f.set(QStringLiteral("ALIQ_COFINS"), aliqCofins);
            }
        }
    }

    void ipi(const LinhaItem &l, RegistroNf &f)
    {
        // IPI
        if (!ipiTributado) {
            f.set(QStringLiteral("CST_IPI"), QStringLiteral("XX"));
            f.set(QStringLiteral("PERC_IPI"), 0.0);
        } else {
            // The product's IPI is the starting point; a state and CFOP row may override it below,
            // but only for products with TIPO_INF_FISC 1.
            f.set(QStringLiteral("CST_IPI"), l.cstIpi);
            f.set(QStringLiteral("PERC_IPI"), l.ipi);
            f.set(QStringLiteral("COD_ENQUAD_IPI"), l.codEnquadIpi);
            IpiProdutoUF ipi;
            if (l.tipoInfFisc == QLatin1String("1")) {
                ConsultaIPIProdutoUF(db, p.codEmp, l.codProd, c.uf, header_cfop, ipi);
                // A row with a blank CST counts as no row, and the product's values stay.
                if (!ipi.cstIpi.trimmed().isEmpty()) {
                    f.set(QStringLiteral("CST_IPI"), ipi.cstIpi);
                    if (!ipi.codEnquadIpi.trimmed().isEmpty())
                        f.set(QStringLiteral("COD_ENQUAD_IPI"), ipi.codEnquadIpi);
                    if (ipi.aliqIpi > 0) {
                        f.set(QStringLiteral("PERC_IPI"), ipi.aliqIpi);
                    } else if (ipi.vlrPautaIpi > 0) {
                        // A fixed amount per unit excludes a percentage, so the product's own rate
                        // is cleared before the amount and its taxable unit, bar code and factor
                        // are set.
                        f.set(QStringLiteral("PERC_IPI"), 0.0);
                        f.set(QStringLiteral("VLR_PAUTA_IPI"), ipi.vlrPautaIpi);
                        f.set(QStringLiteral("UNID_TRIB"), ipi.unidTrib);
                        f.set(QStringLiteral("PROCODBAR_TRIB"), ipi.procodbarTrib);
                        f.set(QStringLiteral("FATOR_QTD_TRIB"), ipi.fatorQtdTrib);
                    }
                }
            }
        }
    }

    // The tax situation with the customer's decree, the auxiliary CFOP, the transparency taxes
    // and the accounting account.
    void situacaoTributaria(const LinhaItem &l, ItemRascunhoNf &item)
    {
        RegistroNf &f = item.campos;
        // Tax situation, with the customer's incentive decree
        const QString decreto = decretos.value(l.codProd);
        const SP_ERP_GETSITUACAOTRIBPORPRODUTO_Result situacao = ExecutaSitTribPorProduto(
            db, situacoes, p.codEmp, c.cfopNF.toInt(), l.codProd, p.filialNF, codTrat, c.uf,
            aparado(tratamento("RED_BAS_CALC_FE")), c.eppMe, decreto, QStringLiteral("C"));
        // Copies the number into the field record, which otherwise would not carry it.
        item.campos.set(QStringLiteral("ITEM"), item.item);
        AplicaSitTribItemNF(situacao, item, decreto);
        // The fiscal text's auxiliary CFOP is written for one destination; an invoice of the
        // other one takes its twin, or is refused.
        const QString cfopAux = aparado(f.value(QStringLiteral("CFOP_NFS")));
        // Goes after the tax situation has been applied, because the auxiliary CFOP is read from
        // the item's fields. The name with item and product is there for the refusal's message.
        if (!cfopAux.isEmpty()) {
            const QString nome = QStringLiteral("%1 (produto %2)").arg(item.item).arg(l.codProd);
            f.set(QStringLiteral("CFOP_NFS"),
                  CFOPItemNoDestino(db, p.codEmp, header_cfop, cfopAux, nome));
        }

        // Comes after values, PIS and COFINS, IPI and tax situation, so the item is handed over
        // with all of them filled in.
        CalculaTributosLeiTransparencia(db, nf, f, c.uf, aparado(tratamento("LEI_TRANSPARENCIA")),
                                        leiTransparencia);

        // Read again because the step above may have swapped the CFOP for its twin. An item
        // without its own CFOP takes the header's, and the account comes from the lines already in
        // memory.
        const QString cfopItem = aparado(f.value(QStringLiteral("CFOP_NFS")));
        const QString conta = linhasTributarias->contaContabil(
            l.codProd, cfopItem.isEmpty() ? header_cfop : cfopItem);
        if (!conta.isEmpty())
            f.set(QStringLiteral("COD_CONTA_CONTABIL"), conta);
        // Only the order's own invoice ties its items to the order; for other kinds PEDIDO stays
        // unset.
        if (p.tipoInt == 0)
            f.set(QStringLiteral("PEDIDO"), p.codPed);
    }

    // Members are initialised in declaration order, not in the order of the constructor's list: p
    // and par must stay above the flags computed from them, and nf above header_cfop. The
    // references are not owned, so context and draft must outlive the object.
    db::Database &db;
    const ContextoItensNF &c;
    RascunhoNf &nf;
    const PedidoVendaNF &p;
    const ParametrosItensNF &par;
    const QSqlRecord &trat;
    const bool comKits;
    const bool segrega;
    const bool formPed8;
    const QString header_cfop;
    std::vector<LinhaItem> linhas;
    ItensPedidoNF out;
    Taxas taxas;
    int contador = 1;
    bool pisCofinsTributado = false;
    bool ipiTributado = false;
    bool incentivo = false;
    int codTrat = 0;
    // Empty until the first taxed item asks for it, which is different from a setting read as
    // false.
    std::optional<bool> pisCofinsFilial;
    QHash<int, double> valorKit;
    ParametrosLeiTransparencia leiTransparencia;
    std::optional<LinhasTributariasDosItens> linhasTributarias;
    QSet<int> kits; // the items' products that go out as their components
    LinhasSituacaoTributaria situacoes;
    QHash<int, QString> decretos;
    // The rounded parts of the absorbed discount handed out so far, including the current row's
    // when the last row works out the remainder.
    double somaPartes = 0;
};

} // namespace

// Replaces nf.itens and may extend the header's OBS and set its VR_DESCONTO. An order with no
// matching rows raises no error here and leaves the item list empty. A failed lookup throws,
// possibly with the draft half filled.
ItensPedidoNF MontaItensNFPedido(db::Database &db, const ContextoItensNF &c, RascunhoNf &nf)
{
    MontagemItensNF montagem(db, c, nf);
    return montagem.monta();
}

} // namespace tarvo::invoicing
