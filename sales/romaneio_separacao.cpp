/*
 * Reads the orders to be picked with their items, sums their products and weights, and moves
 * printed orders to their next situation. PedidosRomaneio runs one query for the orders and then
 * loads the items in batches through leItens, joining a bonus order's items to the order it
 * belongs to. ProdutosRomaneio and PesosPedidosRomaneio work on that loaded list without further
 * queries and share contaNoResumo, so they count the same items. MovePedidosImpressos is separate
 * and takes plain order numbers.
 */
#include "sales/romaneio_separacao.h"

#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/schema.h"
#include "framework/db/text_collation.h"
#include "sales/consulta_pedidos.h"
#include "sales/parametros_venda.h"
#include "sales/situacao_pedido.h"

#include <QHash>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <tuple>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

// Few enough bound values for either engine, many enough that 500 orders take one statement.
constexpr int tamanhoLote = 500;

void porLotes(const QList<int> &numeros, const std::function<void(const QList<int> &)> &faz)
{
    // A list of 1200 numbers gives calls with 500, 500 and 200; an empty list gives no call, so an
    // IN list without values is not built.
    for (qsizetype i = 0; i < numeros.size(); i += tamanhoLote)
        faz(numeros.mid(i, tamanhoLote));
}

QVariantList valores(int company, const QList<int> &numeros)
{
    // The company comes first because its placeholder precedes the list of order numbers in the
    // statement.
    QVariantList v{company};
    for (int n : numeros)
        v << n;
    return v;
}

QString texto(const QVariant &v)
{
    return v.toString().trimmed();
}

// Whole packs of a quantity; none without a pack size.
double inteiros(double qtd, double tamanho)
{
    // A missing size is read as 0 and gives no packs instead of a division by zero. For the
    // rounding below: 0.3 / 0.1 is 2.9999999999999996 in doubles, which floor alone would turn
    // into 2; 30 / 12 is 2.5 and gives 2.
    if (tamanho <= 0)
        return 0;
    // The quotient of decimal quantities can fall a hair short of a whole number.
    return std::floor(ArredondaValor(qtd / tamanho, 6));
}

QString ordemItens(int tipo, const QString &collate)
{
    // The pieces begin with a comma because they follow "ORDER BY PDI.COD_PED". An unknown type,
    // such as the -1 that stands for a null parameter, adds nothing and leaves the items sorted by
    // order alone.
    switch (tipo) {
    case 0:
        return u", SES.SETOR_ABREV%1, PRO.DESCRICAO%1"_s.arg(collate);
    case 1:
        return u", CL.DESCRICAO%1, PRO.DESCRICAO%1"_s.arg(collate);
    case 2:
        return u", PDI.ITEM"_s;
    case 3:
        return u", PRO.DESCRICAO%1"_s.arg(collate);
    default:
        return QString();
    }
}

// The items' joins: the product by its code, its class, and the stock sector of the item (its
// own, else the product's).
QString juncoesItem(const db::Dialect &dialect)
{
    // Left joins keep an item whose product, class or sector is not found; its fields then come
    // out empty or zero, and later code tests for that. The class hangs on the product, so it is
    // missing whenever the product is.
    return u" LEFT JOIN CE_PRODUTOS PRO ON PRO.COD_EMP = PDI.COD_EMP AND PRO.COD_PROD = "_s +
           dialect.integerCode(u"PDI.COD_PROD"_s) +
           u" LEFT JOIN CE_CLASSES CL ON CL.COD_EMP = PRO.COD_EMP AND CL.COD_CLASSES = PRO.CLASSE"
           " LEFT JOIN CE_SETORESTOQUE SES ON SES.COD_EMP = PDI.COD_EMP"
           " AND SES.COD_SET = COALESCE(PDI.COD_SET, PRO.COD_SET)"_s;
}

// A null flag counts as not cancelled.
const QString naoCancelado = u" AND COALESCE(PDI.CANCELADO, 'N') = 'N'"_s;

