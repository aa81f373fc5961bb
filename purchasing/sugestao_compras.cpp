#include "purchasing/sugestao_compras.h"

#include "framework/core/rounding.h"
#include "framework/db/company_keys.h"
#include "framework/db/copied_rows.h"
#include "framework/db/database.h"
#include "framework/db/dialect.h"
#include "framework/db/list_parameter.h"
#include "framework/db/row_set.h"
#include "purchasing/sugestao_compras_regras.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvo::purchasing {

using namespace Qt::StringLiterals;

namespace {

using Chave = QPair<int, int>; // branch, product

// Values by a key of 64 bits (a branch and a product) in one array, probed in place. The
// period's items look their key up some hundreds of thousands of times, and a QHash reaches a
// value through its bucket and then its node, a second scattered read for every item.
template <typename Valor>
class TabelaPlana {
public:
    static quint64 chave(int filial, int produto)
    {
        return quint64(quint32(filial)) << 32 | quint32(produto);
    }

    Valor &operator[](quint64 chave)
    {
        if (std::size_t(quantas_ + 1) * 2 > celulas_.size())
            cresce();
        Celula &c = celulas_[lugar(chave)];
        if (!c.usada) {
            c = {chave, true, Valor()};
            ++quantas_;
        }
        return c.valor;
    }

    // The key's value, or Valor() when it has none.
    Valor valor(quint64 chave) const
    {
        if (celulas_.empty())
            return Valor();
        const Celula &c = celulas_[lugar(chave)];
        return c.usada ? c.valor : Valor();
    }

private:
    struct Celula {
        quint64 chave = 0;
        bool usada = false;
        Valor valor{};
    };

    // Fibonacci hashing spreads close keys (products numbered in a row) over the whole array.
    std::size_t lugar(quint64 chave) const
    {
        const std::size_t mascara = celulas_.size() - 1;
        std::size_t i = std::size_t((chave * 0x9E3779B97F4A7C15ull) >> deslocamento_);
        while (celulas_[i].usada && celulas_[i].chave != chave)
            i = (i + 1) & mascara;
        return i;
    }

    void cresce()
    {
        std::vector<Celula> antigas(std::max<std::size_t>(64, celulas_.size() * 2));
        antigas.swap(celulas_);
        deslocamento_ = 64 - std::countr_zero(celulas_.size());
        for (Celula &c : antigas)
            if (c.usada)
                celulas_[lugar(c.chave)] = std::move(c);
    }

    std::vector<Celula> celulas_;
    qsizetype quantas_ = 0;
    int deslocamento_ = 64;
};

struct Entrada {
    int empresa = 0;
    db::ListParameter filiais, mercadorias, classes, fabricantes, tiposMovto, compradores;
    QDate dtIni, dtFim, dtCompraIni, dtCompraFim;
    int fornecedor = 0, ativos = 2, ordem = 0, qtdEstoque = 2, qtdEstoquePP = 2;
    double percEstoque = 0, percEstoquePP = 0;
    int pedComprasAberto = 0, unidade = 0, tipoCalcPP = 0, tipoSugQtd = 0, tipoSugValor = 0;
    int margem = 0;
    double varSugQtd = 0;
    QString grupoAbc, listaValor, saldoCd, utilizaFator, exibeUltCompra;
};

Entrada leEntrada(const PRC_ERP_CONS_SUGCOMPRAS_Args &a)
{
    using db::ListKind;
    const auto lista = [](const QString &texto) {
        return db::parseListParameter(texto, ListKind::Integers);
    };
    Entrada e;
    e.empresa = a.PCOD_EMP;
    e.filiais = lista(a.PCOD_DIV);
    e.mercadorias = lista(a.PMERCADORIA);
    e.classes = lista(a.PCLASSE);
    e.fabricantes = lista(a.PFABRICANTE);
    e.tiposMovto = lista(a.PTIPO_MOVTO);
    e.compradores = lista(a.PCOMPRADOR);
    e.dtIni = a.PDT_INI;
    e.dtFim = a.PDT_FIM;
    e.dtCompraIni = a.PDT_COMPRA_INI;
    e.dtCompraFim = a.PDT_COMPRA_FIM;
    e.fornecedor = a.PFORNECEDOR;
    e.ativos = a.PATIVOS;
    e.ordem = a.PORDEM;
    e.qtdEstoque = a.PQTD_ESTOQUE;
    e.qtdEstoquePP = a.PQTD_ESTOQUE_PP;
    e.percEstoque = a.PPERC_ESTOQUE;
    e.percEstoquePP = a.PPERC_ESTOQUE_PP;
    e.pedComprasAberto = a.PPED_COMPRAS_ABERTO;
    e.unidade = a.PUNID_PROD;
    e.grupoAbc = a.PGRUPO_ABC.trimmed();
    e.tipoCalcPP = a.PTIPO_CALC_PONTO_PEDIDO;
    e.tipoSugQtd = a.PTIPO_SUG_QTD;
    e.varSugQtd = a.PVAR_SUG_QTD;
    e.tipoSugValor = a.PTIPO_SUG_VALOR;
    e.listaValor = a.PCOD_LST_PRC_VALOR;
    e.margem = a.PMARGEM_LEAD_TIME;
    e.saldoCd = a.PSALDO_CD;
    e.utilizaFator = a.PUTILIZA_FATOR;
    e.exibeUltCompra = a.PEXIBE_ULT_COMPRA;
    return e;
}

// An IN condition for a list whose "all" code means no condition.
void restringe(QString &sql, QVariantList &params, const QString &column,
               const db::ListParameter &list)
{
    if (list.holdsAll())
        return;
    sql += u" AND "_s + column + u" IN "_s + list.sql;
    params += list.values;
}

struct Filial {
    QString integracao, centroForn, listaReposicao;
};

// The company's branches with the fields the suggestion uses; only the listed ones (all for
// "(000)").
std::map<int, Filial> leFiliais(db::Database &db, const Entrada &e, std::map<int, Filial> &todas)
{
    QSqlQuery q = db.exec(u"SELECT COD_DIV, COD_DIV_INTEGRACAO, COD_CENTRO_DISTRIB_FORN, "
                          "COD_LSTPRC_REPOSICAO FROM TDIVISAO WHERE COD_EMP = ?"_s,
                          {e.empresa});
    while (q.next())
        todas[q.value(0).toInt()] = {q.value(1).toString().trimmed(),
                                     q.value(2).toString().trimmed(),
                                     q.value(3).toString().trimmed()};
    std::map<int, Filial> escolhidas;
    for (const auto &[cod, f] : todas) {
        if (e.filiais.holdsAll() || e.filiais.values.contains(QVariant(qlonglong(cod))))
            escolhidas[cod] = f;
    }
    return escolhidas;
}

struct Base {
    SugestaoCompra row;
    double custoProduto = 0, custoFilial = 0;
};

// A column's texts as value(column).toString() gives them; a text repeated down the column (a
// unit, a class, a maker) is made once and shared by the rows that hold it.
class TextosDaColuna {
public:
    QString operator()(const db::RowView &linha, int coluna)
    {
        // A missing value reads the same every time: it is made once.
        if (linha.isNull(coluna)) {
            if (!nuloFeito_) {
                nulo_ = linha.value(coluna).toString();
                nuloFeito_ = true;
            }
            return nulo_;
        }
        const QByteArrayView bytes = linha.utf8(coluna);
        if (!feito_ || bytes != QByteArrayView(ultimo_.data(), qsizetype(ultimo_.size()))) {
            ultimo_.assign(bytes.data(), std::size_t(bytes.size()));
            texto_ = linha.value(coluna).toString();
            feito_ = true;
        }
        return texto_;
    }

private:
    std::string ultimo_;
    QString texto_, nulo_;
    bool feito_ = false, nuloFeito_ = false;
};

// The order of ORDER BY P.DESCRICAO || '', P.COD_PROD, D.COD_DIV on SQLite, kept for rows read
// unsorted: the rows without a description first, then by the description's bytes (SQLite's
// BINARY collation), product and branch. The descriptions are copied one after another, so
// that the sort compares them in a few pages instead of in each row's own text.
class OrdemDescricao {
public:
    void anota(const db::RowView &linha, int colunaDescricao, const SugestaoCompra &r)
    {
        const bool nula = linha.isNull(colunaDescricao);
        const QByteArrayView bytes = nula ? QByteArrayView() : linha.utf8(colunaDescricao);
        chaves_.push_back({texto_.size(), std::size_t(bytes.size()), nula, r.codProd, r.codFil,
                           chaves_.size()});
        texto_.append(bytes.data(), std::size_t(bytes.size()));
    }

