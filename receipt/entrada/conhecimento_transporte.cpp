/*
 * Validates, stores, reads back and deletes freight bills, each kept as a CE_MOVIM header with one
 * item, links to goods entries and, in some cases, a payable title. SalvaConhecimento does its
 * writing in one transaction: header, links and apportionment, item, title, then the fiscal book.
 * An alteration or a deletion first takes away the old title and apportionment, which are found
 * through the stored header and links. SalvaConhecimento calls neither ValidaConhecimento nor
 * RecusaAlteracaoConhecimento, so the caller runs them beforehand; ExcluiConhecimento makes the
 * paid instalment check itself.
 */
#include "receipt/entrada/conhecimento_transporte.h"

#include "receipt/entrada/chave_acesso_movimento.h"

#include "commercial/payment_terms.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/db/index_lead.h"
#include "framework/db/row_lock.h"
#include "framework/db/transaction.h"
#include "invoicing/item_tax_lookups.h"
#include "invoicing/tax_engine.h"
#include "nfe/nfe_access_key.h"
#include "payables/despesa_pedido.h"
#include "payables/parcela_paga_titulo.h"
#include "receipt/livro_entrada.h"
#include "receivables/titulo_pedido.h"
#include "stock/entrada_estoque.h"
#include "stock/product_helpers.h"

#include <QSqlQuery>
#include <QVariantMap>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace tarvo::receipt {

using namespace Qt::StringLiterals;