void leItens(db::Database &db, int company, const QList<int> &numeros, int tipoOrdemItens,
             QHash<int, QList<ItemRomaneio>> &itens)
{
    // The service register belongs to the sales force; without it no item has a service.
    const bool servicos = db::findTable(u"TSERVICO"_s) != nullptr;
    // The columns are read below by position, so this list and the q.value numbers must change
    // together. Without the service table an empty constant takes the place of SERVICO and keeps
    // PROCODBAR at 26.
    const QString sql =
        u"SELECT PDI.COD_PED, PDI.ITEM, PDI.COD_PROD, COALESCE(PRO.DESCRICAO, '') AS DESCRICAO,"
        " PDI.QTD, PDI.UNID, PRO.PE_QTD AS PRO_PE_QTD, PRO.PE_UNID, PRO.FATOR, PRO.FATORUN,"
        " PDI.PE_QTD, PDI.PE_UND, PDI.FATOR_QTD, PDI.FATOR_UND, PDI.VR_UNIT, PDI.TIPO_OPER,"
        " PDI.OBS, SES.COD_SET AS SETOR, SES.CONS_SEPARACAOCXAPAL, PRO.PERC_TOLERANCIA_FC,"
        " PRO.COD_PROD AS PRO_COD, SES.DESCRICAO AS DESC_SETOR, CL.DESCRICAO AS DESC_CL,"
        " PRO.PESO_LIQ, PRO.PESO_BRUTO, %1 AS SERVICO, PRO.PROCODBAR"
        " FROM PV_PED_ITEM PDI"_s.arg(servicos ? u"SRV.DESCRICAO"_s : u"''"_s) +
        juncoesItem(db.dialect()) +
        (servicos ? u" LEFT JOIN TSERVICO SRV ON SRV.COD_EMP = PDI.COD_EMP"
                    " AND SRV.COD_SERV = PDI.COD_SERV"_s
                  : QString()) +
        u" WHERE PDI.COD_EMP = ? AND PDI.COD_PED"_s + listaParametros(int(numeros.size())) +
        naoCancelado + u" ORDER BY PDI.COD_PED"_s +
        ordemItens(tipoOrdemItens, db::textCollationClause(db.engine()));
    QSqlQuery q = db.exec(sql, valores(company, numeros));
    while (q.next()) {
        ItemRomaneio i;
        i.COD_PED = q.value(0).toInt();
        i.ITEM = q.value(1).toInt();
        i.COD_PROD = texto(q.value(2));
        i.DESCRICAO = texto(q.value(3));
        // Rounded before the packs are worked out, so that they agree with the quantity that is
        // printed.
        i.QTD = ArredondaValor(q.value(4).toDouble(), 3);
        i.UNID = texto(q.value(5));
        // Whole packs by the product's own size: 30 units with a size of 12 give 2. PE_QTD_ITEM
        // further down is the quantity stored in the order item, and the two can differ.
        i.PE_QTD = inteiros(i.QTD, q.value(6).toDouble());
        i.PE_UND = texto(q.value(7));
        i.FATOR_QTD = inteiros(i.QTD, q.value(8).toDouble());
        i.FATOR_UND = texto(q.value(9));
        i.PE_QTD_ITEM = ArredondaValor(q.value(10).toDouble(), 2);
        i.PE_UND_ITEM = texto(q.value(11));
        i.FATOR_QTD_ITEM = ArredondaValor(q.value(12).toDouble(), 2);
        i.FATOR_UND_ITEM = texto(q.value(13));
        i.VR_UNIT = ArredondaValor(q.value(14).toDouble(), 2);
        i.TIPO_OPER = texto(q.value(15));
        i.OBS = texto(q.value(16));
        // The sector's own key tells whether the join found it; an item may carry no sector or one
        // that is not registered.
        i.setorEncontrado = !q.value(17).isNull();
        i.setorCxaPal = texto(q.value(18)) == u"S"_s;
        // The sizes are kept unrounded beside the packs, because the summary works the packs out
        // again from summed quantities.
        i.PRO_PE_QTD = q.value(6).toDouble();
        i.PRO_FATOR = q.value(8).toDouble();
        i.PERC_TOLERANCIA_FC = q.value(19).toDouble();
        // Null becomes 0, which marks an item without a registered product; contaNoResumo tests
        // for it.
        i.PRO_COD = q.value(20).toInt();
        i.SETOR = texto(q.value(21));
        i.DESC_CL = texto(q.value(22));
        i.PESO_LIQ = q.value(23).toDouble();
        i.PESO_BRUTO = q.value(24).toDouble();
        i.SERVICO = texto(q.value(25));
        i.PROCODBAR = texto(q.value(26));
        // The first item of an order creates its list, and appending keeps the query's order
        // within it.
        itens[i.COD_PED] << i;
    }
}