    // Puts `rows`, read in the order they were noted, in this order; each row is moved once.
    void ordena(std::vector<Base> &rows)
    {
        const std::string_view texto(texto_);
        std::sort(chaves_.begin(), chaves_.end(), [texto](const Posicao &a, const Posicao &b) {
            if (a.nula != b.nula)
                return a.nula;
            const int c =
                texto.substr(a.inicio, a.tamanho).compare(texto.substr(b.inicio, b.tamanho));
            if (c != 0)
                return c < 0;
            return std::pair(a.produto, a.filial) < std::pair(b.produto, b.filial);
        });
        std::vector<Base> ordenadas;
        ordenadas.reserve(rows.size());
        for (const Posicao &c : chaves_)
            ordenadas.push_back(std::move(rows[c.linha]));
        rows = std::move(ordenadas);
    }

private:
    struct Posicao {
        std::size_t inicio, tamanho;
        bool nula;
        int produto, filial;
        std::size_t linha;
    };
    std::vector<Posicao> chaves_;
    std::string texto_;
};

// One read of the product x branch rows that pass the product filters. The joined rows take
// the company from the product's row as an expression: bound to the company itself, a database
// never analysed reads the company's (and branch's) rows of them again for each product instead
// of looking each up by its key.
std::vector<Base> leProdutosFiliais(db::Database &db, const Entrada &e)
{
    QString sql =
        u"SELECT D.COD_DIV, P.COD_PROD, P.COD_PROD_STRING, P.DESCRICAO, P.UNID, P.FATORUN, "
        "P.PE_UNID, P.FATOR, P.PE_QTD, P.PROCODBAR, COALESCE(PF.EST_MIN, P.EST_MIN, 0), "
        "COALESCE(PF.EST_MAX, P.EST_MAX, 0), COALESCE(EF.ESTOQUE, 0), "
        "COALESCE(PF.DIAS_ENTREGA, P.DIAS_ENTREGA, 0), COALESCE(PF.DIAS_ESTOQUE, 0), "
        "C.DESCRICAO, F.DESCRICAO, P.VR_COMPRA, PF.VR_COMPRA "
        "FROM CE_PRODUTOS P JOIN TDIVISAO D ON D.COD_EMP = P.COD_EMP "
        "LEFT JOIN CE_PRODUTOS_FILIAL PF ON PF.COD_EMP = P.COD_EMP + 0 AND PF.COD_FIL = D.COD_DIV "
        "AND PF.COD_PROD = P.COD_PROD "
        "LEFT JOIN CE_ESTOQUEFILIAL EF ON EF.COD_EMP = P.COD_EMP + 0 AND EF.COD_FIL = D.COD_DIV "
        "AND EF.COD_PROD = P.COD_PROD "
        "LEFT JOIN CE_CLASSES C ON C.COD_EMP = P.COD_EMP + 0 AND C.COD_CLASSES = P.CLASSE "
        "LEFT JOIN CE_FABRICANTE F ON F.COD_EMP = P.COD_EMP + 0 AND F.COD_FABRIC = P.FABRICANTE "
        "WHERE P.COD_EMP = ?"_s;
    QVariantList params{e.empresa};
    restringe(sql, params, u"D.COD_DIV"_s, e.filiais);
    restringe(sql, params, u"P.GRUPO"_s, e.mercadorias);
    restringe(sql, params, u"P.CLASSE"_s, e.classes);
    restringe(sql, params, u"P.FABRICANTE"_s, e.fabricantes);
    // Active products are the ones marked INC_ICM 'S', as the stock reports read them.
    if (e.ativos == 0)
        sql += u" AND P.INC_ICM = 'S'"_s;
    else if (e.ativos == 1)
        sql += u" AND COALESCE(P.INC_ICM, 'N') <> 'S'"_s;
    if (!e.grupoAbc.isEmpty() && e.grupoAbc != u"T"_s)
        sql += u" AND COALESCE(PF.GRUPO_ABC, P.GRUPO_ABC) = ?"_s, params << e.grupoAbc;
    if (e.fornecedor != 0) {
        sql += u" AND (P.COD_FORN = ? OR EXISTS (SELECT 1 FROM CC_REL_PROD_FORN R WHERE "
               "R.COD_EMP = P.COD_EMP AND R.COD_DIV = D.COD_DIV AND R.COD_PROD = P.COD_PROD "
               "AND R.COD_FORN = ?))"_s;
        params << e.fornecedor << e.fornecedor;
    }
    if (!e.compradores.holdsAll()) {
        sql += u" AND EXISTS (SELECT 1 FROM CC_REL_COMPRADOR_PROD B WHERE B.COD_EMP = "
               "P.COD_EMP AND B.COD_PROD = P.COD_PROD AND B.COD_COMPRADOR IN "_s +
               e.compradores.sql + u")"_s;
        params += e.compradores.values;
    }
    // By description as a value, not through its index: SQLite would otherwise visit the
    // catalogue in that index's order, one scattered page per product, instead of sorting once.
    // SQLite orders those texts by their bytes, and sorting the rows' keys here costs a part of
    // its sort of the whole wide rows; PostgreSQL orders them by the database's collation.
    const bool ordenaAqui = e.ordem != 1 && db.engine() == db::Engine::Sqlite;
    if (e.ordem == 1)
        sql += u" ORDER BY P.COD_PROD, D.COD_DIV"_s;
    else if (!ordenaAqui)
        sql += u" ORDER BY P.DESCRICAO || '', P.COD_PROD, D.COD_DIV"_s;
    std::vector<Base> out;
    OrdemDescricao ordem;
    // Each row is read where it lies (streamed from PostgreSQL while the server sends the rest)
    // into its product x branch row, with no list of values made for it.
    std::array<TextosDaColuna, 19> textos;
    db::forEachCopiedRow(db, sql, params, [&](const db::RowView &linha) {
        const auto t = [&](int i) { return textos[std::size_t(i)](linha, i); };
        Base b;
        SugestaoCompra &r = b.row;
        r.codFil = linha.toInt(0);
        r.codProd = linha.toInt(1);
        r.codProdExib = t(2).trimmed();
        if (r.codProdExib.isEmpty())
            r.codProdExib = QString::number(r.codProd);
        r.descricao = t(3);
        r.unid = t(4), r.fatorUn = t(5);
        r.peUnid = t(6), r.fator = linha.toDouble(7);
        r.peQtd = linha.toDouble(8), r.procodbar = t(9);
        r.estMin = linha.toDouble(10), r.estMax = linha.toDouble(11);
        r.estoque = linha.toDouble(12), r.leadTime = linha.toInt(13);
        r.diasEstoque = linha.toInt(14);
        r.classe = t(15), r.fabricante = t(16);
        b.custoProduto = linha.toDouble(17);
        b.custoFilial = linha.toDouble(18);
        if (ordenaAqui)
            ordem.anota(linha, 3, r);
        out.push_back(std::move(b));
    });
    if (ordenaAqui)
        ordem.ordena(out);
    return out;
}

// Sums of item quantities by branch and product; item rows keep the product as text. The
// queries name the orders first (CROSS JOIN keeps SQLite from walking every item instead).
QHash<Chave, double> somaPorFilialProduto(db::Database &db, const QString &sql,
                                          const QVariantList &params)
{
    QHash<Chave, double> out;
    QSqlQuery q = db.exec(sql, params);
    while (q.next()) {
        bool ok = false;
        const int prod = q.value(1).toString().trimmed().toInt(&ok);
        if (ok)
            out[{q.value(0).toInt(), prod}] += q.value(2).toDouble();
    }
    return out;
}

// The items of the period's orders are read by order key: a run of close order numbers as one
// range (the orders between them that are not the period's are skipped), the scattered ones in
// lists of this many.
constexpr int kLacunaNaFaixa = 8;
constexpr qsizetype kPedidosNaFaixa = 16;
constexpr qsizetype kPedidosPorLista = 100;
// The last purchases are looked for in the newest orders first, this many, then in blocks of
// at most twice the last one's size and never fewer than this (proximoBloco).
constexpr qsizetype kPedidosNoPrimeiroBloco = 500;

// The orders the next block reads: as many as, at the rate the last block found products, hold
// the ones still missing, twice over; twice the last block when it found none.
qsizetype proximoBloco(qsizetype bloco, qsizetype lidos, qsizetype achados, qsizetype faltam)
{
    if (achados <= 0)
        return bloco * 2;
    const qsizetype estimados = (faltam * lidos + achados - 1) / achados;
    return std::clamp(2 * estimados, kPedidosNoPrimeiroBloco, bloco * 2);
}

// An item's product code as a number, as QString::trimmed().toInt() reads it: a code of plain
// digits is read from its bytes, with no text made for each of the period's items.
bool codigoProduto(QByteArrayView texto, int &codigo)
{
    const QByteArrayView digitos = texto.trimmed();
    if (!digitos.isEmpty() && digitos.size() <= 9 &&
        std::all_of(digitos.begin(), digitos.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        codigo = 0;
        for (const char c : digitos)
            codigo = codigo * 10 + (c - '0');
        return true;
    }
    bool ok = false;
    codigo = QString::fromUtf8(texto).trimmed().toInt(&ok);
    return ok;
}

// Adds an item of an order with a known branch, in thousandths (the quantities' scale), exact
// as the database's SUM. Each row is read where it lies: the period's items are many times the
// catalogue, and a list of values per item cost more than the statement.
void somaItem(const db::RowView &linha, const QHash<int, int> &filialDoPedido,
              TabelaPlana<qint64> &milesimos, std::pair<int, const int *> &ultimo)
{
    // An order's items come together: its branch is looked up once for them.
    const int pedido = linha.toInt(0);
    if (!ultimo.second || ultimo.first != pedido) {
        const auto it = filialDoPedido.constFind(pedido);
        ultimo = {pedido, it == filialDoPedido.constEnd() ? nullptr : &*it};
    }
    const int *filial = ultimo.second;
    if (!filial)
        return;
    int prod = 0;
    if (codigoProduto(linha.utf8(1), prod))
        milesimos[TabelaPlana<qint64>::chave(*filial, prod)] +=
            std::llround(linha.toDouble(2) * 1000);
}

// The condition of `colunas` (leItensDosPedidos) that a range of orders binds.
const QString kFaixaDePedidos = u"COD_EMP = ? AND COD_PED >= ? AND COD_PED <= ?"_s;

// Reads the items of the given orders (sorted) that `colunas` selects: the items whose COD_EMP
// and COD_PED between its three values (kFaixaDePedidos). A run of close order numbers is read
// as one range (the orders between them that are not among these are read too; `linha` skips
// them), the scattered ones in lists of this many, by their whole keys in place of the range:
// PostgreSQL without statistics, in the plan it reuses, would rather walk the company's items
// through the product index than look a list of orders up in the key's.
void leItensDosPedidos(db::Database &db, int empresa, const QString &colunas,
                       const QList<int> &pedidos,
                       const std::function<void(const db::RowView &)> &linha)
{
    QList<int> avulsos;
    for (qsizetype i = 0; i < pedidos.size();) {
        qsizetype j = i;
        while (j + 1 < pedidos.size() && pedidos.at(j + 1) - pedidos.at(j) <= kLacunaNaFaixa)
            ++j;
        if (j - i + 1 >= kPedidosNaFaixa)
            db::forEachCopiedRow(db, colunas, {empresa, pedidos.at(i), pedidos.at(j)}, linha);
        else
            avulsos += pedidos.mid(i, j - i + 1);
        i = j + 1;
    }
    QVariantList lista(kPedidosPorLista);
    for (qsizetype i = 0; i < avulsos.size(); i += kPedidosPorLista) {
        // One statement text for every list: a short one repeats its last order.
        const qsizetype ultimo = std::min(i + kPedidosPorLista, avulsos.size()) - 1;
        for (qsizetype k = 0; k < kPedidosPorLista; ++k)
            lista[k] = avulsos.at(std::min(i + k, ultimo));
        const db::CompanyKeys chaves =
            db::companyKeys(db, u"COD_EMP"_s, empresa, u"COD_PED"_s, lista);
        db::forEachCopiedRow(db, QString(colunas).replace(kFaixaDePedidos, chaves.condition),
                             chaves.values, linha);
    }
}

// Adds up, in thousandths, the items of the given orders (each order's branch named) that
// `colunas` selects (COD_PED, COD_PROD and QTD, as leItensDosPedidos reads them).
TabelaPlana<qint64> somaItensDosPedidos(db::Database &db, int empresa, const QString &colunas,
                                        const QHash<int, int> &filialDoPedido)
{
    QList<int> pedidos = filialDoPedido.keys();
    std::sort(pedidos.begin(), pedidos.end());
    TabelaPlana<qint64> milesimos;
    std::pair<int, const int *> ultimo{0, nullptr};
    leItensDosPedidos(db, empresa, colunas, pedidos, [&](const db::RowView &linha) {
        somaItem(linha, filialDoPedido, milesimos, ultimo);
    });
    return milesimos;
}

// The orders a statement selects (COD_PED, COD_DIV) by their branch.
QHash<int, int> filiaisDosPedidos(db::Database &db, const QString &sql, const QVariantList &params)
{
    QHash<int, int> filialDoPedido;
    QSqlQuery q = db.exec(sql, params);
    while (q.next())
        filialDoPedido.insert(q.value(0).toInt(), q.value(1).toInt());
    return filialDoPedido;
}

// The concluded sales of the period by branch and product, in thousandths. The period's orders
// are read first through their date, then their items by key: joined in one statement,
// PostgreSQL would hash every item of the history against a month's orders. COALESCE keeps
// the status index off: restored (sizes counted, no statistics) the concluded status, most of
// the history, is priced as narrow as the period, and its one-key index is the smaller.
TabelaPlana<qint64> consumo(db::Database &db, const Entrada &e)
{
    QString sql = u"SELECT COD_PED, COD_DIV FROM PV_PEDIDO WHERE COD_EMP = ? AND "
                  "COALESCE(SITUACAO, '') = 'F' AND DATA >= ? AND DATA < ?"_s;
    QVariantList params{e.empresa, QDateTime(e.dtIni, QTime(0, 0)),
                        QDateTime(e.dtFim.addDays(1), QTime(0, 0))};
    restringe(sql, params, u"TIPO_MOVTO"_s, e.tiposMovto);
    return somaItensDosPedidos(db, e.empresa,
                               u"SELECT COD_PED, COD_PROD, QTD FROM PV_PED_ITEM WHERE "
                               "COD_EMP = ? AND COD_PED >= ? AND COD_PED <= ? AND "
                               "COALESCE(CANCELADO, 'N') <> 'S'"_s,
                               filiaisDosPedidos(db, sql, params));
}

QHash<Chave, double> vendasEmAberto(db::Database &db, const Entrada &e)
{
    return somaPorFilialProduto(
        db,
        u"SELECT PED.COD_DIV, I.COD_PROD, SUM(I.QTD) FROM PV_PEDIDO PED "
        "CROSS JOIN PV_PED_ITEM I WHERE I.COD_EMP = PED.COD_EMP AND "
        "I.COD_PED = PED.COD_PED AND PED.COD_EMP = ? AND "
        "PED.SITUACAO IN ('A', 'S', 'P') AND COALESCE(I.CANCELADO, 'N') <> 'S' "
        "GROUP BY PED.COD_DIV, I.COD_PROD"_s,
        {e.empresa});
}

// The open purchase orders' open items by branch and product, in thousandths. The open
// orders are read first, then their items by key: joined in one statement, PostgreSQL without
// statistics would walk every item of the company's years of orders in key order.
TabelaPlana<qint64> comprasEmAberto(db::Database &db, const Entrada &e)
{
    QString sql = u"SELECT COD_PED, COD_DIV FROM CC_PEDIDO WHERE COD_EMP = ? AND "
                  "SITUACAO IN ('A', 'P', 'N')"_s;
    QVariantList params{e.empresa};
    if (e.pedComprasAberto == 1) {
        sql += u" AND DATA >= ? AND DATA < ?"_s;
        params << QDateTime(e.dtCompraIni, QTime(0, 0))
               << QDateTime(e.dtCompraFim.addDays(1), QTime(0, 0));
    }
    return somaItensDosPedidos(db, e.empresa,
                               u"SELECT COD_PED, COD_PROD, QTD FROM CC_PED_ITEM WHERE "
                               "COD_EMP = ? AND COD_PED >= ? AND COD_PED <= ? AND "
                               "COALESCE(SITUACAO, 'ABE') = 'ABE'"_s,
                               filiaisDosPedidos(db, sql, params));
}

struct UltimaCompra {
    double valor = 0, qtd = 0;
    QString data;
};

// An item's code typed otherwise than as a product's plain number, as the index
// CC_PED_ITEM_COD_DIGITADO (purchasing/schema.sql) holds them: the same text, so that both
// engines read them through it.
const QString kCodigoDigitado = u"CASE WHEN COD_PROD = '' OR COD_PROD LIKE '0%' OR "
                                "LTRIM(COD_PROD, '0123456789') <> '' THEN 1 END = 1"_s;
// The plain codes looked up by one statement: a catalogue's missing products take a few
// thousand lookups, in as few statements as the engines' bound values allow.
constexpr qsizetype kCodigosPorConsulta = 500;

// Takes out of `ultimas` the products no item of the company names (a catalogue holds many
// never bought): without this their last purchase would be looked for through every order. An
// item names a product by its plain number or by a code typed otherwise: the latter are few and
// read through their own index, the plain numbers of the products still missing looked up one
// by one in the product index, so that no pass over years of items is made. How many were
// taken out.
template <typename Ultimas>
qsizetype esqueceNuncaComprados(db::Database &db, int empresa, Ultimas &ultimas)
{
    QSet<int> comprados;
    const auto anota = [&](const db::RowView &linha) {
        int prod = 0;
        if (codigoProduto(linha.utf8(0), prod))
            comprados.insert(prod);
    };
    db::forEachCopiedRow(db,
                         u"SELECT COD_PROD FROM CC_PED_ITEM WHERE COD_EMP = ? AND "_s +
                             kCodigoDigitado,
                         {empresa}, anota);
    QList<int> faltam;
    for (auto it = ultimas.cbegin(); it != ultimas.cend(); ++it)
        if (it->ordem.first < 0 && !comprados.contains(it.key()))
            faltam.append(it.key());
    // A subquery for each code, so that each is one descent of the product index: joined,
    // PostgreSQL without statistics may hash the company's items against the list instead.
    const QString sql = u"WITH V (C) AS (VALUES "_s +
                        QStringList(kCodigosPorConsulta, u"(?)"_s).join(u", "_s) +
                        u") SELECT (SELECT I.COD_PROD FROM CC_PED_ITEM I WHERE I.COD_EMP = ? "
                        "AND I.COD_PROD = V.C LIMIT 1) FROM V"_s;
    QVariantList valores(kCodigosPorConsulta + 1);
    valores[kCodigosPorConsulta] = empresa;
    for (qsizetype i = 0; i < faltam.size(); i += kCodigosPorConsulta) {
        // One statement text for every list: a short one repeats its last code.
        const qsizetype ultimo = std::min(i + kCodigosPorConsulta, faltam.size()) - 1;
        for (qsizetype k = 0; k < kCodigosPorConsulta; ++k)
            valores[k] = QString::number(faltam.at(std::min(i + k, ultimo)));
        db::forEachCopiedRow(db, sql, valores, anota);
    }
    qsizetype fora = 0;
    for (auto it = ultimas.begin(); it != ultimas.end();) {
        if (it->ordem.first < 0 && !comprados.contains(it.key()))
            it = ultimas.erase(it), ++fora;
        else
            ++it;
    }
    return fora;
}

// Each listed product's last purchase: its item on the company's latest order not cancelled,
// by order date, order and item. The server sorts the orders (a few thousand a year); their
// items are read newest orders first, in blocks of orders sized by how many products the last
// one found (thousands of orders more than the missing ones need cost as much as the first
// blocks), by the orders' keys (bound by the company alone, SQLite would walk the product
// index, a scattered page per item), and each product keeps its latest. Once every listed
// product has one, the older orders cannot change it and are left unread. Sorting years of
// items by their order's date cost more than the rest of the suggestion together.
QHash<int, UltimaCompra> ultimasCompras(db::Database &db, const Entrada &e,
                                        const std::vector<Base> &base)
{
    QHash<int, qsizetype> posicaoDoPedido;
    QList<int> pedidos; // by date and number
    QVariantList datas;
    QSqlQuery q = db.exec(u"SELECT COD_PED, DATA FROM CC_PEDIDO WHERE COD_EMP = ? AND "
                          "SITUACAO <> 'C' ORDER BY DATA, COD_PED"_s,
                          {e.empresa});
    while (q.next()) {
        posicaoDoPedido.insert(q.value(0).toInt(), datas.size());
        pedidos.append(q.value(0).toInt());
        datas.append(q.value(1));
    }
    struct Ultima {
        std::pair<qsizetype, int> ordem{-1, 0}; // the order's place, the item; none yet
        double valor = 0, qtd = 0;
    };
    if (posicaoDoPedido.isEmpty())
        return {};
    QHash<int, Ultima> ultimas;
    for (const Base &b : base)
        ultimas[b.row.codProd]; // none yet
    qsizetype faltam = ultimas.size();
    qsizetype inicio = pedidos.size(); // the oldest order read
    std::pair<int, const qsizetype *> ultimo{0, nullptr};
    qsizetype bloco = kPedidosNoPrimeiroBloco;
    for (int blocos = 0; inicio > 0 && faltam > 0; ++blocos) {
        const qsizetype fim = inicio;
        const qsizetype faltavam = faltam;
        inicio = std::max<qsizetype>(0, inicio - bloco);
        QList<int> doBloco = pedidos.mid(inicio, fim - inicio);
        std::sort(doBloco.begin(), doBloco.end());
        leItensDosPedidos(
            db, e.empresa,
            u"SELECT COD_PED, ITEM, COD_PROD, VR_UNIT, QTD FROM CC_PED_ITEM WHERE COD_EMP = ? "
            "AND COD_PED >= ? AND COD_PED <= ?"_s,
            doBloco, [&](const db::RowView &linha) {
                // An order's items come together: its place is looked up once for them.
                const int codigo = linha.toInt(0);
                if (!ultimo.second || ultimo.first != codigo) {
                    const auto it = posicaoDoPedido.constFind(codigo);
                    ultimo = {codigo, it == posicaoDoPedido.constEnd() ? nullptr : &*it};
                }
                const qsizetype *pedido = ultimo.second;
                int prod = 0;
                // An older order within a block's range is left to its own block.
                if (!pedido || *pedido < inicio || !codigoProduto(linha.utf8(2), prod))
                    return;
                const auto it = ultimas.find(prod);
                const std::pair<qsizetype, int> ordem{*pedido, linha.toInt(1)};
                if (it == ultimas.end() || !(it->ordem < ordem))
                    return;
                if (it->ordem.first < 0)
                    --faltam;
                *it = {ordem, linha.toDouble(3), linha.toDouble(4)};
            });
        const qsizetype achados = faltavam - faltam;
        if (blocos == 1 && faltam > 0)
            faltam -= esqueceNuncaComprados(db, e.empresa, ultimas);
        bloco = proximoBloco(bloco, fim - inicio, achados, faltam);
    }
    // Each order's date is written once, shared by the products it was the last purchase of.
    std::vector<QString> textos(std::size_t(datas.size()));
    std::vector<bool> escritos(std::size_t(datas.size()));
    const auto dataDoPedido = [&](qsizetype posicao) -> const QString & {
        const auto i = std::size_t(posicao);
        if (!escritos[i]) {
            textos[i] = datas.at(posicao).toDateTime().date().toString(u"dd/MM/yyyy"_s);
            escritos[i] = true;
        }
        return textos[i];
    };
    QHash<int, UltimaCompra> out;
    out.reserve(ultimas.size());
    for (auto it = ultimas.cbegin(); it != ultimas.cend(); ++it)
        if (it->ordem.first >= 0)
            out.insert(it.key(), {it->valor, it->qtd, dataDoPedido(it->ordem.first)});
    return out;
}

// The physical balances of the given branches, by branch and product.
QHash<Chave, double> estoquesDe(db::Database &db, int empresa, const QList<int> &filiais)
{
    QHash<Chave, double> out;
    if (filiais.isEmpty())
        return out;
    QVariantList params{empresa};
    QStringList marks;
    for (int f : filiais)
        params << f, marks << u"?"_s;
    QSqlQuery q = db.exec(u"SELECT COD_FIL, COD_PROD, ESTOQUE FROM CE_ESTOQUEFILIAL WHERE "
                          "COD_EMP = ? AND COD_FIL IN ("_s +
                              marks.join(u',') + u")"_s,
                          params);
    while (q.next())
        out[{q.value(0).toInt(), q.value(1).toInt()}] = q.value(2).toDouble();
    return out;
}

QHash<QPair<QString, int>, double> precosDasListas(db::Database &db, int empresa,
                                                   const QStringList &listas)
{
    QHash<QPair<QString, int>, double> out;
    for (const QString &lista : listas) {
        QSqlQuery q = db.exec(u"SELECT COD_PROD, VR_VENDA FROM VD_LISTAPRECO_ITEM WHERE "
                              "COD_EMP = ? AND COD_LSTPRC = ?"_s,
                              {empresa, lista});
        while (q.next())
            out[{lista, q.value(0).toInt()}] = q.value(1).toDouble();
    }
    return out;
}

double pontoPedido(const SugestaoCompra &r, const Entrada &e, int dias)
{
    if (e.tipoCalcPP == 0)
        return r.consumo / std::max(dias, 1) * r.leadTime + r.estMin;
    const double q = r.consumo * (r.leadTime + e.margem);
    return q > r.estMin ? q : r.estMin;
}

bool passaEstoque(double real, double limite, int opcao, double perc)
{
    if (opcao == 0)
        return real <= limite;
    if (opcao == 1)
        return real <= limite + limite * perc / 100;
    return true;
}

// Adds the branches of each product together, keeping the first branch's CD.
std::vector<Base> agrupa(std::vector<Base> rows)
{
    std::vector<Base> out;
    QHash<int, std::size_t> pos;
    for (Base &b : rows) {
        const auto it = pos.constFind(b.row.codProd);
        if (it == pos.constEnd()) {
            pos.insert(b.row.codProd, out.size());
            b.row.codFil = 0;
            out.push_back(std::move(b));
            continue;
        }
        SugestaoCompra &t = out[*it].row;
        const SugestaoCompra &s = b.row;
        t.estMin += s.estMin, t.estMax += s.estMax, t.estoque += s.estoque;
        t.pedVendaAberto += s.pedVendaAberto, t.pedCompraAberto += s.pedCompraAberto;
        t.consumo += s.consumo, t.leadTime = std::max(t.leadTime, s.leadTime);
        t.diasEstoque = std::max(t.diasEstoque, s.diasEstoque);
    }
    return out;
}

// Rounds the quantities of every row to the display unit's three decimals; a catalogue repeats
// its quantities (zeros above all), so each distinct value is rounded once per run.
class ConversorUnidade {
public:
    explicit ConversorUnidade(int unidade) : unidade_(unidade) {}

    void converte(SugestaoCompra &r)
    {
        const double f = unidade_ == 1 && r.fator > 0   ? r.fator
                         : unidade_ == 2 && r.peQtd > 0 ? r.peQtd
                                                        : 1;
        for (double *q :
             {&r.estMin, &r.estMax, &r.pontoPedido, &r.estoque, &r.pedVendaAberto, &r.estoqueR,
              &r.pedCompraAberto, &r.consumo, &r.qtdEstoqueCd, &r.qtdDataEntrega})
            *q = arredonda(*q / f);
    }

private:
    double arredonda(double v)
    {
        const auto bits = std::bit_cast<quint64>(v); // by the bits: 0 and -0 stay apart
        auto it = arredondados_.constFind(bits);
        if (it == arredondados_.constEnd())
            it = arredondados_.insert(bits, ArredondaValor(v, 3));
        return *it;
    }

    int unidade_;
    QHash<quint64, double> arredondados_;
};

// Takes the rows' texts into the result.
db::RowSet paraResultado(const std::vector<SugestaoCompra *> &rows, bool exibeUltCompra)
{
    db::RowSet out;
    out.columns = QStringList{u"COD_FIL"_s,
                              u"COD_PROD"_s,
                              u"COD_PROD_EXIB"_s,
                              u"DESCRICAO"_s,
                              u"UNID"_s,
                              u"FATORUN"_s,
                              u"PE_UNID"_s,
                              u"FATOR"_s,
                              u"PE_QTD"_s,
                              u"PROCODBAR"_s,
                              u"EST_MIN"_s,
                              u"EST_MAX"_s,
                              u"PONTO_PEDIDO"_s,
                              u"ESTOQUE"_s,
                              u"PED_VENDA_EM_ABERTO"_s,
                              u"ESTOQUE_R"_s,
                              u"PED_COMPRA_EM_ABERTO"_s,
                              u"CONSUMO_NO_PERIODO"_s,
                              u"QTD_ESTOQUE_CD"_s,
                              u"COD_DIV_CD"_s,
                              u"QTD_COMPRA"_s,
                              u"QTD_BONIF_COMPRA"_s,
                              u"VR_UNIT_COMPRA"_s,
                              u"VR_UNIT_BASE"_s,
                              u"COD_LSTPRC"_s,
                              u"PED_GERADO"_s,
                              u"CLASSE"_s,
                              u"FABRICANTE"_s,
                              u"VR_ULT_COMPRA"_s,
                              u"QTD_ULT_COMPRA"_s,
                              u"DATA_ULT_COMPRA"_s,
                              u"QTD_DATA_ENTREGA"_s,
                              u"LEAD_TIME"_s,
                              u"DIAS_ESTOQUE"_s,
                              u"QTD_COMPRA_ORIGINAL"_s,
                              u"ICONE_ALERTA"_s,
                              u"ALERTA"_s};
    out.rows.reserve(qsizetype(rows.size()));
    // Each value is moved into its row as it is made: a row built from a list of its values
    // copied every value once more.
    for (SugestaoCompra *row : rows) {
        SugestaoCompra &r = *row;
        QVariantList &v = out.rows.emplaceBack();
        v.reserve(qsizetype(out.columns.size()));
        const auto ult = [&](auto valor) {
            v.emplaceBack(exibeUltCompra ? QVariant(std::move(valor)) : QVariant());
        };
        v.emplaceBack(r.codFil);
        v.emplaceBack(r.codProd);
        v.emplaceBack(std::move(r.codProdExib));
        v.emplaceBack(std::move(r.descricao));
        v.emplaceBack(std::move(r.unid));
        v.emplaceBack(std::move(r.fatorUn));
        v.emplaceBack(std::move(r.peUnid));
        v.emplaceBack(r.fator);
        v.emplaceBack(r.peQtd);
        v.emplaceBack(std::move(r.procodbar));
        v.emplaceBack(r.estMin);
        v.emplaceBack(r.estMax);
        v.emplaceBack(r.pontoPedido);
        v.emplaceBack(r.estoque);
        v.emplaceBack(r.pedVendaAberto);
        v.emplaceBack(r.estoqueR);
        v.emplaceBack(r.pedCompraAberto);
        v.emplaceBack(r.consumo);
        v.emplaceBack(r.qtdEstoqueCd);
        v.emplaceBack(r.codDivCd);
        v.emplaceBack(r.qtdCompra);
        v.emplaceBack(r.qtdBonif);
        v.emplaceBack(r.vrUnitCompra);
        v.emplaceBack(r.vrUnitBase);
        v.emplaceBack(std::move(r.codLstPrc));
        v.emplaceBack(std::move(r.pedGerado));
        v.emplaceBack(std::move(r.classe));
        v.emplaceBack(std::move(r.fabricante));
        ult(r.vrUltCompra);
        ult(r.qtdUltCompra);
        ult(std::move(r.dataUltCompra));
        v.emplaceBack(r.qtdDataEntrega);
        v.emplaceBack(r.leadTime);
        v.emplaceBack(r.diasEstoque);
        v.emplaceBack(r.qtdCompraOriginal);
        v.emplaceBack(r.iconeAlerta);
        v.emplaceBack(std::move(r.alerta));
    }
    return out;
}

// The CD branch of each branch: the one whose integration code its supplier-centre code names.
QHash<int, int> filiaisCd(const std::map<int, Filial> &todas)
{
    QHash<QString, int> porIntegracao;
    for (const auto &[cod, f] : todas) {
        if (!f.integracao.isEmpty())
            porIntegracao.insert(f.integracao, cod);
    }
    QHash<int, int> out;
    for (const auto &[cod, f] : todas) {
        if (!f.centroForn.isEmpty() && porIntegracao.contains(f.centroForn))
            out.insert(cod, porIntegracao.value(f.centroForn));
    }
    return out;
}

db::RowSet sugestao(db::Database &db, const PRC_ERP_CONS_SUGCOMPRAS_Args &args, bool agrupado)
{
    const Entrada e = leEntrada(args);
    if (e.filiais.isEmpty() || e.mercadorias.isEmpty() || e.classes.isEmpty() ||
        e.fabricantes.isEmpty() || e.tiposMovto.isEmpty() || e.compradores.isEmpty())
        return paraResultado({}, false);
    std::map<int, Filial> todas;
    const std::map<int, Filial> filiais = leFiliais(db, e, todas);
    std::vector<Base> base = leProdutosFiliais(db, e);
    TabelaPlana<qint64> cons = consumo(db, e); // in thousandths
    const QHash<Chave, double> vendas = vendasEmAberto(db, e);
    TabelaPlana<qint64> compras = comprasEmAberto(db, e); // in thousandths
    const QHash<int, int> cd = filiaisCd(todas);
    const QHash<Chave, double> estoqueCd = estoquesDe(db, e.empresa, [&] {
        QList<int> l;
        for (int v : cd)
            if (!l.contains(v))
                l << v;
        return l;
    }());
    QStringList listas;
    for (const auto &[cod, f] : filiais)
        if (!f.listaReposicao.isEmpty() && !listas.contains(f.listaReposicao))
            listas << f.listaReposicao;
    const auto precosReposicao = precosDasListas(db, e.empresa, listas);
    const bool precisaUltima = e.exibeUltCompra == u"S"_s || e.tipoSugValor == 1;
    const QHash<int, UltimaCompra> ultimas =
        precisaUltima ? ultimasCompras(db, e, base) : QHash<int, UltimaCompra>();

    for (Base &b : base) {
        SugestaoCompra &r = b.row;
        const Chave k{r.codFil, r.codProd};
        const quint64 chave = TabelaPlana<qint64>::chave(r.codFil, r.codProd);
        r.consumo = double(cons.valor(chave)) / 1000, r.pedVendaAberto = vendas.value(k);
        r.pedCompraAberto = double(compras.valor(chave)) / 1000;
        r.codDivCd = cd.value(r.codFil);
        r.qtdEstoqueCd = r.codDivCd ? estoqueCd.value({r.codDivCd, r.codProd}) : 0;
        const UltimaCompra u = ultimas.value(r.codProd);
        r.vrUltCompra = u.valor, r.qtdUltCompra = u.qtd, r.dataUltCompra = u.data;
        const auto fil = filiais.find(r.codFil);
        if (fil != filiais.end() && !fil->second.listaReposicao.isEmpty()) {
            r.codLstPrc = fil->second.listaReposicao;
            r.vrUnitBase = precosReposicao.value({r.codLstPrc, r.codProd});
        }
    }
    if (agrupado)
        base = agrupa(std::move(base));

    const int dias = diasDoPeriodo(e.dtIni, e.dtFim);
    const bool custoPorFilial =
        !agrupado &&
        db.scalar(u"SELECT HAB_CUSTOPORFILIAL FROM CE_PARAMETRO"_s).toString() == u"S"_s;
    // The rows that pass stay where they were read; only the cost rule looks up their costs.
    std::vector<SugestaoCompra *> rows;
    rows.reserve(base.size());
    QHash<Chave, double> custos;
    const bool precisaCusto = e.tipoSugValor == 2;
    ConversorUnidade conversor(e.unidade);
    for (Base &b : base) {
        SugestaoCompra &r = b.row;
        r.estoqueR = r.estoque - r.pedVendaAberto;
        r.pontoPedido = pontoPedido(r, e, dias);
        r.qtdDataEntrega = r.estoqueR - r.consumo / std::max(dias, 1) * r.leadTime;
        if (!passaEstoque(r.estoqueR, r.estMin, e.qtdEstoque, e.percEstoque) ||
            !passaEstoque(r.estoqueR, r.pontoPedido, e.qtdEstoquePP, e.percEstoquePP))
            continue;
        if (e.saldoCd == u"S"_s && !(r.qtdEstoqueCd > 0))
            continue;
        if (precisaCusto)
            custos.insert({r.codFil, r.codProd}, custoPorFilial ? b.custoFilial : b.custoProduto);
        r.qtdCompraOriginal = r.qtdCompra;
        conversor.converte(r);
        rows.push_back(&r);
    }

    RegrasSugestao regras;
    regras.regraQuantidade = e.tipoSugQtd, regras.variavel = e.varSugQtd;
    regras.regraValor = e.tipoSugValor, regras.listaPreco = e.listaValor;
    regras.utilizaFator = e.utilizaFator == u"S"_s;
    regras.unidade = UnidadeDestaque(std::clamp(e.unidade, 0, 2));
    regras.diasPeriodo = dias, regras.agrupado = agrupado, regras.empresa = e.empresa;
    FontesPreco fontes;
    if (e.tipoSugValor == 3)
        fontes = carregaFontesPreco(db, regras);
    // The costs were read with the product rows: no query per row here.
    fontes.custoAtual = [&custos](const SugestaoCompra &r) {
        return custos.value({r.codFil, r.codProd});
    };
    for (SugestaoCompra *r : rows)
        r->vrUnitCompra = precoNaUnidade(*r, regras.unidade);
    AplicaSugestoes(rows, regras, fontes);
    return paraResultado(rows, e.exibeUltCompra == u"S"_s);
}

} // namespace

const QStringList &colunasOpcionaisSugestao()
{
    static const QStringList cols{u"EST_MIN"_s,
                                  u"EST_MAX"_s,
                                  u"PONTO_PEDIDO"_s,
                                  u"ESTOQUE"_s,
                                  u"PED_VENDA_EM_ABERTO"_s,
                                  u"ESTOQUE_R"_s,
                                  u"PED_COMPRA_EM_ABERTO"_s,
                                  u"CONSUMO_NO_PERIODO"_s,
                                  u"QTD_BONIF_COMPRA"_s,
                                  u"DIAS_ESTOQUE"_s,
                                  u"LEAD_TIME"_s,
                                  u"QTD_DATA_ENTREGA"_s,
                                  u"QTD_ESTOQUE_CD"_s,
                                  u"COD_DIV_CD"_s,
                                  u"FABRICANTE"_s,
                                  u"CLASSE"_s,
                                  u"DATA_ULT_COMPRA"_s,
                                  u"QTD_ULT_COMPRA"_s,
                                  u"VR_ULT_COMPRA"_s,
                                  u"QTD_COMPRA_ORIGINAL"_s,
                                  u"ALERTA"_s,
                                  u"ICONE_ALERTA"_s};
    return cols;
}

const std::array<MembroColunaSugestao, 22> &membrosColunasOpcionaisSugestao()
{
    using A = PRC_ERP_ATUALIZA_CC_SUGESTAO_COLUNAS_USUARIO_Args;
    static const std::array<MembroColunaSugestao, 22> membros{
        &A::PEST_MIN,         &A::PEST_MAX,           &A::PPONTO_PEDIDO,
        &A::PESTOQUE,         &A::PPED_VENDA_EM_ABERTO, &A::PESTOQUE_R,
        &A::PPED_COMPRA_EM_ABERTO, &A::PCONSUMO_NO_PERIODO, &A::PQTD_BONIF_COMPRA,
        &A::PDIAS_ESTOQUE,    &A::PLEAD_TIME,         &A::PQTD_DATA_ENTREGA,
        &A::PQTD_ESTOQUE_CD,  &A::PCOD_DIV_CD,        &A::PFABRICANTE,
        &A::PCLASSE,          &A::PDATA_ULT_COMPRA,   &A::PQTD_ULT_COMPRA,
        &A::PVR_ULT_COMPRA,   &A::PQTD_COMPRA_ORIGINAL, &A::PALERTA,
        &A::PICONE_ALERTA};
    return membros;
}

db::RowSet PRC_ERP_CONS_SUGCOMPRAS(db::Database &db, const PRC_ERP_CONS_SUGCOMPRAS_Args &args)
{
    return sugestao(db, args, false);
}

db::RowSet PRC_ERP_CONS_SUGCOMPRAS_AGRUPADO(db::Database &db,
                                            const PRC_ERP_CONS_SUGCOMPRAS_AGRUPADO_Args &args)
{
    return sugestao(db, args, true);
}

void PRC_ERP_ATUALIZA_CC_SUGESTAO_COLUNAS_USUARIO(
    db::Database &db, const PRC_ERP_ATUALIZA_CC_SUGESTAO_COLUNAS_USUARIO_Args &args)
{
    QStringList cols{u"COD_EMP"_s, u"COD_USER"_s};
    cols += colunasOpcionaisSugestao();
    QVariantList values{args.PCOD_EMP, args.PCOD_USER};
    for (const MembroColunaSugestao membro : membrosColunasOpcionaisSugestao())
        values << (args.*membro == u"S"_s ? u"S"_s : u"N"_s);
    db.write(db.dialect().upsertSql(u"CC_SUGESTAO_COLUNAS_USUARIO"_s, {u"COD_EMP"_s, u"COD_USER"_s},
                                    cols),
             values);
}

} // namespace tarvo::purchasing