namespace {

// Part of the title's key: creation, deletion and the check for paid instalments must all use the
// same value, or a stored title would no longer be found.
const QString kTipoTitulo = u"NF"_s;

// A failure of one step of the save: the step's text before the database's message.
class FalhaEtapaCte : public Error {
public:
    using Error::Error;
};

// Runs one step and puts its text before the message of whatever it throws. A failure that already
// carries a step's text passes through unchanged, so nested steps do not stack prefixes; that is
// why its catch comes first.
template <typename F>
void etapaCte(const QString &prefixo, F &&f)
{
    try {
        f();
    } catch (const FalhaEtapaCte &) {
        throw;
    } catch (const std::exception &e) {
        throw FalhaEtapaCte(prefixo + QString::fromUtf8(e.what()));
    }
}

// Blank text becomes NULL in the column, other text goes trimmed.
QVariant textoOuNuloCte(const QString &t)
{
    return t.trimmed().isEmpty() ? QVariant() : QVariant(t.trimmed());
}

// Zero or a negative number means no code and is stored as NULL; LeConhecimento turns that NULL
// back into 0.
QVariant codigoOuNuloCte(int v)
{
    return v > 0 ? QVariant(v) : QVariant();
}

// The code before the first hyphen of a combo's text ("20-Com redução" → "20").
QString codigoAntesDoHifen(const QString &t)
{
    // A text with no hyphen comes back whole, so a bare "20" read from the database gives the same
    // code as the combo's text.
    return t.section(u'-', 0, 0).trimmed();
}

// For a CFOP that TCFO does not have, existe stays false and the three flags stay empty, which
// equals neither "S" nor "N" in the comparisons made on them.
struct FlagsCfop {
    bool existe = false;
    QString est, contas, foraEstado;
};

FlagsCfop leCfopCte(db::Database &db, int empresa, const QString &cfop)
{
    FlagsCfop f;
    QSqlQuery q = db.exec(u"SELECT EST, CONTAS, FORA_ESTADO FROM TCFO WHERE COD_EMP = ? AND"
                          " COD_FISCAL = ?"_s,
                          {empresa, cfop.trimmed()});
    if (q.next()) {
        f.existe = true;
        f.est = q.value(0).toString().trimmed();
        f.contas = q.value(1).toString().trimmed();
        f.foraEstado = q.value(2).toString().trimmed();
    }
    return f;
}

// The transporter's row of TFORNECEDOR by its code's index, the company an expression: never
// analysed, the register's indexes led by the company tie with its key and the cities' (a level
// shallower) would be read whole for one transporter.
QString transportadorPorChave(const db::Database &db, const QString &alias = {})
{
    // The condition carries two placeholders, company first and supplier code second, and callers
    // must bind them in that order. The alias is needed where the query joins another table that
    // has COD_EMP.
    const QString p = alias.isEmpty() ? QString() : alias + u"."_s;
    return db::columnLeadingNoIndex(db, p + u"COD_EMP"_s) + u" = ? AND "_s + p + u"COD_FORN = ?"_s;
}

// The statement must take the company and then the code. A state that is missing comes back as
// empty text.
QString ufCte(db::Database &db, const QString &sql, int empresa, int codigo)
{
    return db.scalar(sql, {empresa, codigo}).toString().trimmed();
}

// Builds the header as column and value pairs, which SalvaConhecimento completes with the user and
// date columns before writing. For a new bill LANC is still the unset number here and is replaced
// once the real one is drawn.
QVariantMap cabecalhoCte(const ConhecimentoTransporte &c, const PisCofins &pc)
{
    const bool cte = c.modelo.trimmed() == u"57"_s;
    // Several columns depend on others: TIPO_CTE is filled only for model 57, COD_BARRAS only when
    // COBRANCA is "S", and NF_COMPLEMENTAR follows from the referenced bill. A freight nature of
    // "9" gives FISCAL "N", any other gives "S".
    return {{u"COD_EMP"_s, c.empresa},
            {u"LANC"_s, c.lanc},
            {u"COD_DIV"_s, c.filial},
            {u"DATA"_s, c.data},
            {u"DT_EMISSAO"_s, c.emissao},
            {u"DT_SAIDA"_s, c.saida},
            {u"COD_FORN"_s, c.fornecedor},
            {u"DOC"_s, c.doc},
            {u"SERIE"_s, c.serie.trimmed()},
            {u"MODELO"_s, c.modelo.trimmed()},
            {u"ESPECIE"_s, c.especie.trimmed()},
            {u"EMITENTE"_s, c.emitente.trimmed()},
            {u"TIPO_CTE"_s, cte ? textoOuNuloCte(c.tipoCte) : QVariant()},
            {u"LANC_COMPLEMENTO"_s, codigoOuNuloCte(c.lancComplemento)},
            {u"NF_COMPLEMENTAR"_s, c.lancComplemento > 0 ? u"S"_s : u"N"_s},
            {u"CHAVE_FISCAL_ELETRONICA"_s, textoOuNuloCte(c.chave)},
            {u"CFOP"_s, c.cfop.trimmed()},
            {u"CPG"_s, codigoOuNuloCte(c.cpg)},
            {u"TIPO_FRETE"_s, c.tipoFrete.trimmed()},
            {u"IND_NAT_FRT"_s, c.natFrete.trimmed()},
            {u"TIPO"_s, u"1"_s},
            {u"FLAG"_s, u"F"_s},
            {u"COBRANCA"_s, c.cobranca.trimmed() == u"S"_s ? u"S"_s : u"N"_s},
            {u"COD_BARRAS"_s, c.cobranca.trimmed() == u"S"_s ? textoOuNuloCte(c.codBarras) : QVariant()},
            {u"FISCAL"_s, c.natFrete.trimmed() == u"9"_s ? u"N"_s : u"S"_s},
            {u"ESTOQUE_NF"_s, u"N"_s},
            {u"NF_USOCONSUMO"_s, u"N"_s},
            {u"VR_PRODUTOS"_s, c.vrProdutos},
            {u"VR_DESCONTO"_s, c.vrDesconto},
            {u"BC_ICMS"_s, c.bcIcms},
            {u"VR_ICMS"_s, c.vrIcms},
            {u"VLR_TOT_PRODUTOS"_s, c.vrProdutos},
            {u"VR_PIS"_s, pc.vrPis},
            {u"VR_COFINS"_s, pc.vrCofins},
            {u"OBS"_s, textoOuNuloCte(c.obs)},
            {u"COD_MUN_ORIG"_s, codigoOuNuloCte(c.munOrigem)},
            {u"COD_MUN_DEST"_s, codigoOuNuloCte(c.munDestino)}};
}

// The whole bill is a single item numbered 1, the number LeConhecimento joins on. With quantity 1,
// unit price and total are both the bill's value. PIS and COFINS share one tax situation, so
// cstPis fills both columns.
QVariantMap itemCte(const ConhecimentoTransporte &c, const PisCofins &pc, const QString &conta)
{
    return {{u"COD_EMP"_s, c.empresa},
            {u"LANC"_s, c.lanc},
            {u"ITEM"_s, 1},
            {u"PRODUTO"_s, QString::number(kProdutoFrete)},
            {u"QTD"_s, 1},
            {u"VRUNIT"_s, c.vrProdutos},
            {u"VR_TOTAL"_s, c.vrProdutos},
            {u"CFOP_NFE"_s, c.cfop.trimmed()},
            {u"COD_FIL_EST_FISICO"_s, c.filial},
            {u"VR_DESCONTO"_s, c.vrDesconto},
            {u"CST"_s, codigoAntesDoHifen(c.cst)},
            {u"ICMS"_s, c.icms},
            {u"RED_BASE_ICMS"_s, c.redBase},
            {u"VR_LV_ICMS"_s, c.vrIcms},
            {u"CST_PIS"_s, c.cstPis.trimmed()},
            {u"CST_COFINS"_s, c.cstPis.trimmed()},
            {u"ALIQ_PIS"_s, c.aliqPis},
            {u"ALIQ_COFINS"_s, c.aliqCofins},
            {u"VR_PIS"_s, pc.vrPis},
            {u"VR_COFINS"_s, pc.vrCofins},
            {u"BC_PIS"_s, pc.bcPis},
            {u"BC_COFINS"_s, pc.bcCofins},
            {u"COD_CONTA_CONTABIL"_s, textoOuNuloCte(conta)}};
}

// ExcluiTituloPagarConhecimento: the title and its instalments.
void excluiTitulo(db::Database &db, int empresa, int filial, int lanc, int fornecedor)
{
    const QVariant existe = db.scalar(u"SELECT 1 FROM CP_TITULOS WHERE COD_EMP = ? AND COD_DIV = ?"
                                      " AND TITULO = ? AND COD_FORN = ? AND TIPO_TITULO = ?"_s,
                                      {empresa, filial, lanc, fornecedor, kTipoTitulo});
    // The title is looked up with its branch, while the instalments below are deleted without one.
    // Returning here keeps instalments untouched when this branch has no such title.
    if (existe.isNull())
        return;
    db.exec(u"DELETE FROM CP_PARCELAS WHERE COD_EMPR = ? AND COD_TITULO = ? AND COD_FORN = ? AND"
            " TIPO = ?"_s,
            {empresa, lanc, fornecedor, kTipoTitulo});
    db.exec(u"DELETE FROM CP_TITULOS WHERE COD_EMP = ? AND COD_DIV = ? AND TITULO = ? AND"
            " COD_FORN = ? AND TIPO_TITULO = ?"_s,
            {empresa, filial, lanc, fornecedor, kTipoTitulo});
}

// GeraTituloPagarConhecimento.
void geraTitulo(db::Database &db, const ConhecimentoTransporte &c, const QString &apelido)
{
    // An account that is absent reads as 0 and is then passed on as no account.
    const int conta = db.scalar(u"SELECT CONTA_RESULTADO_RED FROM TFORNECEDOR WHERE "_s +
                                    transportadorPorChave(db),
                                {c.empresa, c.fornecedor})
                          .toInt();
    const QString linha = c.codBarras.trimmed();
    // Decides both whether the title gets the digitable line and whether each instalment is marked
    // as a boleto.
    const bool boleto = c.cobranca.trimmed() == u"S"_s;
    // Blank texts go as NULL.
    const auto textoOuNulo = [](const QString &t) {
        return t.trimmed().isEmpty() ? QString() : t.trimmed();
    };
    // The title is numbered by the entry's LANC, not by the document number, which goes in PDOC.
    // Deletion and the paid instalment check look it up by that same LANC.
    payables::PRC_ERP_INSERE_CP_TITULOS(
        db, {.PCOD_EMP = c.empresa,
             .PCOD_FORN = c.fornecedor,
             .PTITULO = c.lanc,
             .PTIPO_TITULO = kTipoTitulo,
             .PCOD_DIV = c.filial,
             .PDT_EMISSAO = c.emissao,
             .PVR_TOTAL = ArredondaValor(c.vrProdutos, 2),
             .PCENTRO_CUSTOS = 0,
             .POBS = textoOuNulo(c.obs),
             .PFPG = c.cpg,
             .PSITUACAO = u"A"_s,
             .PFLAG = u"F"_s,
             .PDT_INC = db.serverDateTime(),
             .PUSUARIO_INC = apelido,
             .PDOC = c.doc,
             .PESPECIE = textoOuNulo(c.especie),
             .PSERIE = textoOuNulo(c.serie),
             .PCONTA_RESULTADO_RED = conta >= 1 ? std::optional<int>(conta) : std::nullopt,
             .PTIPO_INCLUSAO = u"0"_s,
             .PCOD_BARRAS = boleto && !linha.isEmpty() ? linha : QString()});
    const commercial::PlanoCondicao plano = commercial::LePlanoCondicao(db, c.empresa, c.cpg);
    // The instalments add up to the title: the last takes what the others left.
    const std::vector<double> partes =
        commercial::RateiaPorPercentuais(ArredondaValor(c.vrProdutos, 2), plano.percentuais());
    for (size_t i = 0; i < plano.parcelas.size(); ++i) {
        // Amounts and instalments are paired by index, so percentuais() has to give one percentage
        // for each entry of parcelas, in the same order.
        const commercial::ParcelaCondicao &p = plano.parcelas[i];
        // Due dates count from the issue date of the bill, not from its entry date.
        const QDate vencimento =
            receivables::RetornaVencimento(db, c.emissao, plano.tipoVencimento, p.parcela,
                                           p.intervalo, p.diaSemanaVenc, p.diaFixoVenc);
        payables::PRC_ERP_INSERE_CP_PARCELAS(db, {.PCOD_EMP = c.empresa,
                                                  .PCOD_FORN = c.fornecedor,
                                                  .PTITULO = c.lanc,
                                                  .PTIPO_TITULO = kTipoTitulo,
                                                  .PPARCELA = p.parcela,
                                                  .PVR_PARCELA = partes[i],
                                                  .PDT_VENCTO = vencimento,
                                                  .PBOLETO = boleto ? u"S"_s : u"N"_s,
                                                  .PDT_VENCTO_ORIG = vencimento});
    }
}

// Reads the stored links, so it has to run before they are deleted or replaced.
std::vector<int> entradasDoConhecimento(db::Database &db, int empresa, int lancCte)
{
    std::vector<int> l;
    QSqlQuery q = db.exec(u"SELECT LANC_VINC FROM CE_MOVIM_VINC_CTE WHERE COD_EMP = ? AND"
                          " LANC_CTE = ? ORDER BY LANC_VINC"_s,
                          {empresa, lancCte});
    while (q.next())
        l.push_back(q.value(0).toInt());
    return l;
}

// The freight of the freight bills linked to the entries (each bill once).
double freteDosConhecimentos(db::Database &db, int empresa, const std::vector<int> &entradas)
{
    // A set, because one bill may cover several of the entries. With bill 10 of 300.00 linked to
    // entries 5 and 6, and bill 11 of 200.00 linked to entry 6, the total is 500.00 and not
    // 800.00.
    std::set<int> conhecimentos;
    for (int e : entradas) {
        QSqlQuery q = db.exec(u"SELECT LANC_CTE FROM CE_MOVIM_VINC_CTE WHERE COD_EMP = ? AND"
                              " LANC_VINC = ?"_s,
                              {empresa, e});
        while (q.next())
            conhecimentos.insert(q.value(0).toInt());
    }
    double f = 0;
    for (int cte : conhecimentos)
        f += db.scalar(u"SELECT VR_PRODUTOS FROM CE_MOVIM WHERE COD_EMP = ? AND LANC = ?"_s,
                       {empresa, cte})
                 .toDouble();
    return ArredondaValor(f, 2);
}

// One goods item taking part in the apportionment: contabil is its weight, and qtd turns its share
// into a unit cost.
struct ItemRateio {
    int lanc = 0, item = 0;
    QString produto;
    double contabil = 0, qtd = 0;
};

// Spreads `frete` over the items of the entries; S = 0 is refused.
void rateiaSobre(db::Database &db, int empresa, const std::vector<int> &entradas, double frete)
{
    // All items of all entries are gathered first, since no share can be worked out before the
    // total of their book values is known.
    std::vector<ItemRateio> itens;
    for (int e : entradas) {
        QSqlQuery q = db.exec(u"SELECT ITEM, PRODUTO, VR_LV_CONTABIL, QTD FROM CE_MOVIM_ITEM"
                              " WHERE COD_EMP = ? AND LANC = ? ORDER BY ITEM"_s,
                              {empresa, e});
        while (q.next())
            itens.push_back({e, q.value(0).toInt(), q.value(1).toString().trimmed(),
                             q.value(2).toDouble(), q.value(3).toDouble()});
    }
    double base = 0;
    for (const ItemRateio &i : itens)
        base += i.contabil;
    base = ArredondaValor(base, 2);
    // Rounding first makes the comparison with zero dependable, and the refusal keeps the division
    // below from having a zero divisor.
    if (base == 0)
        throw Error(u"A soma dos valores contábeis dos itens dos documentos vinculados é zero;"
                    " não há como ratear o frete."_s);
    const QVariant consParam = db.scalar(u"SELECT CONS_VRCOMPRA_IGUAL FROM CE_PARAMETRO"_s);
    // Only "N" turns this off; a NULL or empty parameter counts as yes.
    const bool consIgual = consParam.toString().trimmed() != u"N"_s;
    // The ratio at a fixed precision, so both engines give the same shares.
    const double razao = ArredondaValor(frete / base, 10);
    std::map<int, double> porEntrada;
    for (const ItemRateio &i : itens) {
        // With freight 100.00 over a base of 3000.00 the ratio is 0.0333333333. An item of 1200.00
        // gets 40.0000 and one of 1800.00 gets 60.0000.
        const double parte = ArredondaValor(razao * i.contabil, 4);
        QString flag = u"A"_s;
        // Without a quantity there is no unit cost to compare, so the item keeps "A" and the
        // division by zero is avoided.
        if (i.qtd != 0) {
            // Unit cost with freight: 1200.00 for 100 units is 12.0000, plus 0.4000 of freight
            // gives 12.4000. Cost and purchase price are both rounded to four decimals so that
            // they can be compared for equality.
            const double custo =
                ArredondaValor(i.contabil / i.qtd + ArredondaValor(razao * i.contabil / i.qtd, 4),
                               4);
            const double compra = ArredondaValor(
                db.scalar(u"SELECT VR_COMPRA FROM CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD = ?"_s,
                          {empresa, i.produto.toInt()})
                    .toDouble(),
                4);
            // The flag is emptied only when the cost equals the registered purchase price and the
            // parameter allows it; in every other case the item is written with "A".
            if (custo == compra && consIgual)
                flag = QString();
        }
        db.exec(u"UPDATE CE_MOVIM_ITEM SET VR_FRETE_CTE = ?, FLAG = ? WHERE COD_EMP = ? AND"
                " LANC = ? AND ITEM = ? AND PRODUTO = ?"_s,
                {parte, flag.isEmpty() ? QVariant(QString()) : QVariant(flag), empresa, i.lanc,
                 i.item, i.produto});
        // Adds the rounded shares, so the header's freight agrees with the sum of what its items
        // received.
        porEntrada[i.lanc] += parte;
    }
    // Goes through the entries and not the map, so an entry without items gets its header written
    // too, with 0.
    for (int e : entradas)
        db.exec(u"UPDATE CE_MOVIM SET VR_FRETE_CTE = ? WHERE COD_EMP = ? AND LANC = ?"_s,
                {ArredondaValor(porEntrada[e], 4), empresa, e});
}

// Replaces the stored links as a whole, so a link taken out on screen disappears without having to
// be traced.
void gravaVinculos(db::Database &db, const ConhecimentoTransporte &c)
{
    db.exec(u"DELETE FROM CE_MOVIM_VINC_CTE WHERE COD_EMP = ? AND LANC_CTE = ?"_s,
            {c.empresa, c.lanc});
    std::set<int> vistos;
    for (const VinculoConhecimento &v : c.vinculos) {
        // An entry listed twice is stored once, with the branch and document of its first
        // appearance.
        if (!vistos.insert(v.lancVinc).second)
            continue;
        db.exec(u"INSERT INTO CE_MOVIM_VINC_CTE (COD_EMP, COD_DIV, LANC_CTE, LANC_VINC, DOC_VINC)"
                " VALUES (?, ?, ?, ?, ?)"_s,
                {c.empresa, v.filial, c.lanc, v.lancVinc, v.docVinc});
    }
}

// The old title and apportionment of a stored freight bill, before it is rewritten or deleted.
void removeAnteriores(db::Database &db, int empresa, int lanc)
{
    QSqlQuery h = db::lockRows(db, u"SELECT COD_DIV, COD_FORN FROM CE_MOVIM WHERE COD_EMP = ? AND"
                                   " LANC = ?"_s,
                               {empresa, lanc});
    if (!h.next())
        throw Error(u"Conhecimento de transporte %1 não encontrado."_s.arg(lanc));
    // The stored branch and supplier are used, not the edited ones: if the supplier was changed,
    // the old title is still filed under the old code.
    const int filial = h.value(0).toInt();
    const int fornecedor = h.value(1).toInt();
    h.finish();
    // Both removals depend on stored rows, the title on the header and the apportionment on the
    // links. They must therefore come before either is rewritten or deleted.
    excluiTitulo(db, empresa, filial, lanc, fornecedor);
    LimpaFreteRateado(db, empresa, lanc);
}

int municipioTransportador(db::Database &db, int empresa, int fornecedor);

// The town (IBGE code) of an entry's partner: a customer for a return (FLAG 'C'), else a
// supplier; 0 when it has none. Either by its code's index (db::customerByKey).
int municipioParceiroEntrada(db::Database &db, int empresa, int lanc)
{
    QSqlQuery m = db.exec(u"SELECT FLAG, COD_FORN FROM CE_MOVIM WHERE COD_EMP = ? AND LANC = ?"_s,
                          {empresa, lanc});
    if (!m.next())
        return 0;
    // COD_FORN holds the partner's code in both cases; FLAG alone tells which register it belongs
    // to.
    const bool cliente = m.value(0).toString().trimmed() == u"C"_s;
    const int parceiro = m.value(1).toInt();
    m.finish();
    if (!cliente)
        return municipioTransportador(db, empresa, parceiro);
    return db
        .scalar(u"SELECT T.COD_IBGE FROM TCLIENTES C JOIN TCIDADES T ON T.COD_EMP = C.COD_EMP"
                " AND T.COD_CID = C.CIDADE WHERE "_s +
                    db::customerByKey(db, u"C"_s),
                {empresa, parceiro})
        .toInt();
}

// The town (IBGE code) of a supplier; 0 when it has none.
int municipioTransportador(db::Database &db, int empresa, int fornecedor)
{
    // The inner join yields no row when the supplier's city is not in TCIDADES, and the missing
    // value becomes 0.
    return db
        .scalar(u"SELECT T.COD_IBGE FROM TFORNECEDOR F JOIN TCIDADES T ON T.COD_EMP = F.COD_EMP"
                " AND T.COD_CID = F.CIDADE WHERE "_s +
                    transportadorPorChave(db, u"F"_s),
                {empresa, fornecedor})
        .toInt();
}

} // namespace