QDate data(const QVariant &v)
{
    // The column may arrive as a date with time or as a date alone. A null gives an invalid date,
    // which prints as empty text.
    return v.toDateTime().isValid() ? v.toDateTime().date() : v.toDate();
}

} // namespace

ParametrosRomaneio ParametrosRomaneio::le(db::Database &db, int company)
{
    ParametrosRomaneio p;
    QSqlQuery t = db.exec(u"SELECT TIPO_ORD_ITENS_SEPARACAO, HAB_MARCACAO_PESO_CAIXAS"
                          " FROM TPARAMETROS WHERE COD_EMP = ?"_s,
                          {company});
    // A company without a row keeps the structure's initial values.
    if (t.next()) {
        // Null must not fall to 0, since 0 is a real choice, by sector; -1 matches no case in
        // ordemItens.
        p.TIPO_ORD_ITENS_SEPARACAO = t.value(0).isNull() ? -1 : t.value(0).toInt();
        p.HAB_MARCACAO_PESO_CAIXAS = texto(t.value(1));
    }
    const ParametrosVenda v = ParametrosVenda::le(db);
    p.BLOQ_ALT_EMPROCESSO = v.BLOQ_ALT_EMPROCESSO;
    // The parameter is text; if it is not a number it becomes 0, which selects the calculated
    // packs on the prints.
    p.TIPOFORMPED = v.TIPOFORMPED.trimmed().toInt();
    return p;
}

