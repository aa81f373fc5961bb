#include "receipt/vinculo_pedido_compra.h"

#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/dialect.h"
#include "framework/db/index_lead.h"
#include "framework/db/key_ranges.h"
#include "framework/db/row_set.h"
#include "framework/db/ry_application_context.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace tarvo::receipt {

using namespace Qt::StringLiterals;

namespace {

const QString kTotal = u"Total"_s;

// Quantities carry 3 or 4 decimals and unit values 10: differences below these are noise.
bool mesmaQtd(double a, double b)
{
    return std::abs(a - b) < 0.00005;
}

bool mesmoValor(double a, double b, int casas = 10)
{
    return std::abs(ArredondaValor(a - b, casas)) < 0.5 * std::pow(10.0, -casas);
}

double round3(double v)
{
    return ArredondaValor(v, 3);
}

double round2(double v)
{
    return ArredondaValor(v, 2);
}

// amount / quantity rounded to 2 places; a zero quantity adds nothing.
double porUnidade(double valor, double quantidade)
{
    return quantidade == 0 ? 0 : round2(valor / quantidade);
}

QString textoOuPadrao(const QVariant &v, const QString &padrao)
{
    return v.isNull() ? padrao : v.toString().trimmed();
}

QString soDigitos(const QString &texto)
{
    QString digitos;
    for (const QChar c : texto)
        if (c.isDigit())
            digitos += c;
    return digitos;
}

// The product a line's text code names, read as integerCode reads it in SQL: 0 for letters,
// blanks inside, leading zeros or anything else that is not the code written plainly.
int codigoProduto(const QVariant &texto)
{
    const QString t = texto.toString().trimmed();
    bool ok = false;
    const int codigo = t.toInt(&ok);
    return ok && QString::number(codigo) == t ? codigo : 0;
}

bool ligadaAoItem(const LinhaPedCompra &l, const ItemNFeVinculo &item)
{
    return l.COD_PROD == item.ProdutoVinc && l.ID_RELACAO == item.ITEM;
}

QString unidade(const QString &u)
{
    return u.trimmed();
}

QString avisoUnidade(const QString &produto)
{
    return u"ATENÇÃO! Produto "_s + produto +
           u" não vinculado ao pedido de compra por possuir a unidade do lançamento diferente da"_s
           u" unidade do pedido de compra! Vinculação continua..."_s;
}

QString avisoNaoLocalizado(const QString &descricao)
{
    return u"ATENÇÃO! Produto do pedido de compra  "_s + descricao +
           u" não localizado no documento fiscal. Vinculação continua..."_s;
}

void junta(QString &mensagem, const QString &texto)
{
    if (!mensagem.isEmpty())
        mensagem += u" | "_s;
    mensagem += texto;
}

// The item that takes an order line in mode "Total": the first with the line's product and
// unit and, in this order of preference, also its quantity and unit value, its quantity, its
// unit value, or neither. -1 when none.
int itemParaLinha(const ItemPedidoCompraLista &linha, const QList<ItemNFeVinculo> &itens)
{
    auto procura = [&](bool qtd, bool valor) {
        for (int i = 0; i < itens.size(); ++i) {
            const ItemNFeVinculo &it = itens.at(i);
            if (it.ProdutoVinc <= 0 || it.ProdutoVinc != linha.COD_PROD ||
                unidade(it.UnidProdCad) != unidade(linha.UNID))
                continue;
            if (qtd && !mesmaQtd(it.QtdVinc, linha.QTD))
                continue;
            if (valor && !mesmoValor(it.VrUnitVinc, linha.VR_UNIT))
                continue;
            return i;
        }
        return -1;
    };
    for (auto [qtd, valor] : {std::pair{true, true}, {true, false}, {false, true}, {false, false}}) {
        const int i = procura(qtd, valor);
        if (i >= 0)
            return i;
    }
    return -1;
}

// The orders' SQL conditions on supplier and situation, with their values.
QString condicoesPedidos(const ParametrosAceiteCompras &params,
                         const FiltroPedidosAprovados &filtro, QVariantList &valores)
{
    QString sql;
    const QString raiz = soDigitos(filtro.cnpj).left(8);
    // By the supplier's code the orders are found by the supplier's index: COALESCE keeps the
    // status index from reading every order of the company in that status.
    QString situacao = u"COALESCE(P.SITUACAO, '')"_s;
    if (params.PERM_FORN_MESMA_BASE_CNPJ != u"N"_s && raiz.size() == 8) {
        situacao = u"P.SITUACAO"_s;
        // Digits only on both sides, however the CNPJ was typed.
        sql += u" AND SUBSTR(REPLACE(REPLACE(REPLACE(REPLACE(COALESCE(F.CNPJ, ''), '.', ''), "
               "'/', ''), '-', ''), ' ', ''), 1, 8) = ?"_s;
        valores << raiz;
    } else {
        sql += u" AND P.COD_FORN = ?"_s;
        valores << filtro.fornecedor;
    }
    if (params.EXIBE_ESTOQUE_CD == u"S"_s)
        sql += u" AND "_s + situacao + u" = 'A' AND COALESCE(P.GERADO_XML, 'N') = 'S'"_s;
    else if (params.CONSIDERA_PED_EMPROCESSO != u"N"_s)
        sql += u" AND "_s + situacao + u" IN ('P', 'N') AND COALESCE(P.AUTORIZADOR, '') <> ''"_s;
    else
        sql += u" AND "_s + situacao + u" = 'P'"_s;
    return sql;
}

// Whether the line's product code (as the items keep it, text) is `produto`, read as the
// statements read it (db::Dialect::integerCode).
bool linhaDoProduto(const QVariant &codigo, int produto)
{
    return db::integerCodeValue(codigo.toString()) == produto;
}

// The lines of the listed orders, by ranges of their key: by a list of hundreds of orders,
// PostgreSQL on a database never analysed reads the company's lines whole. With a product in
// the filter, the orders with no line of it (or not that line, with an order typed) are left
// out with their lines.
void leLinhasPedidos(db::Database &db, int empresa, const FiltroPedidosAprovados &filtro,
                     ListaPedidosCompra &lista)
{
    QList<int> pedidos;
    for (const PedidoCompraLista &p : std::as_const(lista.tb_ped))
        pedidos << p.COD_PED;
    QSet<int> doProduto;
    db::forEachRowByKeyRanges(
        db,
        u"SELECT I.COD_PED, I.COD_EMP, I.ITEM, I.COD_PROD, I.DESCRICAO, I.QTD, I.VR_UNIT,"
        " I.VR_TOTAL, I.SITUACAO, I.UNID FROM CC_PED_ITEM I"_s,
        u"I.COD_EMP"_s, empresa, u"I.COD_PED"_s, pedidos, [&](const QSqlQuery &q) {
            ItemPedidoCompraLista l;
            l.COD_PED = q.value(0).toInt();
            l.COD_EMP = q.value(1).toInt();
            l.ITEM = q.value(2).toInt();
            l.COD_PROD = codigoProduto(q.value(3));
            l.DESCRICAO = q.value(4).toString();
            l.QTD = round3(q.value(5).toDouble());
            l.VR_UNIT = ArredondaValor(q.value(6).toDouble(), 10);
            l.VR_TOTAL = ArredondaValor(q.value(7).toDouble(), 10);
            l.SITUACAO = q.value(8).toString().trimmed();
            l.UNID = q.value(9).toString().trimmed();
            if (filtro.produto > 0 && linhaDoProduto(q.value(3), filtro.produto) &&
                (filtro.pedido <= 0 || l.ITEM == filtro.item))
                doProduto.insert(l.COD_PED);
            lista.tb_ped_it << l;
        });
    if (filtro.produto > 0) {
        lista.tb_ped.removeIf(
            [&](const PedidoCompraLista &p) { return !doProduto.contains(p.COD_PED); });
        lista.tb_ped_it.removeIf(
            [&](const ItemPedidoCompraLista &l) { return !doProduto.contains(l.COD_PED); });
    }
    std::stable_sort(lista.tb_ped_it.begin(), lista.tb_ped_it.end(),
                     [](const ItemPedidoCompraLista &a, const ItemPedidoCompraLista &b) {
                         return std::pair(a.COD_PED, a.ITEM) < std::pair(b.COD_PED, b.ITEM);
                     });
}

// The lines of one product across all items, by order number (ties keep their order).
QList<int> linhasDoProduto(const QList<LinhaPedCompra> &linhas, int produto)
{
    QList<int> indices;
    for (int i = 0; i < linhas.size(); ++i)
        if (linhas.at(i).COD_PROD == produto)
            indices << i;
    std::stable_sort(indices.begin(), indices.end(),
                     [&](int a, int b) { return linhas.at(a).PEDIDO < linhas.at(b).PEDIDO; });
    return indices;
}

void marca(LinhaPedCompra &l, const char *conf, const char *situacao)
{
    l.CONF_QTD = QString::fromLatin1(conf);
    l.SITUACAO = QString::fromLatin1(situacao);
}

// A shortfall beyond the acceptance: covered lines finish; the others take the balance by
// DIVERGENCIA_COMPRAS_RECEBTO. What remains of the received quantity after the covered lines
// goes to the uncovered lines in order, so that the balances add up to the shortfall.
void distribuiFalta(QList<LinhaPedCompra> &linhas, const QList<int> &indices, double recebido,
                    int divergencia, int casas)
{
    const double folga = 0.5 * std::pow(10.0, -casas);
    double coberto = 0;
    QList<int> descobertas;
    for (int i : indices) {
        LinhaPedCompra &l = linhas[i];
        if (l.QTD <= recebido - coberto + folga) {
            marca(l, "F", "FIN");
            coberto = ArredondaValor(coberto + l.QTD, casas);
        } else {
            descobertas << i;
        }
    }
    double resto = std::max(0.0, ArredondaValor(recebido - coberto, casas));
    for (int i : descobertas) {
        LinhaPedCompra &l = linhas[i];
        const double parte = std::min(resto, l.QTD);
        resto = ArredondaValor(resto - parte, casas);
        const double saldo = ArredondaValor(l.QTD - parte, casas);
        if (divergencia == 0) {
            marca(l, "P", "DIP");
            l.QTD_DIVERGENTE = saldo;
        } else if (divergencia == 1) {
            marca(l, "D", "FIN");
            l.OBS_PEDIDO = u"Finalizado com divergência fora da % de aceite"_s;
            l.QTD_DIVERGENTE = saldo;
        }
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The order list

QList<ItemPedidoCompraLista> ListaPedidosCompra::linhasDoPedido(int empresa, int pedido) const
{
    QList<ItemPedidoCompraLista> linhas;
    for (const ItemPedidoCompraLista &l : tb_ped_it)
        if (l.COD_EMP == empresa && l.COD_PED == pedido)
            linhas << l;
    return linhas;
}

bool ListaPedidosCompra::seleciona(int pedido)
{
    bool achou = false;
    for (PedidoCompraLista &p : tb_ped)
        if (p.COD_PED == pedido) {
            p.SELECIONA = u"S"_s;
            achou = true;
        }
    return achou;
}

int ListaPedidosCompra::selecionados() const
{
    return int(std::count_if(tb_ped.begin(), tb_ped.end(),
                             [](const PedidoCompraLista &p) { return p.SELECIONA == u"S"_s; }));
}

ParametrosAceiteCompras LeParametrosAceiteCompras(db::Database &db)
{
    ParametrosAceiteCompras p;
    QSqlQuery q = db.exec(u"SELECT PERC_ACEITE_QTD, PERC_ACEITE_VLR, ACEITA_QTD_INF_PERC_ACEITE, "
                          "ACEITA_VLR_INF_PERC_ACEITE, TIPO_VALOR, DIVERGENCIA_COMPRAS_RECEBTO, "
                          "PERM_FORN_MESMA_BASE_CNPJ, EXIBE_ESTOQUE_CD, CONSIDERA_PED_EMPROCESSO "
                          "FROM CC_PARAMETROS WHERE COD_EMP = ?"_s,
                          {db::currentCompany()});
    const db::RowSet r = db::RowSet::fromQuery(q);
    if (r.isEmpty())
        return p;
    p.PERC_ACEITE_QTD = r.value(0, u"PERC_ACEITE_QTD"_s).toDouble();
    p.PERC_ACEITE_VLR = r.value(0, u"PERC_ACEITE_VLR"_s).toDouble();
    p.ACEITA_QTD_INF_PERC_ACEITE = textoOuPadrao(r.value(0, u"ACEITA_QTD_INF_PERC_ACEITE"_s), u"N"_s);
    p.ACEITA_VLR_INF_PERC_ACEITE = textoOuPadrao(r.value(0, u"ACEITA_VLR_INF_PERC_ACEITE"_s), u"N"_s);
    p.TIPO_VALOR = r.value(0, u"TIPO_VALOR"_s).toInt();
    p.DIVERGENCIA_COMPRAS_RECEBTO = r.value(0, u"DIVERGENCIA_COMPRAS_RECEBTO"_s).toInt();
    p.PERM_FORN_MESMA_BASE_CNPJ = textoOuPadrao(r.value(0, u"PERM_FORN_MESMA_BASE_CNPJ"_s), u"N"_s);
    p.EXIBE_ESTOQUE_CD = textoOuPadrao(r.value(0, u"EXIBE_ESTOQUE_CD"_s), u"N"_s);
    p.CONSIDERA_PED_EMPROCESSO = textoOuPadrao(r.value(0, u"CONSIDERA_PED_EMPROCESSO"_s), u"N"_s);
    return p;
}

std::optional<ListaPedidosCompra> PesquisaPedidosAprovados(db::Database &db,
                                                          const ParametrosAceiteCompras &params,
                                                          const FiltroPedidosAprovados &filtro)
{
    const int empresa = db::currentCompany();
    QVariantList valores{empresa};
    // Each order's supplier by its code's index, the company an expression on both sides: by the
    // company alone, never analysed, the register's cities' index was read whole for each order;
    // with the order's side plain the bound company reached the register as a filter of its
    // own, which analysed is costed at a row in 200.
    QString sql = u"SELECT P.COD_EMP, P.COD_PED, P.DATA, P.PREV_ENTREGA, P.VALOR, P.COD_FORN, "
                  "P.SITUACAO, P.AUTORIZADOR, P.RECEBTO_PARCIAL, P.COD_COMPRADOR, P.OBS, "
                  "P.VENDEDOR, P.DT_HORA_AUT, P.GERADO_XML, F.RAZAO_SOCIAL, F.FANTASIA "
                  "FROM CC_PEDIDO P JOIN TFORNECEDOR F ON "_s +
                  db::columnLeadingNoIndex(db, u"F.COD_EMP"_s) + u" = "_s +
                  db::columnLeadingNoIndex(db, u"P.COD_EMP"_s) +
                  u" AND F.COD_FORN = P.COD_FORN WHERE P.COD_EMP = ?"_s;
    sql += condicoesPedidos(params, filtro, valores);
    // The product's condition is kept in memory over the orders' lines (leLinhasPedidos): as
    // a subquery, PostgreSQL on a database never analysed reads the company's lines again for
    // each order.
    if (filtro.produto > 0 && filtro.pedido > 0) {
        sql += u" AND P.COD_PED = ?"_s;
        valores << filtro.pedido;
    }
    // Sorted here: asked of the engine, SQLite without statistics walks the company's years of
    // orders in key order rather than look up the supplier's or the approved ones.
    try {
        ListaPedidosCompra lista;
        QSqlQuery q = db.exec(sql, valores);
        const db::RowSet r = db::RowSet::fromQuery(q);
        for (qsizetype i = 0; i < r.size(); ++i) {
            PedidoCompraLista p;
            p.COD_EMP = r.value(i, u"COD_EMP"_s).toInt();
            p.COD_PED = r.value(i, u"COD_PED"_s).toInt();
            p.DATA = db::toDateTime(r.value(i, u"DATA"_s));
            p.PREV_ENTREGA = db::toDateTime(r.value(i, u"PREV_ENTREGA"_s));
            p.VALOR = ArredondaValor(r.value(i, u"VALOR"_s).toDouble(), 10);
            p.COD_FORN = r.value(i, u"COD_FORN"_s).toInt();
            p.SITUACAO = r.value(i, u"SITUACAO"_s).toString().trimmed();
            p.AUTORIZADOR = r.value(i, u"AUTORIZADOR"_s).toString();
            p.RECEBTO_PARCIAL = r.value(i, u"RECEBTO_PARCIAL"_s).toString().trimmed();
            p.RAZAO_SOCIAL = r.value(i, u"RAZAO_SOCIAL"_s).toString();
            p.FANTASIA = r.value(i, u"FANTASIA"_s).toString();
            p.COD_COMPRADOR = r.value(i, u"COD_COMPRADOR"_s).toInt();
            p.OBS = r.value(i, u"OBS"_s).toString();
            p.VENDEDOR = r.value(i, u"VENDEDOR"_s).toString();
            p.DT_HORA_AUT = db::toDateTime(r.value(i, u"DT_HORA_AUT"_s));
            p.GERADO_XML = r.value(i, u"GERADO_XML"_s).toString().trimmed();
            lista.tb_ped << p;
        }
        std::sort(lista.tb_ped.begin(), lista.tb_ped.end(),
                  [](const PedidoCompraLista &a, const PedidoCompraLista &b) {
                      return a.COD_PED < b.COD_PED;
                  });
        leLinhasPedidos(db, empresa, filtro, lista);
        return lista;
    } catch (const db::DbError &e) {
        MensagemSistema(u"Erro ao pesquisar pedido de compra! Msg Org: "_s + e.originalMessage(),
                        u"E"_s);
        return std::nullopt;
    }
}

QHash<int, QString> LeCompradores(db::Database &db)
{
    QHash<int, QString> nomes;
    QSqlQuery q = db.exec(u"SELECT COD_COMPRADOR, NOME FROM CC_COMPRADOR WHERE COD_EMP = ?"_s,
                          {db::currentCompany()});
    while (q.next())
        nomes.insert(q.value(0).toInt(), q.value(1).toString().trimmed());
    return nomes;
}

int MarcaPedidosXML(ListaPedidosCompra &lista, const QList<int> &pedidosDoXml)
{
    int marcados = 0;
    for (PedidoCompraLista &p : lista.tb_ped)
        if (p.SELECIONA != u"S"_s && pedidosDoXml.contains(p.COD_PED)) {
            p.SELECIONA = u"S"_s;
            ++marcados;
        }
    return marcados;
}

PedidosLidos LePedidosVinculados(db::Database &db, const QList<PedidoVinculado> &pedidos)
{
    const int empresa = db::currentCompany();
    QList<int> numeros;
    for (const PedidoVinculado &p : pedidos)
        if (p.COD_EMP == empresa && !numeros.contains(p.COD_PED))
            numeros << p.COD_PED;
    // By ranges of the keys: by a list of hundreds of orders, PostgreSQL on a database never
    // analysed reads the company's orders and lines whole.
    PedidosLidos lidos;
    db::forEachRowByKeyRanges(
        db, u"SELECT P.COD_PED, P.RECEBTO_PARCIAL FROM CC_PEDIDO P"_s, u"P.COD_EMP"_s, empresa,
        u"P.COD_PED"_s, numeros, [&](const QSqlQuery &q) {
            lidos[q.value(0).toInt()].RECEBTO_PARCIAL = q.value(1).toString().trimmed();
        });
    QList<std::tuple<int, int, int>> linhas; // (order, item, product)
    db::forEachRowByKeyRanges(
        db, u"SELECT I.COD_PED, I.ITEM, I.COD_PROD FROM CC_PED_ITEM I"_s, u"I.COD_EMP"_s, empresa,
        u"I.COD_PED"_s, numeros, [&](const QSqlQuery &q) {
            linhas.append({q.value(0).toInt(), q.value(1).toInt(), codigoProduto(q.value(2))});
        });
    std::sort(linhas.begin(), linhas.end());
    for (const auto &[pedido, item, produto] : std::as_const(linhas))
        lidos[pedido].linhas.append({item, produto});
    return lidos;
}

// ---------------------------------------------------------------------------------------------
// The steps of the check

QList<QtdProdutoVinculado> TotalizaQtdProdutosVinculados(const QList<ItemNFeVinculo> &itens,
                                                         const OpcoesConferencia &op)
{
    QList<QtdProdutoVinculado> totais;
    for (const ItemNFeVinculo &item : itens) {
        auto it = std::find_if(totais.begin(), totais.end(), [&](const QtdProdutoVinculado &t) {
            return t.COD_PROD == item.ProdutoVinc && (!op.porItem || t.ITEM == item.ITEM);
        });
        if (it == totais.end())
            totais.append({item.ProdutoVinc, ArredondaValor(item.QtdVinc, op.casasQtd),
                           op.porItem ? item.ITEM : 0});
        else
            it->QTD = ArredondaValor(it->QTD + item.QtdVinc, op.casasQtd);
    }
    return totais;
}

std::optional<QString> ItensComPedidoVinculado(const QList<ItemNFeVinculo> &itens,
                                               const QList<LinhaPedCompra> &linhas)
{
    for (const ItemNFeVinculo &item : itens) {
        const bool temLinha = std::any_of(linhas.begin(), linhas.end(), [&](const LinhaPedCompra &l) {
            return ligadaAoItem(l, item);
        });
        if (!temLinha)
            return u"Produto "_s + QString::number(item.ProdutoVinc) + u" - "_s + item.Produto +
                   u" sem vínculo com algum pedido de compra!"_s;
    }
    return std::nullopt;
}

std::optional<int> PedidosPermitemRecebimento(QList<PedidoVinculado> &pedidos,
                                              const QList<LinhaPedCompra> &linhas,
                                              const PedidosLidos &lidos)
{
    std::optional<int> primeiro;
    for (PedidoVinculado &p : pedidos) {
        const PedidoLido lido = lidos.value(p.COD_PED);
        bool passa = true;
        if (lido.RECEBTO_PARCIAL != u"S"_s) {
            // Every line of the order must be linked; one line linked to two items is one line.
            for (const auto &[item, produto] : lido.linhas) {
                const bool ligada =
                    std::any_of(linhas.begin(), linhas.end(), [&, item = item, produto = produto](
                                                                  const LinhaPedCompra &l) {
                        return l.COD_EMP == p.COD_EMP && l.PEDIDO == p.COD_PED &&
                               l.ITEM == item && l.COD_PROD == produto;
                    });
                if (!ligada) {
                    passa = false;
                    break;
                }
            }
        }
        if (passa)
            p.CONF_RECEBTOPARCIAL = u"S"_s;
        else if (!primeiro)
            primeiro = p.COD_PED;
    }
    return primeiro;
}

bool ValidaQuantidadePedidos(QList<LinhaPedCompra> &linhas,
                             const QList<QtdProdutoVinculado> &totais,
                             const ParametrosAceiteCompras &params, const OpcoesConferencia &op)
{
    const int casas = op.casasQtd;
    const double folga = 0.5 * std::pow(10.0, -casas);
    auto rejeitada = [](const LinhaPedCompra &l) { return l.CONF_QTD == u"R"_s; };
    for (const QtdProdutoVinculado &total : totais) {
        QList<int> indices;
        if (op.porItem) {
            for (int i = 0; i < linhas.size(); ++i)
                if (linhas.at(i).COD_PROD == total.COD_PROD && linhas.at(i).ID_RELACAO == total.ITEM)
                    indices << i;
        } else {
            indices = linhasDoProduto(linhas, total.COD_PROD);
        }
        if (indices.isEmpty())
            continue;
        const double recebido = total.QTD;
        double pedido = 0;
        for (int i : indices)
            pedido += linhas.at(i).QTD;
        pedido = ArredondaValor(pedido, casas);
        const double d = ArredondaValor(recebido - pedido, casas);
        if (d == 0) {
            for (int i : indices)
                marca(linhas[i], "F", "FIN");
            continue;
        }
        const double t = op.porItem
                             ? ArredondaValor(params.PERC_ACEITE_QTD / 100 * pedido, casas)
                             : round3(round3(params.PERC_ACEITE_QTD / 100) * pedido);
        if (std::abs(d) <= t && (params.ACEITA_QTD_INF_PERC_ACEITE != u"S"_s || d >= 0)) {
            double coberto = 0;
            for (int i : indices) {
                LinhaPedCompra &l = linhas[i];
                const bool ultima = op.ultimaLinhaAceita && i == indices.last();
                if (!ultima && l.QTD <= recebido - coberto + folga) {
                    marca(l, "F", "FIN");
                    coberto = ArredondaValor(coberto + l.QTD, casas);
                } else {
                    marca(l, "A", "DIQ");
                }
            }
        } else if (d > 0) {
            for (int i : indices)
                linhas[i].CONF_QTD = u"R"_s;
        } else {
            distribuiFalta(linhas, indices, recebido, params.DIVERGENCIA_COMPRAS_RECEBTO, casas);
        }
        if (op.paraNaRejeicao &&
            std::any_of(indices.begin(), indices.end(), [&](int i) { return rejeitada(linhas.at(i)); }))
            return false;
    }
    return std::none_of(linhas.begin(), linhas.end(), rejeitada);
}

double ValorUnitarioComparado(const ItemNFeVinculo &item, int tipoValor)
{
    const double q = item.QtdVinc;
    if (tipoValor == 0)
        return item.VrUnitVinc;
    if (tipoValor == 1)
        return item.VrUnitVinc + porUnidade(item.VrICMSST, q) + porUnidade(item.vIPI, q) +
               porUnidade(item.vFrete, q) + porUnidade(item.vSeguro, q) +
               porUnidade(item.vOutras, q) - porUnidade(item.vDesc, q);
    return item.VrUnitVinc - porUnidade(item.vDesc, q);
}

bool ValidaValorPedidos(QList<LinhaPedCompra> &linhas, const QList<ItemNFeVinculo> &itens,
                        const ParametrosAceiteCompras &params, const OpcoesConferencia &op)
{
    const int casas = op.casasValor;
    bool ok = true;
    for (const ItemNFeVinculo &item : itens) {
        const double v = ArredondaValor(ValorUnitarioComparado(item, params.TIPO_VALOR), casas);
        for (LinhaPedCompra &l : linhas) {
            if (!ligadaAoItem(l, item))
                continue;
            if (mesmoValor(l.VR_UNIT, v, casas)) {
                l.CONF_VALOR = u"F"_s;
                continue;
            }
            const double t = round2(l.VR_UNIT * params.PERC_ACEITE_VLR / 100);
            const double diff = ArredondaValor(v - l.VR_UNIT, casas);
            const QString &aceita = params.ACEITA_VLR_INF_PERC_ACEITE;
            if ((aceita == u"N"_s && std::abs(diff) > t) || (aceita == u"S"_s && diff > t)) {
                l.CONF_VALOR = u"R"_s;
                ok = false;
                continue;
            }
            l.CONF_VALOR = u"A"_s;
            if (l.SITUACAO == u"FIN"_s)
                l.SITUACAO = u"DIV"_s;
        }
    }
    return ok;
}

void AtualizaSituacaoVinculos(QList<LinhaPedCompra> &linhas)
{
    for (LinhaPedCompra &l : linhas) {
        const QString &q = l.CONF_QTD;
        const QString &v = l.CONF_VALOR;
        if (q == u"N"_s && v == u"N"_s)
            l.OBS = u"Ainda não conferido"_s;
        if (q == u"F"_s || v == u"F"_s)
            l.OBS = u"Vinculado OK"_s;
        if (q == u"A"_s || v == u"A"_s)
            l.OBS = u"Vinculado dentro da porcentagem de aceite (Qtd/Valor)"_s;
        if (q == u"P"_s)
            l.OBS = u"Vinculado, gerado novo pedido"_s;
        if (q == u"D"_s)
            l.OBS = u"Vinculado, fora do % de aceite de QTD"_s;
        if (q == u"R"_s)
            l.OBS = u"Rejeitado, quantidade recebida maior que a do pedido, fora da porcentagem "
                    "de aceite"_s;
        if (v == u"R"_s)
            l.OBS = u"Rejeitado, valor recebido fora da porcentagem de aceite"_s;
    }
}

CorVinculo CorSituacaoVinculo(const QString &obs)
{
    if (obs == u"Ainda não conferido"_s || obs.startsWith(u"Rejeitado, "_s))
        return CorVinculo::Vermelho;
    if (obs == u"Vinculado OK"_s ||
        obs == u"Vinculado dentro da porcentagem de aceite (Qtd/Valor)"_s)
        return CorVinculo::Verde;
    if (obs == u"Vinculado, gerado novo pedido"_s ||
        obs == u"Vinculado, fora do % de aceite de QTD"_s)
        return CorVinculo::Oliva;
    return CorVinculo::Padrao;
}

namespace textos_vinculo {
QString semPedidosAprovados()
{
    return u"Não existem pedidos APROVADOS para este fornecedor !"_s;
}
QString semPedidosParaProduto()
{
    return u"Não existem mais pedidos APROVADOS para este fornecedor e para este produto!"_s;
}
QString semPedidoDigitado()
{
    return u"Não existe pedido APROVADO com este código e item para este fornecedor e para este "
           "produto!"_s;
}
QString itemSemProdutoVinculado()
{
    return u"É necessário fazer o vínculo com o produto cadastrado no ERP antes de pesquisar o "
           "pedido de compra!"_s;
}
QString obrigatorioValidacao()
{
    return u"Obrigatório validação do vínculo do pedido de compra!"_s;
}
} // namespace textos_vinculo

// ---------------------------------------------------------------------------------------------
// The link of one receipt

void VinculoPedidosCompra::Limpa()
{
    cdsPedCompra.clear();
    cdsPedidosVinculados.clear();
    validado_ = false;
}

QString VinculoPedidosCompra::PerguntaPedidosJaVinculados() const
{
    const qsizetype n = cdsPedidosVinculados.size();
    if (n == 0)
        return {};
    if (n == 1)
        return u"Já existe um pedido de compra mestre vinculado no recebimento, deseja continuar "
               "e escolher novo(s) pedido(s)?"_s;
    return u"Já existem "_s + QString::number(n) +
           u" pedidos de compra vinculados no recebimento, deseja continuar e escolher novo(s) "
           "pedido(s)?"_s;
}

QList<int> VinculoPedidosCompra::LinhasDoItem(const ItemNFeVinculo &item) const
{
    QList<int> indices;
    for (int i = 0; i < cdsPedCompra.size(); ++i)
        if (ligadaAoItem(cdsPedCompra.at(i), item))
            indices << i;
    return indices;
}

void VinculoPedidosCompra::InsereVinculoPedido(const ItemPedidoCompraLista &linhaPedido,
                                               const ItemNFeVinculo &item)
{
    LinhaPedCompra l;
    l.COD_EMP = linhaPedido.COD_EMP;
    l.PEDIDO = linhaPedido.COD_PED;
    l.ITEM = linhaPedido.ITEM;
    l.UNID = linhaPedido.UNID;
    l.QTD = linhaPedido.QTD;
    l.VR_UNIT = linhaPedido.VR_UNIT;
    l.COD_PROD = linhaPedido.COD_PROD;
    l.ID_RELACAO = item.ITEM;
    l.ITEM_NFE = item.posicao;
    l.QTD_NFE = item.QtdVinc;
    l.VR_UNIT_NFE = item.VrUnitVinc;
    l.DESC_UNIT_NFE = porUnidade(item.vDesc, item.QtdVinc);
    l.COD_PROD_NFE = item.CodProd;
    l.DESC_PROD_NFE = item.Produto;
    l.DESC_PROD_VINC = item.DESC_PROD_VINC;
    cdsPedCompra << l;
    validado_ = false;
    RegistraPedidoVinculado(linhaPedido.COD_EMP, linhaPedido.COD_PED);
}

void VinculoPedidosCompra::RegistraPedidoVinculado(int empresa, int pedido)
{
    for (PedidoVinculado &p : cdsPedidosVinculados)
        if (p.COD_EMP == empresa && p.COD_PED == pedido) {
            p.CONF_RECEBTOPARCIAL = u"N"_s;
            return;
        }
    cdsPedidosVinculados.append({empresa, pedido, u"N"_s});
    validado_ = false;
}

QStringList VinculoPedidosCompra::VinculaPedidosCompra(const ListaPedidosCompra &lista,
                                                       const QList<ItemNFeVinculo> &itens,
                                                       const QString &modo, int itemAtual)
{
    QStringList avisos;
    const bool total = modo == kTotal;
    for (const PedidoCompraLista &pedido : lista.tb_ped) {
        if (pedido.SELECIONA != u"S"_s)
            continue;
        for (const ItemPedidoCompraLista &linha : lista.linhasDoPedido(pedido.COD_EMP, pedido.COD_PED)) {
            if (!total) {
                if (itemAtual < 0 || itemAtual >= itens.size())
                    break;
                const ItemNFeVinculo &item = itens.at(itemAtual);
                if (item.ProdutoVinc <= 0 || linha.COD_PROD != item.ProdutoVinc)
                    continue;
                if (unidade(linha.UNID) != unidade(item.UnidProdCad))
                    avisos << avisoUnidade(item.Produto);
                else
                    InsereVinculoPedido(linha, item);
                continue;
            }
            const int i = itemParaLinha(linha, itens);
            if (i >= 0) {
                InsereVinculoPedido(linha, itens.at(i));
                continue;
            }
            const bool temProduto = std::any_of(itens.begin(), itens.end(), [&](const ItemNFeVinculo &it) {
                return it.ProdutoVinc > 0 && it.ProdutoVinc == linha.COD_PROD;
            });
            avisos << (temProduto ? avisoUnidade(linha.DESCRICAO) : avisoNaoLocalizado(linha.DESCRICAO));
        }
    }
    PedidoCompraConcluido = u"Não"_s;
    ExcluiLinhasSemPedido();
    AtualizaSituacaoVinculos(cdsPedCompra);
    validado_ = false;
    return avisos;
}

QStringList VinculoPedidosCompra::AplicaConsultaConcluida(const ListaPedidosCompra &lista,
                                                          const QList<ItemNFeVinculo> &itens)
{
    if (PedidoCompraConcluido != u"Sim"_s)
        return {};
    cdsPedCompra.clear();
    cdsPedidosVinculados.clear();
    return VinculaPedidosCompra(lista, itens, kTotal);
}

VinculoPedidosCompra::ResultadoDigitado
VinculoPedidosCompra::VinculaPedidoDigitado(int indiceLinha, ListaPedidosCompra encontrados,
                                            const QList<ItemNFeVinculo> &itens, int itemAtual)
{
    ResultadoDigitado r;
    if (indiceLinha < 0 || indiceLinha >= cdsPedCompra.size())
        return r;
    const LinhaPedCompra digitada = cdsPedCompra.at(indiceLinha);
    if (encontrados.isEmpty() || !encontrados.seleciona(digitada.PEDIDO)) {
        cdsPedCompra[indiceLinha].PEDIDO = 0;
        cdsPedCompra[indiceLinha].ITEM = 0;
        validado_ = false;
        r.recusa = textos_vinculo::semPedidoDigitado();
        return r;
    }
    cdsPedCompra.removeAt(indiceLinha);
    r.avisos = VinculaPedidosCompra(encontrados, itens, u"Item"_s, itemAtual);
    return r;
}

int VinculoPedidosCompra::NovaLinha(const ItemNFeVinculo &item)
{
    LinhaPedCompra l;
    l.COD_PROD = item.ProdutoVinc;
    l.ID_RELACAO = item.ITEM;
    l.ITEM_NFE = item.posicao;
    l.QTD_NFE = item.QtdVinc;
    cdsPedCompra << l;
    validado_ = false;
    return int(cdsPedCompra.size()) - 1;
}

void VinculoPedidosCompra::PostaLinha(int indice, const LinhaPedCompra &linha)
{
    if (indice < 0 || indice >= cdsPedCompra.size())
        return;
    cdsPedCompra[indice] = linha;
    validado_ = false;
}

void VinculoPedidosCompra::ExcluiLinha(int indice)
{
    if (indice < 0 || indice >= cdsPedCompra.size())
        return;
    cdsPedCompra.removeAt(indice);
    removePedidosSemLinha();
    // A check made before the removal no longer holds.
    validado_ = false;
}

void VinculoPedidosCompra::ExcluiLinhasSemPedido()
{
    const qsizetype antes = cdsPedCompra.size();
    cdsPedCompra.removeIf([](const LinhaPedCompra &l) { return l.PEDIDO <= 0; });
    if (cdsPedCompra.size() != antes)
        removePedidosSemLinha();
}

void VinculoPedidosCompra::removePedidosSemLinha()
{
    cdsPedidosVinculados.removeIf([this](const PedidoVinculado &p) {
        return std::none_of(cdsPedCompra.begin(), cdsPedCompra.end(), [&](const LinhaPedCompra &l) {
            return l.COD_EMP == p.COD_EMP && l.PEDIDO == p.COD_PED;
        });
    });
}

ResultadoValidaCompras VinculoPedidosCompra::ValidaCompras(db::Database &db,
                                                           const QList<ItemNFeVinculo> &itens)
{
    ExcluiLinhasSemPedido();
    const ParametrosAceiteCompras params = LeParametrosAceiteCompras(db);
    const PedidosLidos lidos = LePedidosVinculados(db, cdsPedidosVinculados);
    return ValidaComprasSobre(itens, params, lidos);
}

ResultadoValidaCompras VinculoPedidosCompra::ValidaComprasSobre(
    const QList<ItemNFeVinculo> &itens, const ParametrosAceiteCompras &params,
    const PedidosLidos &lidos)
{
    validado_ = false;
    ExcluiLinhasSemPedido();
    // A new check starts from the link as it was made, not from an earlier check's results.
    for (LinhaPedCompra &l : cdsPedCompra) {
        l.CONF_QTD = u"N"_s;
        l.CONF_VALOR = u"N"_s;
        l.SITUACAO.clear();
        l.OBS_PEDIDO.clear();
        l.QTD_DIVERGENTE = 0;
    }
    QString mensagem;
    const QList<QtdProdutoVinculado> totais = TotalizaQtdProdutosVinculados(itens);
    if (const std::optional<QString> semVinculo = ItensComPedidoVinculado(itens, cdsPedCompra))
        junta(mensagem, *semVinculo);
    if (const std::optional<int> pedido =
            PedidosPermitemRecebimento(cdsPedidosVinculados, cdsPedCompra, lidos))
        junta(mensagem, u"Pedido de compra nº"_s + QString::number(*pedido) +
                            u" sem permissão para recebimento parcial de itens!"_s);
    if (!ValidaQuantidadePedidos(cdsPedCompra, totais, params)) {
        AtualizaSituacaoVinculos(cdsPedCompra);
        junta(mensagem, u"Existem um ou mais produtos rejeitados pelo critério de quantidade!"_s);
    }
    AtualizaSituacaoVinculos(cdsPedCompra);
    if (!ValidaValorPedidos(cdsPedCompra, itens, params)) {
        AtualizaSituacaoVinculos(cdsPedCompra);
        junta(mensagem, u"Existem um ou mais produtos rejeitados pelo critério de valor!"_s);
    }
    AtualizaSituacaoVinculos(cdsPedCompra);
    if (!mensagem.isEmpty())
        return {false, mensagem + u"\nImpossível continuar!"_s};
    validado_ = true;
    return {true, QString()};
}

} // namespace tarvo::receipt