// Gives origin and destination as IBGE town codes. Towns already stated win; what is lacking comes
// from the branch on one side and the partner on the other. A town that cannot be found stays 0.
std::pair<int, int> MunicipiosConhecimento(db::Database &db, const ConhecimentoTransporte &c)
{
    if (c.munOrigem > 0 && c.munDestino > 0)
        return {c.munOrigem, c.munDestino};
    const int filial = db.scalar(u"SELECT COD_CID_IBGE FROM TDIVISAO WHERE COD_EMP = ? AND"
                                 " COD_DIV = ?"_s,
                                 {c.empresa, c.filial})
                           .toInt();
    int primeira = 0;
    // The lowest entry number is chosen, so the order of the links does not matter: for 52, 17 and
    // 30 the partner of entry 17 is used. Links without a number are ignored.
    for (const VinculoConhecimento &v : c.vinculos)
        if (v.lancVinc > 0 && (primeira == 0 || v.lancVinc < primeira))
            primeira = v.lancVinc;
    // With no linked entry, or a partner without a town, the transporter's own town stands in.
    int parceiro = primeira > 0 ? municipioParceiroEntrada(db, c.empresa, primeira) : 0;
    if (parceiro <= 0)
        parceiro = municipioTransportador(db, c.empresa, c.fornecedor);
    const QString natureza = c.natFrete.trimmed();
    const bool venda = natureza == u"0"_s || natureza == u"1"_s;
    // Natures "0" and "1" run from the branch to the partner, the others from the partner to the
    // branch. With the branch in town A and the partner in town B, "0" gives A to B and "2" gives
    // B to A.
    std::pair<int, int> r = venda ? std::pair{filial, parceiro} : std::pair{parceiro, filial};
    // A single stated town replaces only its own side; the other keeps the derived one.
    if (c.munOrigem > 0)
        r.first = c.munOrigem;
    if (c.munDestino > 0)
        r.second = c.munDestino;
    return r;
}