QList<PedidoRomaneio> PedidosRomaneio(db::Database &db, int company, const SelecaoRomaneio &s,
                                      int tipoOrdemItens)
{
    // The delivery address replaces the customer's as soon as its row exists, even where a field
    // is blank, so street and postcode are not mixed from two addresses. The city is decided by
    // its own join. The customer's inner join drops orders whose customer is missing. %1 and %2
    // become constants when their joins are left out, which keeps the column positions.
    QString sql =
        u"SELECT PED.COD_EMP, PED.COD_PED, PED.DATA, PED.DT_ENTREGA, PED.COD_CLI, PED.COD_LOTE,"
        " PED.COD_VEND, PED.OBS, PED.OBS_INTERNA, PED.CXAPAL, CLI.RAZAO_SOCIAL,"
        " CLI.NOME_FANTASIA,"
        " CASE WHEN ENDE.COD_PED IS NULL THEN CLI.BAIRRO ELSE ENDE.BAIRRO END AS BAIRRO,"
        " CASE WHEN ENDE.COD_PED IS NULL THEN CLI.ENDERECO ELSE ENDE.ENDERECO END AS ENDERECO,"
        " CASE WHEN ENDE.COD_PED IS NULL THEN CLI.NUMERO ELSE ENDE.NUMERO END AS NUMERO,"
        " CASE WHEN ENDE.COD_PED IS NULL THEN CLI.CEP ELSE ENDE.CEP END AS CEP,"
        " CASE WHEN CIDE.COD_CID IS NULL THEN CID.DESCRICAO ELSE CIDE.DESCRICAO END AS CIDADE,"
        " CLI.HORARIO_ENTREGA_1, CLI.HORARIO_ENTREGA_2, CLI.HORARIO_ENTREGA_3,"
        " CLI.HORARIO_ENTREGA_4, VND.NOME, MOV.APELIDO, %1 AS COD_PED_BON, %2 AS ITNDES"
        " FROM PV_PEDIDO PED"
        " INNER JOIN TCLIENTES CLI ON CLI.COD_EMP = PED.COD_EMP AND CLI.COD_CLI = PED.COD_CLI"
        " LEFT JOIN TCIDADES CID ON CID.COD_EMP = CLI.COD_EMP AND CID.COD_CID = CLI.CIDADE"
        " LEFT JOIN VD_VENDEDOR VND ON VND.COD_EMP = PED.COD_EMP AND VND.COD_VEND = PED.COD_VEND"
        " LEFT JOIN VD_TIPOMOVTO MOV ON MOV.COD_EMP = PED.COD_EMP"
        " AND MOV.COD_TIPO_OP = PED.TIPO_MOVTO"
        " LEFT JOIN PV_PEDIDO_ENDERECO ENDE ON ENDE.COD_EMP = PED.COD_EMP"
        " AND ENDE.COD_PED = PED.COD_PED"
        " LEFT JOIN TCIDADES CIDE ON CIDE.COD_EMP = ENDE.COD_EMP AND CIDE.COD_CID = ENDE.CIDADE"_s
            .arg(s.bonificacoes ? u"BON.COD_PED_BON"_s : u"0"_s,
                 s.itinerarioLote ? u"ITL.ITNDES"_s : u"''"_s);
    // The optional joins must follow the same flags as the columns chosen above, or the statement
    // would name a table it does not join.
    if (s.itinerarioLote)
        sql += u" LEFT JOIN VD_LOTE_CADPED LOT ON LOT.COD_EMP = PED.COD_EMP"
               " AND LOT.COD_LOTE = PED.COD_LOTE"
               " LEFT JOIN LG_ITINERARIO ITL ON ITL.COD_EMP = LOT.COD_EMP"
               " AND ITL.ITNCOD = LOT.ITN_COD"_s;
    if (s.bonificacoes)
        sql += u" LEFT JOIN PV_PEDIDO_BONIF BON ON BON.COD_EMP = PED.COD_EMP"
               " AND BON.COD_PED_ORIG = PED.COD_PED"_s;
    // A copy, so that the situation can be set without touching the caller's selection.
    FiltroPedidos f = s.filtro;
    f.situacaoUnica = s.situacao;
    // Collects the condition text together with its values. The statement has no placeholders
    // before the WHERE, so these values alone fill it, in the order in which the conditions are
    // added.
    CondicoesSql c;
    c.add(u" WHERE PED.COD_EMP = ? AND PED.SITUACAO NOT IN ('F', 'C')"_s, {company});
    // A bonus order is printed inside the order it came from, so it must not appear a second time
    // on its own.
    if (s.bonificacoes)
        c.add(u" AND NOT EXISTS (SELECT 1 FROM PV_PEDIDO_BONIF BB WHERE BB.COD_EMP = PED.COD_EMP"
              " AND BB.COD_PED_BON = PED.COD_PED)"_s);
    CondicoesSituacaoDataLote(f, c);
    FiltrosInsSQL(db.dialect(), f, c);
    // The flags have a precedence: with bonus orders the chosen column rules, then the delivery
    // sequence, then the city, and otherwise the order number.
    QString ordem;
    if (s.bonificacoes)
        ordem = ClausulaOrdemPedidos(s.colunaOrdem, f.lote, db::textCollationClause(db.engine()));
    else if (s.porSequencia)
        ordem = s.sequenciaDecrescente ? u" ORDER BY PED.SEQ_ENTREGA DESC, PED.COD_PED"_s
                                       : u" ORDER BY PED.COD_EMP, PED.SEQ_ENTREGA, PED.COD_PED"_s;
    else if (s.ordem == 1)
        ordem = u" ORDER BY PED.COD_EMP, CIDADE, PED.COD_PED"_s;
    else
        ordem = u" ORDER BY PED.COD_EMP, PED.COD_PED"_s;
    QSqlQuery q = db.exec(sql + c.sql + ordem, c.valores);
    QList<PedidoRomaneio> pedidos;
    while (q.next()) {
        PedidoRomaneio p;
        p.COD_EMP = q.value(0).toInt();
        p.COD_PED = q.value(1).toInt();
        p.DATA = data(q.value(2));
        p.DT_ENTREGA = data(q.value(3));
        p.COD_CLI = q.value(4).toInt();
        p.COD_LOTE = q.value(5).toInt();
        p.COD_VEND = q.value(6).toInt();
        p.OBS = texto(q.value(7));
        // Keeps a null remark null, apart from one that is present but blank.
        p.OBS_INTERNA = q.value(8).isNull() ? QString() : texto(q.value(8));
        p.CXAPAL = texto(q.value(9));
        p.RAZAO_SOCIAL = texto(q.value(10));
        p.NOME_FANTASIA = texto(q.value(11));
        p.BAIRRO = texto(q.value(12));
        p.ENDERECO = texto(q.value(13));
        p.NUMERO = texto(q.value(14));
        p.CEP = texto(q.value(15));
        p.CIDADE = texto(q.value(16));
        p.HORARIO_ENTREGA_1 = texto(q.value(17));
        p.HORARIO_ENTREGA_2 = texto(q.value(18));
        p.HORARIO_ENTREGA_3 = texto(q.value(19));
        p.HORARIO_ENTREGA_4 = texto(q.value(20));
        p.VENDEDOR = texto(q.value(21));
        p.APELIDO_TIPO_MOVTO = texto(q.value(22));
        p.COD_PED_BON = q.value(23).toInt();
        p.ITNDES = texto(q.value(24));
        // An order that is its own bonus order is not printed.
        if (p.COD_PED_BON == p.COD_PED)
            continue;
        pedidos << p;
    }
    QHash<int, QList<ItemRomaneio>> itens;
    // The numbers include the bonus orders, so both kinds of items are fetched in the same batches
    // instead of one query per order.
    porLotes(NumerosPedidos(pedidos),
             [&](const QList<int> &lote) { leItens(db, company, lote, tipoOrdemItens, itens); });
    for (PedidoRomaneio &p : pedidos) {
        // An order without items gets an empty list. The bonus items go after the order's own, so
        // the sorting holds within each part and not across the two.
        p.itens = itens.value(p.COD_PED);
        if (p.COD_PED_BON)
            p.itens += itens.value(p.COD_PED_BON);
    }
    return pedidos;
}