// Fills in the towns of stored freight bills that lack either one. It opens no transaction of its
// own, so a caller that wants all or nothing must provide it.
void CompletaMunicipiosConhecimentos(db::Database &db)
{
    QStringList modelos;
    QVariantList valores;
    for (const QString &m : ModelosConhecimento()) {
        // One placeholder for each model, so the statement follows the list in ModelosConhecimento
        // as it grows or shrinks.
        modelos << u"?"_s;
        valores << m;
    }
    QSqlQuery q = db.exec(u"SELECT COD_EMP, LANC FROM CE_MOVIM WHERE MODELO IN ("_s +
                              modelos.join(u", "_s) +
                              u") AND (COD_MUN_ORIG IS NULL OR COD_MUN_DEST IS NULL)"
                              " ORDER BY COD_EMP, LANC"_s,
                          valores);
    // The keys are collected and the query closed first, because the loop below reads and updates
    // the same table.
    std::vector<std::pair<int, int>> conhecimentos;
    while (q.next())
        conhecimentos.emplace_back(q.value(0).toInt(), q.value(1).toInt());
    q.finish();
    for (const auto &[empresa, lanc] : conhecimentos) {
        const std::optional<ConhecimentoTransporte> c = LeConhecimento(db, empresa, lanc);
        if (!c)
            continue;
        const auto [origem, destino] = MunicipiosConhecimento(db, *c);
        // A town already stored is written back unchanged. One still not found goes in as NULL, so
        // the bill is picked up again by the next run.
        db.exec(u"UPDATE CE_MOVIM SET COD_MUN_ORIG = ?, COD_MUN_DEST = ? WHERE COD_EMP = ? AND"
                " LANC = ?"_s,
                {codigoOuNuloCte(origem), codigoOuNuloCte(destino), empresa, lanc});
    }
}

// The single list behind both EhModeloConhecimento and the search for bills without towns; a model
// added here is taken up by both.
const std::vector<QString> &ModelosConhecimento()
{
    static const std::vector<QString> modelos = {u"07"_s, u"08"_s, u"8B"_s, u"09"_s, u"10"_s,
                                                 u"11"_s, u"26"_s, u"27"_s, u"57"_s};
    return modelos;
}

// Surrounding blanks are ignored but case is not: "57 " matches, "8b" does not.
bool EhModeloConhecimento(const QString &modelo)
{
    const auto &m = ModelosConhecimento();
    return std::find(m.begin(), m.end(), modelo.trimmed()) != m.end();
}

// Only the value and the two rates are set on the fiscal line; its other fields keep their
// defaults and the calculation is left to the invoicing code.
PisCofins CalculaPisCofins(double vrProdutos, double aliqPis, double aliqCofins)
{
    invoicing::LinhaFiscal l;
    l.valor = vrProdutos;
    l.aliqPis = aliqPis;
    l.aliqCofins = aliqCofins;
    invoicing::TributosLinha t;
    invoicing::CalculaPisCofinsLinha(l, t);
    // A base is stated only where the contribution came to something.
    PisCofins r;
    r.vrPis = t.vrPis;
    // With a rate of 0 the contribution is 0 and the base is reported as 0 too, even though the
    // bill has a value.
    r.bcPis = t.vrPis > 0 ? t.bcPis : 0;
    r.vrCofins = t.vrCofins;
    r.bcCofins = t.vrCofins > 0 ? t.bcCofins : 0;
    return r;
}

// FORA_ESTADO "N" demands the same state for branch and supplier, and "S" demands different ones.
// With the branch in SP and the supplier in MG, an "N" CFOP is refused and an "S" one passes. Any
// other content of the flag puts no condition on the states.
std::optional<RecusaConhecimento> ValidaCFOPUFFornecedor(db::Database &db,
                                                         const ConhecimentoTransporte &c)
{
    const FlagsCfop f = leCfopCte(db, c.empresa, c.cfop);
    const QString ufFilial =
        ufCte(db, u"SELECT UF FROM TDIVISAO WHERE COD_EMP = ? AND COD_DIV = ?"_s, c.empresa, c.filial);
    const QString ufForn =
        ufCte(db, u"SELECT UF FROM TFORNECEDOR WHERE "_s + transportadorPorChave(db), c.empresa,
              c.fornecedor);
    if ((f.foraEstado == u"N"_s && ufFilial != ufForn) ||
        (f.foraEstado == u"S"_s && ufFilial == ufForn))
        return RecusaConhecimento{u"CFOP"_s,
                                  u"CFOP do lançamento não é válido para a UF do Fornecedor!"_s, true};
    return std::nullopt;
}

std::optional<RecusaConhecimento> ValidaCfopEntradaConhecimento(db::Database &db, int empresa,
                                                                const QString &cfop)
{
    // EST "S" marks an outgoing CFOP, the one case refused here.
    if (leCfopCte(db, empresa, cfop).est == u"S"_s)
        return RecusaConhecimento{
            u"CFOP"_s, u"CFOP não é válido para esta operação! Escolha um CFOP de entrada!"_s, true};
    return std::nullopt;
}

// The same rule serves both contributions; cofins only selects the field and the text of the
// refusal. Situation "00" is accepted with any rate, without consulting the register.
std::optional<RecusaConhecimento> ValidaAliquotaPisCofins(db::Database &db, const QString &cstPis,
                                                          double aliquota, bool cofins)
{
    const QString cst = cstPis.trimmed();
    if (cst == u"00"_s || stock::ValidaImpostoCSTPara(db, u"PIS/COFINS"_s, cst, aliquota))
        return std::nullopt;
    if (cofins)
        return RecusaConhecimento{u"ALIQ_COFINS"_s,
                                  u"Situação Tributária do COFINS não condiz com a alíquota,"
                                  " reveja o lançamento do item antes de continuar!"_s};
    return RecusaConhecimento{u"ALIQ_PIS"_s, u"Situação Tributária do PIS não condiz com a"
                                             " alíquota, reveja o lançamento do item antes de"
                                             " continuar!"_s};
}

// Applies to model 57 only; for other models even a filled key passes. Length and digits are
// checked first, so that the check digit is computed over exactly 43 digits.
std::optional<QString> ValidaChaveConhecimento(const QString &modelo, const QString &chave)
{
    if (modelo.trimmed() != u"57"_s)
        return std::nullopt;
    const QString k = chave.trimmed();
    if (k.isEmpty())
        return u"Informe a chave fiscal eletrônica!"_s;
    if (k.size() != 44)
        return u"Chave fiscal eletrônica deve possuir 44 dígitos!"_s;
    if (!std::all_of(k.begin(), k.end(), [](QChar ch) { return ch.isDigit(); }))
        return u"Chave fiscal eletrônica deve conter apenas números!"_s;
    // The last digit must equal the modulo 11 digit of the 43 before it, which catches most typing
    // errors.
    if (QString::number(nfe::DigitoModulo11(k.left(43))) != k.right(1))
        return u"Chave fiscal eletrônica inválida! O dígito verificador da chave não confere!"_s;
    return std::nullopt;
}