namespace {

// The items the summary and the weights count.
bool contaNoResumo(const ItemRomaneio &i, bool cxaPal)
{
    // Leaves out items without a registered product and returned ones. With cxaPal the sector must
    // be found and marked for box or pallet; an item without a sector has the mark false and is
    // left out.
    return i.PRO_COD != 0 && i.TIPO_OPER != u"DEV"_s && (!cxaPal || i.setorCxaPal);
}

} // namespace

QList<ProdutoRomaneio> ProdutosRomaneio(const QList<PedidoRomaneio> &pedidos, bool cxaPal,
                                        AgrupamentoProdutos agrupamento)
{
    using Chave = std::tuple<QString, QString, int, QString>; // sector, class, product, unit
    std::map<Chave, ProdutoRomaneio> produtos;
    for (const PedidoRomaneio &ped : pedidos)
        for (const ItemRomaneio &i : ped.itens) {
            if (!contaNoResumo(i, cxaPal))
                continue;
            // Finds the group or creates it in one step. The unit is part of the key, so
            // quantities in different units are not added up.
            auto [it, novo] = produtos.try_emplace(Chave{i.SETOR, i.DESC_CL, i.PRO_COD, i.UNID});
            ProdutoRomaneio &p = it->second;
            // The group's first item supplies the descriptive fields; the sums below take in that
            // item as well.
            if (novo) {
                p.SETOR = i.SETOR;
                p.DESC_CL = i.DESC_CL;
                p.COD_PROD = i.PRO_COD;
                p.DESCR = i.DESCRICAO;
                p.UNID = i.UNID;
                p.PE_UNID = i.PE_UND;
                p.FATORUN = i.FATOR_UND;
                p.PE_QTD = i.PRO_PE_QTD;
                p.FATOR = i.PRO_FATOR;
                p.PERC_TOLERANCIA_FC = i.PERC_TOLERANCIA_FC;
            }
            p.QT += i.QTD;
            p.PESO_LIQ += i.QTD * i.PESO_LIQ;
            p.PE_QTD_ITENS += i.PE_QTD_ITEM;
            p.FATOR_QTD_ITENS += i.FATOR_QTD_ITEM;
        }
    QList<ProdutoRomaneio> lista;
    for (auto &[chave, p] : produtos) {
        p.QT = ArredondaValor(p.QT, 3);
        p.PESO_LIQ = ArredondaValor(p.PESO_LIQ, 3);
        p.PE_QTD_ITENS = ArredondaValor(p.PE_QTD_ITENS, 2);
        p.FATOR_QTD_ITENS = ArredondaValor(p.FATOR_QTD_ITENS, 2);
        // Packs come from the summed quantity, not from the items' own packs: two items of 18 with
        // a size of 12 hold 1 pack each, but the total of 36 gives 3. The rounding of QT above
        // must come first.
        p.PEQT = inteiros(p.QT, p.PE_QTD);
        p.FCQT = inteiros(p.QT, p.FATOR);
        lista << p;
    }
    // The branches must return the same tuple type, so grouping by description fills the two
    // unused places with empty texts.
    const auto chave = [agrupamento](const ProdutoRomaneio &p) {
        switch (agrupamento) {
        case AgrupamentoProdutos::ClasseSetor:
            return std::tuple(p.DESC_CL, p.SETOR, p.DESCR, p.COD_PROD, p.UNID);
        case AgrupamentoProdutos::Descricao:
            return std::tuple(p.DESCR, QString(), QString(), p.COD_PROD, p.UNID);
        case AgrupamentoProdutos::SetorClasse:
        default:
            return std::tuple(p.SETOR, p.DESC_CL, p.DESCR, p.COD_PROD, p.UNID);
        }
    };
    // The map's order is by key, with the product's code before its description, so the list is
    // sorted again here. Being stable, it leaves rows with equal keys, such as one product in two
    // sectors when grouped by description, in the map's order. In II, resumo needs equal sectors
    // and classes side by side for its headings.
    std::stable_sort(lista.begin(), lista.end(), [&](const ProdutoRomaneio &a,
                                                     const ProdutoRomaneio &b) {
        return chave(a) < chave(b);
    });
    return lista;
}