// Returns the first refusal found, together with the column it concerns, so the order of the tests
// decides which problem the user hears of first. It only reads, and can be repeated after each
// correction.
std::optional<RecusaConhecimento> ValidaConhecimento(db::Database &db,
                                                     const ConhecimentoTransporte &c,
                                                     const QString &nomeUsuario)
{
    using R = RecusaConhecimento;
    if (c.cfop.trimmed().isEmpty())
        return R{u"CFOP"_s, u"Informe o CFOP!"_s};
    // Refused when the CFOP is left too; a freight bill under an outgoing CFOP would enter the
    // books as an exit.
    if (auto r = ValidaCfopEntradaConhecimento(db, c.empresa, c.cfop))
        return r;
    if (c.fornecedor <= 0)
        return R{u"COD_FORN"_s, u"Informe o fornecedor!"_s};
    if (auto r = ValidaCFOPUFFornecedor(db, c))
        return r;
    if (c.doc <= 0)
        return R{u"DOC"_s, u"Informe o número do documento!"_s};
    if (c.serie.trimmed().isEmpty())
        return R{u"SERIE"_s, u"Informe a série!"_s};
    if (c.especie.trimmed().isEmpty())
        return R{u"ESPECIE"_s, u"Informe a espécie!"_s};
    if (c.cpg <= 0)
        return R{u"CPG"_s, u"Informe a condição de pagamento!"_s};
    if (c.tipoFrete.trimmed().isEmpty())
        return R{u"TIPO_FRETE"_s, u"Informe o tipo de frete!"_s};
    if (c.natFrete.trimmed().isEmpty())
        return R{u"IND_NAT_FRT"_s, u"Informe a natureza do frete!"_s};
    const QString tipo = c.tipoCte.trimmed();
    // For model 57, types "1" and "2" must name the bill they refer to; other types and other
    // models go without.
    if (c.modelo.trimmed() == u"57"_s && (tipo == u"1"_s || tipo == u"2"_s) &&
        c.lancComplemento <= 0)
        return R{u"LANC_COMPLEMENTO"_s,
                 u"Tipo de CTe utilizado necessita de um CTe de referência!"_s};
    if (auto m = ValidaChaveConhecimento(c.modelo, c.chave))
        return R{u"CHAVE_FISCAL_ELETRONICA"_s, *m};
    if (!c.emissao.isValid())
        return R{u"DT_EMISSAO"_s, u"Informe a data de emissão!"_s};
    if (!c.data.isValid())
        return R{u"DATA"_s, u"Informe a data de aquisição/prestação do serviço!"_s};
    // Both dates are known to be valid by now. Equal dates pass; only an issue date later than the
    // acquisition is refused.
    if (c.emissao > c.data)
        return R{u"DATA"_s, u"A data de aquisição/prestação do serviço não pode ser menor que a"
                            " data da emissão do documento!"_s};
    if (c.cstPis.trimmed().isEmpty())
        return R{u"CST_PIS"_s, u"Informe a Situação Tributária do PIS/COFINS!"_s};
    if (auto r = ValidaAliquotaPisCofins(db, c.cstPis, c.aliqPis, false))
        return r;
    if (auto r = ValidaAliquotaPisCofins(db, c.cstPis, c.aliqCofins, true))
        return r;
    // Compared after rounding to cents, so 0.004 counts as no value.
    if (ArredondaValor(c.vrProdutos, 2) == 0)
        return R{u"VR_PRODUTOS"_s, u"Informe o valor total do lançamento!"_s};
    if (c.cst.trimmed().isEmpty())
        return R{u"CST"_s, u"Informe a Situação Tributária do ICMS!"_s};
    // Rate and amount of ICMS go together: 12% with an amount of 0 is refused here, and an amount
    // of 50.00 with a rate of 0 is refused by the next test.
    if (c.icms > 0 && c.vrIcms == 0)
        return R{u"VR_LV_ICMS"_s,
                 u"Informe o valor do ICMS correspondente a alíquota informada!"_s};
    if (c.icms == 0 && c.vrIcms > 0)
        return R{u"ICMS"_s, u"Informe o a alíquota do ICMS correspondente ao valor informado!"_s};
    const QString cst = codigoAntesDoHifen(c.cst);
    // Codes 20 and 70 require a base reduction and all others forbid one, so "20-Com redução" with
    // redBase 0 is refused just as "00" with redBase 10 is.
    const bool comReducao = cst == u"20"_s || cst == u"70"_s;
    if (!comReducao && c.redBase != 0)
        return R{u"RED_BASE_ICMS"_s, u"Não é permitido ter redução da base de cálculo quando"
                                     " utilizada uma CST diferente de 20 ou 70!"_s};
    if (comReducao && c.redBase == 0)
        return R{u"RED_BASE_ICMS"_s, u"Quando utilizada a CST 20 ou 70 é necessário informar"
                                     " redução da base de cálculo!"_s};
    // The line goes into the payable: it gets the movement window's length and digit checks.
    if (c.cobranca.trimmed() == u"S"_s && !c.codBarras.trimmed().isEmpty())
        if (auto m = ConfereLinhaDigitavelBoleto(c.codBarras, nomeUsuario))
            return R{u"COD_BARRAS"_s, *m};
    return std::nullopt;
}

// Gives the question to put to the user, or nothing when there is nothing to ask: either the CFOP
// does not post to accounts, or freight type "0" will raise the title. The condition mirrors the
// one in SalvaConhecimento that creates the title, so the two must change together.
std::optional<QString> PerguntaFreteSemTitulo(db::Database &db, const ConhecimentoTransporte &c,
                                              const QString &nomeUsuario)
{
    if (leCfopCte(db, c.empresa, c.cfop).contas != u"S"_s || c.tipoFrete.trimmed() == u"0"_s)
        return std::nullopt;
    static const std::map<QString, QString> textos = {
        {u"1"_s, u"Por conta do destinatário/remetente"_s},
        {u"2"_s, u"Por conta de terceiros"_s},
        {u"9"_s, u"Sem cobrança de frete"_s}};
    const auto it = textos.find(c.tipoFrete.trimmed());
    // A type outside the table is shown by its own code.
    const QString escolhido = it == textos.end() ? c.tipoFrete.trimmed() : it->second;
    return nomeUsuario + u", apenas o tipo de frete \"Por conta do emitente\" gera título no"
                         " financeiro, o tipo de frete escolhido (\""_s +
           escolhido + u"\") NÃO criará título no contas a pagar, deseja continuar?"_s;
}