PesosRomaneio PesosPedidosRomaneio(const QList<PedidoRomaneio> &pedidos, bool cxaPal)
{
    PesosRomaneio pesos;
    for (const PedidoRomaneio &ped : pedidos)
        for (const ItemRomaneio &i : ped.itens)
            if (contaNoResumo(i, cxaPal)) {
                pesos.PESO_LIQ += i.QTD * i.PESO_LIQ;
                pesos.PESO_BRUTO += i.QTD * i.PESO_BRUTO;
            }
    // Rounded after the sum, so that small rounding differences of the items do not add up.
    pesos.PESO_LIQ = ArredondaValor(pesos.PESO_LIQ, 3);
    pesos.PESO_BRUTO = ArredondaValor(pesos.PESO_BRUTO, 3);
    return pesos;
}

MovimentoRomaneio MovePedidosImpressos(db::Database &db, int company, const QList<int> &impressos,
                                       const QString &situacao, int codUsuario,
                                       const QString &usuario, const QString &prefixoFalha)
{
    MovimentoRomaneio r;
    // Orders are moved when the list was drawn for situation S; for another one nothing is changed
    // and the counters come back as they start.
    if (situacao.trimmed() != u"S"_s)
        return r;
    // Read once for the whole run. Anything other than "N", including an empty parameter, turns
    // the registration on.
    const bool registra = ParametrosRomaneio::le(db, company).BLOQ_ALT_EMPROCESSO != u"N"_s;
    for (int pedido : impressos) {
        MudancaSituacao m;
        m.company = company;
        m.order = pedido;
        m.de = u"S"_s;
        m.para = u"P"_s;
        m.registraEmProcesso = registra;
        m.codUsuario = codUsuario;
        m.usuario = usuario;
        // The list moves what it printed, whoever holds the order open.
        m.respeitaTrava = false;
        const RetornoSituacao ret = AlteraSituacaoPedido(db, m);
        switch (ret.resultado) {
        case ResultadoSituacao::Alterada:
            ++r.movidos;
            break;
        case ResultadoSituacao::NaoAlterada:
            ++r.ignorados;
            break;
        case ResultadoSituacao::FalhaStatus:
            // A failure is kept in the result and shown at once, and the loop goes on with the
            // next order; those already moved stay counted.
            r.falhas << ret.erro;
            MensagemSistema((prefixoFalha.isEmpty() ? PrefixoFalhaStatusPedido() : prefixoFalha) +
                                ret.erro,
                            u"E"_s);
            break;
        }
    }
    return r;
}

QList<int> NumerosPedidos(const QList<PedidoRomaneio> &pedidos)
{
    QList<int> numeros;
    numeros.reserve(pedidos.size());
    for (const PedidoRomaneio &p : pedidos) {
        // The bonus number follows its order directly, and a zero means there is none. The list
        // can therefore be longer than the number of orders reserved above, and it grows as
        // needed.
        numeros << p.COD_PED;
        if (p.COD_PED_BON)
            numeros << p.COD_PED_BON;
    }
    return numeros;
}

} // namespace tarvo::sales