ResultadoConhecimento SalvaConhecimento(db::Database &db, const ConhecimentoTransporte &entrada,
                                        const QString &apelido)
{
    ResultadoConhecimento r;
    // A working copy, because the number and the towns are filled in along the way. The caller's
    // object stays as it was and learns the new number from the result.
    ConhecimentoTransporte c = entrada;
    // Fixed before a number is drawn. Testing c.lanc later would take a new bill for an existing
    // one and update an item that was never inserted.
    const bool insercao = c.lanc <= 0;
    // Read before the transaction: its failure shows a message.
    const QString conta =
        invoicing::RetornaContaContabilProduto(db, c.empresa, 0, c.cfop.trimmed(), QString());
    try {
        db::Transaction tx(db);
        const PisCofins pc = CalculaPisCofins(c.vrProdutos, c.aliqPis, c.aliqCofins);
        const QDateTime agora = db.serverDateTime();
        // Must come before the header is built, since cabecalhoCte copies the towns into it.
        std::tie(c.munOrigem, c.munDestino) = MunicipiosConhecimento(db, c);
        etapaCte(u"Não foi possível salvar o lançamento! Msg.Original: "_s, [&] {
            QVariantMap h = cabecalhoCte(c, pc);
            if (insercao) {
                c.lanc = stock::ProximoLancamentoEntrada(db, c.empresa);
                // The map was built before the number existed, so LANC has to be replaced in it as
                // well as in the working copy.
                h[u"LANC"_s] = c.lanc;
                h[u"USUARIO_INC"_s] = apelido;
                h[u"DATA_INC"_s] = agora;
                stock::SP_ERP_INSERT_CE_MOVIM(db, stock::ArgumentosCabecalhoEntrada(h));
            } else {
                // Has to run while the header still holds the old supplier and branch and the old
                // links are still stored.
                removeAnteriores(db, c.empresa, c.lanc);
                // Who included the bill and when is not part of the edited data, so it is taken
                // from the stored row and carried along in the update.
                QSqlQuery q = db.exec(u"SELECT USUARIO_INC, DATA_INC FROM CE_MOVIM WHERE"
                                      " COD_EMP = ? AND LANC = ?"_s,
                                      {c.empresa, c.lanc});
                if (q.next()) {
                    h[u"USUARIO_INC"_s] = q.value(0);
                    h[u"DATA_INC"_s] = q.value(1);
                }
                q.finish();
                h[u"USUARIO_ALT"_s] = apelido;
                h[u"DATA_ALT"_s] = agora;
                stock::SP_ERP_UPDATE_CE_MOVIM(db, stock::ArgumentosAlteracaoCabecalhoEntrada(h));
            }
        });
        etapaCte(u"Erro ao ratear valor do Conhecimento de Transporte entre os itens dos documentos"
              " vinculados! Msg.Original: "_s,
              [&] {
                  // The header is already written at this point, and it has to be: the
                  // apportionment reads the freight value from CE_MOVIM and finds the bills
                  // through the links saved here.
                  gravaVinculos(db, c);
                  std::vector<int> l;
                  for (const VinculoConhecimento &v : c.vinculos)
                      l.push_back(v.lancVinc);
                  // Without linked entries there is nothing to spread over, and calling on would
                  // end in the refusal for a zero base.
                  if (!l.empty())
                      RateiaFreteConhecimento(db, c.empresa, c.lanc, l);
              });
        etapaCte(u"Não foi possível salvar o lançamento! Msg.Original: "_s, [&] {
            const QVariantMap i = itemCte(c, pc, conta);
            if (insercao)
                stock::SP_ERP_INSERT_CE_MOVIM_ITEM(db, stock::ArgumentosItemEntrada(i));
            else
                stock::SP_ERP_UPDATE_CE_MOVIM_ITEM(db, stock::ArgumentosAlteracaoItemEntrada(i));
        });
        // A title needs both a CFOP that posts to accounts and freight type "0". On an alteration
        // the old title is already gone, so a bill that no longer meets this simply ends up
        // without one.
        if (leCfopCte(db, c.empresa, c.cfop).contas == u"S"_s && c.tipoFrete.trimmed() == u"0"_s)
            // A title that fails undoes the freight bill: a bill without its payable is lost.
            etapaCte(u"Não foi possível inserir o título no contas a pagar! Msg.Original:"_s,
                  [&] { geraTitulo(db, c, apelido); });
        // Comes after both header and item are stored, as it works from the entry's number alone.
        etapaCte(u"Erro ao atualizar valores fiscais do lançamento! Msg.Original: "_s,
                 [&] { SP_ERP_ATUALIZA_LIVRO_ENTRADA_PORLANC(db, c.empresa, c.lanc, u"N"_s); });
        tx.commit();
        // Success is reported only once the commit has gone through.
        r.gravado = true;
        r.lanc = c.lanc;
        r.mensagem = u"Gravado"_s;
    } catch (const std::exception &e) {
        // Starts from an empty result, so a failed save never hands back a number that was drawn
        // but not kept.
        r = {};
        r.mensagem = QString::fromUtf8(e.what());
    }
    return r;
}

// The supplier comes from the stored header, because the title is filed under that code even if
// the user has since picked another.
std::optional<QString> RecusaAlteracaoConhecimento(db::Database &db, int empresa, int lanc)
{
    const int fornecedor = db.scalar(u"SELECT COD_FORN FROM CE_MOVIM WHERE COD_EMP = ? AND"
                                     " LANC = ?"_s,
                                     {empresa, lanc})
                               .toInt();
    if (payables::ExisteParcelaPagaTitulo(db, empresa, lanc, fornecedor, kTipoTitulo))
        return u"Existem parcela(s) paga(s) para o título do contas a pagar vinculado a este"
               " lançamento. Alteração não permitida!"_s;
    return std::nullopt;
}

ResultadoConhecimento ExcluiConhecimento(db::Database &db, int empresa, int lanc)
{
    ResultadoConhecimento r;
    try {
        db::Transaction tx(db);
        // Checked under the header's lock, so a payment recorded meanwhile is seen.
        db::lockRows(db, u"SELECT LANC FROM CE_MOVIM WHERE COD_EMP = ? AND LANC = ?"_s,
                     {empresa, lanc})
            .finish();
        // Nothing has been written yet, so leaving without a commit changes no data.
        if (auto recusa = RecusaAlteracaoConhecimento(db, empresa, lanc)) {
            r.mensagem = *recusa;
            return r;
        }
        // The links are still needed here to find the entries whose freight must be taken back, so
        // they are deleted only afterwards.
        removeAnteriores(db, empresa, lanc);
        db.exec(u"DELETE FROM CE_MOVIM_VINC_CTE WHERE COD_EMP = ? AND LANC_CTE = ?"_s,
                {empresa, lanc});
        db.exec(u"DELETE FROM CE_MOVIM_ITEM WHERE COD_EMP = ? AND LANC = ?"_s, {empresa, lanc});
        db.exec(u"DELETE FROM CE_MOVIM WHERE COD_EMP = ? AND LANC = ?"_s, {empresa, lanc});
        tx.commit();
        r.gravado = true;
        r.lanc = lanc;
    } catch (const std::exception &e) {
        r = {};
        r.mensagem = u"Erro ao excluir o registro! Msg.Original: "_s + QString::fromUtf8(e.what());
    }
    return r;
}

// Rebuilds the bill from its header, item 1 and links. The outer join lets a header without an
// item be read too, its item fields then coming back as zero or empty.
std::optional<ConhecimentoTransporte> LeConhecimento(db::Database &db, int empresa, int lanc)
{
    QSqlQuery q = db.exec(
        u"SELECT M.COD_DIV, M.COD_FORN, M.DATA, M.DT_EMISSAO, M.DT_SAIDA, M.DOC, M.SERIE,"
        " M.MODELO, M.ESPECIE, M.EMITENTE, M.TIPO_CTE, M.LANC_COMPLEMENTO,"
        " M.CHAVE_FISCAL_ELETRONICA, M.CFOP, M.CPG, M.TIPO_FRETE, M.IND_NAT_FRT, M.COBRANCA,"
        " M.COD_BARRAS, M.VR_PRODUTOS, M.VR_DESCONTO, M.BC_ICMS, M.OBS, I.CST, I.ICMS,"
        " I.RED_BASE_ICMS, I.VR_LV_ICMS, I.CST_PIS, I.ALIQ_PIS, I.ALIQ_COFINS, M.COD_MUN_ORIG,"
        " M.COD_MUN_DEST FROM CE_MOVIM M LEFT JOIN CE_MOVIM_ITEM I ON I.COD_EMP = M.COD_EMP AND I.LANC = M.LANC"
        " AND I.ITEM = 1 WHERE M.COD_EMP = ? AND M.LANC = ?"_s,
        {empresa, lanc});
    if (!q.next())
        return std::nullopt;
    ConhecimentoTransporte c;
    c.empresa = empresa;
    c.lanc = lanc;
    int n = 0;
    // Each call takes the next column, so the assignments below must follow the SELECT list
    // exactly. A column added in the middle of one has to be added at the same place in the other.
    const auto v = [&q, &n] { return q.value(n++); };
    c.filial = v().toInt();
    c.fornecedor = v().toInt();
    c.data = db::toDate(v());
    c.emissao = db::toDate(v());
    c.saida = db::toDate(v());
    c.doc = v().toInt();
    c.serie = v().toString().trimmed();
    c.modelo = v().toString().trimmed();
    c.especie = v().toString().trimmed();
    c.emitente = v().toString().trimmed();
    c.tipoCte = v().toString().trimmed();
    c.lancComplemento = v().toInt();
    c.chave = v().toString().trimmed();
    c.cfop = v().toString().trimmed();
    c.cpg = v().toInt();
    c.tipoFrete = v().toString().trimmed();
    c.natFrete = v().toString().trimmed();
    c.cobranca = v().toString().trimmed();
    c.codBarras = v().toString().trimmed();
    c.vrProdutos = v().toDouble();
    c.vrDesconto = v().toDouble();
    c.bcIcms = v().toDouble();
    c.obs = v().toString().trimmed();
    c.cst = v().toString().trimmed();
    c.icms = v().toDouble();
    c.redBase = v().toDouble();
    c.vrIcms = v().toDouble();
    c.cstPis = v().toString().trimmed();
    c.aliqPis = v().toDouble();
    c.aliqCofins = v().toDouble();
    c.munOrigem = v().toInt();
    c.munDestino = v().toInt();
    q.finish();
    QSqlQuery l = db.exec(u"SELECT COD_DIV, LANC_VINC, DOC_VINC FROM CE_MOVIM_VINC_CTE WHERE"
                          " COD_EMP = ? AND LANC_CTE = ? ORDER BY LANC_VINC"_s,
                          {empresa, lanc});
    // Links come back ordered by entry number, not in the order they were entered.
    while (l.next())
        c.vinculos.push_back({l.value(0).toInt(), l.value(1).toInt(), l.value(2).toInt()});
    return c;
}

// Returns the lowest numbered other bill that covers the entry, or 0 when there is none. The bill
// being edited is left out so that it does not report itself.
int ConhecimentoQueCobreEntrada(db::Database &db, int empresa, int lancEntrada, int lancCte)
{
    return db.scalar(u"SELECT MIN(LANC_CTE) FROM CE_MOVIM_VINC_CTE WHERE COD_EMP = ? AND"
                     " LANC_VINC = ? AND LANC_CTE <> ?"_s,
                     {empresa, lancEntrada, lancCte})
        .toInt();
}

// The links must already be stored. The freight spread is that of all bills linked to the entries,
// because the apportionment overwrites VR_FRETE_CTE instead of adding to it. If an entry with a
// bill of 300.00 gets a second one of 200.00, then 500.00 is spread.
void RateiaFreteConhecimento(db::Database &db, int empresa, int lancCte,
                             const std::vector<int> &entradas)
{
    double frete = freteDosConhecimentos(db, empresa, entradas);
    // When the linked bills add up to nothing, the value of this bill alone is used.
    if (frete <= 0)
        frete = db.scalar(u"SELECT VR_PRODUTOS FROM CE_MOVIM WHERE COD_EMP = ? AND LANC = ?"_s,
                          {empresa, lancCte})
                    .toDouble();
    rateiaSobre(db, empresa, entradas, frete);
}

void LimpaFreteRateado(db::Database &db, int empresa, int lancCte)
{
    // The list is read once and used by both loops, the first clearing the entries and the second
    // restoring what other bills still give them.
    const std::vector<int> entradas = entradasDoConhecimento(db, empresa, lancCte);
    for (int e : entradas) {
        db.exec(u"UPDATE CE_MOVIM_ITEM SET VR_FRETE_CTE = NULL WHERE COD_EMP = ? AND LANC = ?"_s,
                {empresa, e});
        db.exec(u"UPDATE CE_MOVIM SET VR_FRETE_CTE = NULL WHERE COD_EMP = ? AND LANC = ?"_s,
                {empresa, e});
    }
    // What the entries' other freight bills gave them is spread again without this one.
    for (int e : entradas) {
        // Leaves out the bill being removed, whose link is still in the table at this moment.
        std::set<int> outros;
        QSqlQuery q = db.exec(u"SELECT LANC_CTE FROM CE_MOVIM_VINC_CTE WHERE COD_EMP = ? AND"
                              " LANC_VINC = ? AND LANC_CTE <> ?"_s,
                              {empresa, e, lancCte});
        while (q.next())
            outros.insert(q.value(0).toInt());
        q.finish();
        double frete = 0;
        for (int cte : outros)
            frete += db.scalar(u"SELECT VR_PRODUTOS FROM CE_MOVIM WHERE COD_EMP = ? AND LANC = ?"_s,
                               {empresa, cte})
                         .toDouble();
        // An entry with no other bill, or whose other bills are worth nothing, keeps the NULL set
        // above.
        if (!outros.empty() && ArredondaValor(frete, 2) > 0)
            rateiaSobre(db, empresa, {e}, ArredondaValor(frete, 2));
    }
}

} // namespace tarvo::receipt
