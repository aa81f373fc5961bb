#include "reports/orders_in_portfolio.h"

#include "framework/core/format_float.h"
#include "framework/db/database.h"
#include "framework/db/list_parameter.h"
#include "framework/db/text_collation.h"
#include "reports/order_items_read.h"
#include "reports/report_forms.h"
#include "reports/report_sheet.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <functional>
#include <map>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

namespace {

struct PedidoCarteira {
    int codigo = 0;
    QDateTime data, entrega;
    QString cliente, condPagto, vendedor, obs;
    int codVend = 0, cidade = 0, itinerario = 0;
    double vrPedido = 0;
};

struct ItemCarteira {
    const PedidoCarteira *pedido = nullptr;
    int produto = 0;
    ProdutoLido p;
    double qtd = 0, vrUnit = 0, vrTotal = 0, custo = 0;
};

struct Carteira {
    std::vector<PedidoCarteira> pedidos; // by code
    std::vector<ItemCarteira> itens;     // by order and item
};

void filtraLista(QString &sql, QVariantList &values, const QString &coluna, const QString &texto,
                 db::ListKind tipo)
{
    const db::ListParameter lista = db::parseListParameter(texto, tipo);
    if (lista.isEmpty()) {
        sql += u" AND 1 = 0"_s; // nothing listed: nothing read
        return;
    }
    if (tipo == db::ListKind::Integers && lista.holdsAll())
        return;
    sql += u" AND "_s + coluna + u" IN "_s + lista.sql;
    values << lista.values;
}

std::vector<PedidoCarteira> lePedidos(db::Database &db, const PedidosEmCarteiraArgs &a,
                                      int tipoNome)
{
    const QString data = a.PTIPODATA == 1 ? u"P.DT_ENTREGA"_s : u"P.DATA"_s;
    QString sql =
        u"SELECT P.COD_PED, P.DATA, P.DT_ENTREGA, P.COD_CLI, "_s +
        (tipoNome == 1 ? u"C.RAZAO_SOCIAL"_s : u"C.NOME_FANTASIA"_s) +
        u", P.COD_PAGTO, T.DESCRICAO, P.COD_VEND, V.NOME, P.VR_PEDIDO, P.OBS, C.CIDADE, C.ITNCOD"
        " FROM PV_PEDIDO P"
        " LEFT JOIN TCLIENTES C ON C.COD_EMP = P.COD_EMP AND C.COD_CLI = P.COD_CLI"
        " LEFT JOIN TCPG T ON T.COD_EMP = P.COD_EMP AND T.COD_PAGTO = P.COD_PAGTO"
        " LEFT JOIN VD_VENDEDOR V ON V.COD_EMP = P.COD_EMP AND V.COD_VEND = P.COD_VEND"
        " WHERE P.COD_EMP = ? AND "_s +
        data + u" >= ? AND "_s + data + u" < ?"_s;
    const LimitesPeriodo l = Limites(a.PDATA_INI, a.PDATA_FIM);
    QVariantList values{a.PCOD_EMP, l.inicio, l.fimAberto};
    const std::pair<int, const char *> codigos[] = {{a.PCOD_DIV, " AND P.COD_DIV = ?"},
                                                    {a.PVENDEDOR, " AND P.COD_VEND = ?"}};
    for (const auto &[codigo, condicao] : codigos)
        if (codigo != 0) {
            sql += QLatin1String(condicao);
            values << codigo;
        }
    filtraLista(sql, values, u"P.TIPO_MOVTO"_s, a.PTIPOMOVTO, db::ListKind::Integers);
    filtraLista(sql, values, u"P.SITUACAO"_s, a.PSITUACAO, db::ListKind::Texts);
    if (a.PBLOQ_TIPO_MOVTO == u"S"_s)
        sql += u" AND P.PED_BLOQUEADO_TPMOVTO = 'S'"_s;
    if (a.PBLOQ_REG_CRED == u"S"_s)
        sql += u" AND EXISTS (SELECT 1 FROM PV_PEDIDO_FATURAMENTO F WHERE F.COD_EMP = P.COD_EMP"
               " AND F.COD_PED = P.COD_PED AND COALESCE(F.REGRA_CREDITO, 'N') <> 'S')"_s;
    QSqlQuery q = db.exec(sql + u" ORDER BY P.COD_PED"_s, values);
    std::vector<PedidoCarteira> out;
    const auto codigoNome = [&](int c, int n) {
        return q.value(c).toString() + u" - "_s + q.value(n).toString();
    };
    while (q.next())
        out.push_back({.codigo = q.value(0).toInt(),
                       .data = q.value(1).toDateTime(),
                       .entrega = q.value(2).toDateTime(),
                       .cliente = codigoNome(3, 4),
                       .condPagto = q.value(5).isNull() ? QString() : codigoNome(5, 6),
                       .vendedor = codigoNome(7, 8),
                       .obs = q.value(10).toString(),
                       .codVend = q.value(7).toInt(),
                       .cidade = q.value(11).toInt(),
                       .itinerario = q.value(12).toInt(),
                       .vrPedido = q.value(9).toDouble()});
    return out;
}

Carteira leCarteira(db::Database &db, const PedidosEmCarteiraArgs &a, int tipoNome = 0)
{
    Carteira c;
    c.pedidos = lePedidos(db, a, tipoNome);
    QHash<int, const PedidoCarteira *> porCodigo;
    QList<int> codigos;
    for (const PedidoCarteira &p : c.pedidos) {
        porCodigo.insert(p.codigo, &p);
        codigos << p.codigo;
    }
    const ItensLidos lidos = LeItensDosPedidos(db, a.PCOD_EMP, codigos, false);
    const QList<int> classes = db::parseListParameter(a.PCLASSE, db::ListKind::Integers).codes();
    for (const ItemLido &i : lidos.itens) {
        if (i.codigo.isNull())
            continue;
        const ProdutoLido p = lidos.produtos.value(i.codigo.toInt());
        if ((!classes.isEmpty() && !classes.contains(p.classe)) ||
            (a.PFORNECEDOR != 0 && p.fornecedor != a.PFORNECEDOR))
            continue;
        c.itens.push_back({porCodigo.value(i.pedido), i.codigo.toInt(), p, i.qtd.toDouble(),
                           i.vrUnit.toDouble(), i.vrTotal, i.qtd.toDouble() * i.vrCusto});
    }
    return c;
}

QString produtoTexto(const ProdutoLido &p)
{
    return p.codigoExibicao + u" - "_s + p.descricao;
}

struct Resumo {
    QString nome;
    int codigo = 0;
    QSet<int> pedidos;
    double valor = 0, pesoLiq = 0, pesoBruto = 0, custo = 0;
};

// The counted items summed per key, with shares of the whole and profitability, in the order
// asked; `chave` gives an item's code and name.
db::RowSet resume(const Carteira &c, const PedidosEmCarteiraResumoArgs &a,
                  const std::function<std::pair<int, QString>(const ItemCarteira &)> &chave,
                  const QStringList &colunasChave)
{
    std::map<int, Resumo> somas;
    double pesoTotal = 0, valorTotal = 0;
    for (const ItemCarteira &i : c.itens) {
        const auto [codigo, nome] = chave(i);
        Resumo &r = somas[codigo];
        r.codigo = codigo;
        r.nome = nome;
        r.pedidos.insert(i.pedido->codigo);
        r.valor += i.vrTotal;
        r.pesoLiq += i.qtd * i.p.pesoLiq;
        r.pesoBruto += i.qtd * i.p.pesoBruto;
        r.custo += i.custo;
        pesoTotal += i.qtd * i.p.pesoLiq;
        valorTotal += i.vrTotal;
    }
    const auto parte = [](double x, double todo) { return todo == 0 ? 0.0 : x / todo * 100; };
    std::vector<Resumo> lista;
    for (auto &[k, r] : somas)
        lista.push_back(std::move(r));
    const auto medida = [&](const Resumo &r) {
        switch (a.PORDENACAO) {
        case 1: return r.pesoLiq;
        case 2: return r.pesoBruto;
        case 3: return parte(r.valor - r.custo, r.valor);
        default: return double(r.pedidos.size());
        }
    };
    std::sort(lista.begin(), lista.end(), [&](const Resumo &x, const Resumo &y) {
        const double mx = medida(x), my = medida(y);
        if (mx != my)
            return a.PTIPO_ORDEM == 1 ? mx > my : mx < my;
        return db::compareTexts(x.nome, y.nome) < 0;
    });
    db::RowSet rows;
    rows.columns = colunasChave;
    rows.columns << QStringList{u"QTD_PEDIDOS"_s, u"VR_TOTAL_PED"_s, u"PESO_LIQ"_s,
                                u"PESO_BRUTO"_s,  u"REP_PESO"_s,     u"REP_VALOR"_s, u"RENT"_s};
    for (const Resumo &r : lista) {
        QVariantList linha{r.nome};
        if (colunasChave.size() > 1)
            linha << r.codigo;
        linha << int(r.pedidos.size()) << r.valor << r.pesoLiq << r.pesoBruto
              << parte(r.pesoLiq, pesoTotal) << parte(r.valor, valorTotal)
              << parte(r.valor - r.custo, r.valor);
        rows.rows << linha;
    }
    return rows;
}

// The company's names of one small register, by code.
QHash<int, QString> nomes(db::Database &db, const QString &sql, int empresa)
{
    QSqlQuery q = db.exec(sql, {empresa});
    QHash<int, QString> out;
    while (q.next())
        out.insert(q.value(0).toInt(), q.value(1).toString());
    return out;
}

} // namespace

db::RowSet PRC_ERP_PEDIDOS_EM_CARTEIRA_ANALITICO(
    db::Database &db, const PRC_ERP_PEDIDOS_EM_CARTEIRA_ANALITICO_Args &a)
{
    const Carteira c = leCarteira(db, a, a.PTIPO_NOME);
    db::RowSet rows;
    rows.columns = QStringList{u"COD_PED"_s,  u"DATA"_s,    u"DT_ENTREGA"_s, u"CLIENTE"_s,
                               u"COND_PAGTO"_s, u"VENDEDOR"_s, u"VR_PEDIDO"_s, u"OBS"_s,
                               u"PRODUTO"_s,  u"UNID"_s,    u"QTD"_s,        u"VR_UNIT"_s,
                               u"VR_TOTAL"_s};
    for (const ItemCarteira &i : c.itens) {
        const PedidoCarteira &p = *i.pedido;
        rows.rows << QVariantList{p.codigo,    p.data,     p.entrega,  p.cliente,
                                  p.condPagto, p.vendedor, p.vrPedido, p.obs,
                                  produtoTexto(i.p), i.p.unid, i.qtd, i.vrUnit,
                                  i.vrTotal};
    }
    return rows;
}

db::RowSet PRC_ERP_PEDIDOS_EM_CARTEIRA_SINTETICO(db::Database &db,
                                                 const PedidosEmCarteiraArgs &a)
{
    const Carteira c = leCarteira(db, a);
    std::map<int, std::pair<double, double>> somas;
    QHash<int, ProdutoLido> produtos;
    for (const ItemCarteira &i : c.itens) {
        auto &s = somas[i.produto];
        s.first += i.qtd;
        s.second += i.vrTotal;
        produtos.insert(i.produto, i.p);
    }
    db::RowSet rows;
    rows.columns =
        QStringList{u"PRODUTO"_s, u"UNID"_s, u"QTD"_s, u"VR_UNIT"_s, u"VR_TOTAL"_s};
    for (const auto &[produto, s] : somas) {
        const ProdutoLido &p = produtos[produto];
        rows.rows << QVariantList{produtoTexto(p), p.unid, s.first,
                                  s.first == 0 ? 0.0 : s.second / s.first, s.second};
    }
    std::sort(rows.rows.begin(), rows.rows.end(), [&](const QVariantList &x, const QVariantList &y) {
        return db::compareTexts(x[0].toString().section(u" - "_s, 1),
                                y[0].toString().section(u" - "_s, 1)) < 0;
    });
    return rows;
}

db::RowSet PRC_ERP_PEDIDOS_EM_CARTEIRA_CIDADE(db::Database &db,
                                              const PedidosEmCarteiraResumoArgs &a)
{
    const QHash<int, QString> cidades =
        nomes(db, u"SELECT COD_CID, DESCRICAO FROM TCIDADES WHERE COD_EMP = ?"_s, a.PCOD_EMP);
    return resume(
        leCarteira(db, a), a,
        [&](const ItemCarteira &i) {
            return std::pair(i.pedido->cidade, cidades.value(i.pedido->cidade));
        },
        {u"CIDADE"_s, u"COD_CID"_s});
}

db::RowSet PRC_ERP_PEDIDOS_EM_CARTEIRA_ITINERARIO(db::Database &db,
                                                  const PedidosEmCarteiraResumoArgs &a)
{
    const QHash<int, QString> itinerarios =
        nomes(db, u"SELECT ITNCOD, ITNDES FROM LG_ITINERARIO WHERE COD_EMP = ?"_s, a.PCOD_EMP);
    return resume(
        leCarteira(db, a), a,
        [&](const ItemCarteira &i) {
            return std::pair(i.pedido->itinerario, itinerarios.value(i.pedido->itinerario));
        },
        {u"ITINERARIO"_s});
}

db::RowSet PRC_ERP_PEDIDOS_EM_CARTEIRA_VENDEDOR(db::Database &db,
                                                const PedidosEmCarteiraResumoArgs &a)
{
    return resume(
        leCarteira(db, a), a,
        [](const ItemCarteira &i) {
            return std::pair(i.pedido->codVend, i.pedido->vendedor.section(u" - "_s, 1));
        },
        {u"VENDEDOR"_s, u"COD_VEND"_s});
}

namespace {

const QString kValorCarteira = QStringLiteral("#,0.00;(#,0.00)");
const QString kPesoCarteira = QStringLiteral("#,0.000;-#,0.000");
const QString kPercentual = QStringLiteral("#,0.00;-#,0.00");

QString tituloCarteira(LayoutCarteira l)
{
    switch (l) {
    case LayoutCarteira::Analitico: return u"Pedidos em Carteira - Analítico"_s;
    case LayoutCarteira::Sintetico: return u"Pedidos em Carteira - Sintético"_s;
    case LayoutCarteira::Cidade: return u"Pedidos em Carteira - Cidades"_s;
    case LayoutCarteira::Itinerario: return u"Pedidos em Carteira - Itinerário"_s;
    case LayoutCarteira::Vendedor: return u"Pedidos em Carteira - Vendedor"_s;
    }
    return {};
}

void cabecalhoCarteira(FolhaRelatorio &f, LayoutCarteira l, const CabecalhoCarteira &cab)
{
    f.canvas.newPage();
    f.y = 10;
    f.texto(10, u":: ERP - Tarvo ::"_s);
    f.direita(200, 60, u"Emissão   : "_s + cab.emissao.toString(u"dd/MM/yyyy hh:mm"_s));
    f.y += 5;
    f.negrito(60, tituloCarteira(l));
    f.direita(200, 40, u"Página    : "_s + QString::number(f.canvas.pageNumber()));
    f.y += 6;
    const QString linhas[] = {
        u"Filial    : "_s + cab.filial,
        u"Período   : "_s + cab.ini.toString(u"dd/MM/yyyy"_s) + u" à "_s +
            cab.fim.toString(u"dd/MM/yyyy"_s),
        u"Tipo Movto: "_s + cab.tiposMovto,
        u"Vendedor  : "_s + cab.vendedor,
        u"Situação  : "_s + cab.situacoes,
        u"Fornecedor: "_s + cab.fornecedor};
    for (const QString &t : linhas) {
        f.texto(10, t.left(110));
        f.y += 4;
    }
    f.canvas.line(10, f.y, 200, f.y);
    f.y += 3;
}

void desenhaAnalitico(FolhaRelatorio &f, const db::RowSet &rows, const CabecalhoCarteira &cab)
{
    const auto topo = [&] {
        cabecalhoCarteira(f, LayoutCarteira::Analitico, cab);
        f.fonte.bold = true;
        const std::pair<double, const char *> titulos[] = {
            {10, "Pedido"}, {25, "Dt.Ped."}, {43, "Dt.Ent."}, {61, "Cliente"},
            {111, "Cond.Pagto."}, {143, "Vendedor"}};
        for (const auto &[x, t] : titulos)
            f.texto(x, QString::fromUtf8(t));
        f.direita(200, 20, u"Vr.Liq."_s);
        f.fonte.bold = false;
        f.y += 5;
    };
    topo();
    double total = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const auto v = [&](const char *c) { return rows.value(i, QString::fromLatin1(c)); };
        if (i == 0 || v("COD_PED") != rows.value(i - 1, u"COD_PED"_s)) {
            qsizetype n = 1; // the order's items, kept together on a page
            while (i + n < rows.size() && rows.value(i + n, u"COD_PED"_s) == v("COD_PED"))
                ++n;
            if (f.y + 14 + 4 * double(std::min<qsizetype>(n, 40)) > 280)
                topo();
            f.texto(10, v("COD_PED").toString());
            f.texto(25, DiaRelatorio(v("DATA")));
            f.texto(43, DiaRelatorio(v("DT_ENTREGA")));
            f.texto(61, v("CLIENTE").toString().left(28));
            f.texto(111, v("COND_PAGTO").toString().left(18));
            f.texto(143, v("VENDEDOR").toString().left(18));
            f.direita(200, 20, formatFloat(kValorCarteira, v("VR_PEDIDO").toDouble()));
            f.y += 4;
            f.texto(14, v("OBS").toString().left(110));
            f.y += 4;
            f.fonte.bold = true;
            f.texto(20, u"Produto"_s);
            f.texto(110, u"Unid."_s);
            f.direita(145, 22, u"Qtd."_s);
            f.direita(172, 22, u"Vr.Unit."_s);
            f.direita(200, 24, u"Vr.Total"_s);
            f.fonte.bold = false;
            f.y += 4;
        } else if (f.y > 280) {
            topo();
        }
        f.texto(20, v("PRODUTO").toString().left(50));
        f.texto(110, v("UNID").toString());
        f.direita(145, 22, formatFloat(kValorCarteira, v("QTD").toDouble()));
        f.direita(172, 22, formatFloat(kValorCarteira, v("VR_UNIT").toDouble()));
        f.direita(200, 24, formatFloat(kValorCarteira, v("VR_TOTAL").toDouble()));
        total += v("VR_TOTAL").toDouble();
        f.y += 4;
        if (i + 1 == rows.size() || rows.value(i + 1, u"COD_PED"_s) != v("COD_PED")) {
            f.canvas.line(10, f.y, 200, f.y);
            f.y += 2;
        }
    }
    f.y += 2;
    f.negrito(10, u"Total Geral:"_s);
    f.fonte.bold = true;
    f.direita(200, 30, formatFloat(kValorCarteira, total));
    f.fonte.bold = false;
}

void desenhaSintetico(FolhaRelatorio &f, const db::RowSet &rows, const CabecalhoCarteira &cab)
{
    const auto topo = [&] {
        cabecalhoCarteira(f, LayoutCarteira::Sintetico, cab);
        f.fonte.bold = true;
        f.texto(10, u"Produto"_s);
        f.texto(110, u"Unid."_s);
        f.direita(145, 22, u"Qtd."_s);
        f.direita(172, 26, u"Vr.Unit.Médio"_s);
        f.direita(200, 24, u"Vr.Total"_s);
        f.fonte.bold = false;
        f.y += 5;
    };
    topo();
    double total = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (f.y > 280)
            topo();
        const auto v = [&](const char *c) { return rows.value(i, QString::fromLatin1(c)); };
        f.texto(10, v("PRODUTO").toString().left(56));
        f.texto(110, v("UNID").toString());
        f.direita(145, 22, formatFloat(kValorCarteira, v("QTD").toDouble()));
        f.direita(172, 26, formatFloat(kValorCarteira, v("VR_UNIT").toDouble()));
        f.direita(200, 24, formatFloat(kValorCarteira, v("VR_TOTAL").toDouble()));
        total += v("VR_TOTAL").toDouble();
        f.y += 4;
    }
    f.y += 2;
    f.negrito(10, u"Total Geral:"_s);
    f.fonte.bold = true;
    f.direita(200, 30, formatFloat(kValorCarteira, total));
    f.fonte.bold = false;
}

void desenhaResumo(FolhaRelatorio &f, const db::RowSet &rows, LayoutCarteira l,
                   const CabecalhoCarteira &cab)
{
    const QString coluna = l == LayoutCarteira::Cidade       ? u"CIDADE"_s
                           : l == LayoutCarteira::Itinerario ? u"ITINERARIO"_s
                                                             : u"VENDEDOR"_s;
    const QString titulo = l == LayoutCarteira::Cidade       ? u"Cidade"_s
                           : l == LayoutCarteira::Itinerario ? u"Itinerário"_s
                                                             : u"Vendedor"_s;
    // Right edges of the measures' columns.
    const double xs[] = {78, 102, 124, 146, 162, 180, 200};
    const char *titulos[] = {"Qtd.Peds", "Valor Total", "Peso Liq.", "Peso Bruto",
                             "%Rep.Peso", "%Rep.Valor", "%Rent."};
    const auto topo = [&] {
        cabecalhoCarteira(f, l, cab);
        f.fonte.bold = true;
        f.texto(10, titulo);
        for (int c = 0; c < 7; ++c)
            f.direita(xs[c], 18, QString::fromUtf8(titulos[c]));
        f.fonte.bold = false;
        f.y += 5;
    };
    topo();
    int pedidos = 0;
    double valor = 0, liq = 0, bruto = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (f.y > 280)
            topo();
        const auto v = [&](const char *c) { return rows.value(i, QString::fromLatin1(c)); };
        f.texto(10, rows.value(i, coluna).toString().left(32));
        f.direita(xs[0], 18, v("QTD_PEDIDOS").toString());
        f.direita(xs[1], 22, formatFloat(kPesoCarteira, v("VR_TOTAL_PED").toDouble()));
        f.direita(xs[2], 20, formatFloat(kPesoCarteira, v("PESO_LIQ").toDouble()));
        f.direita(xs[3], 20, formatFloat(kPesoCarteira, v("PESO_BRUTO").toDouble()));
        f.direita(xs[4], 16, formatFloat(kPercentual, v("REP_PESO").toDouble()));
        f.direita(xs[5], 16, formatFloat(kPercentual, v("REP_VALOR").toDouble()));
        f.direita(xs[6], 18, formatFloat(kPercentual, v("RENT").toDouble()));
        pedidos += v("QTD_PEDIDOS").toInt();
        valor += v("VR_TOTAL_PED").toDouble();
        liq += v("PESO_LIQ").toDouble();
        bruto += v("PESO_BRUTO").toDouble();
        f.y += 4;
    }
    f.y += 2;
    f.fonte.bold = true;
    f.texto(10, u"Totais...:"_s);
    f.direita(xs[0], 18, QString::number(pedidos));
    f.direita(xs[1], 22, formatFloat(kPercentual, valor));
    f.direita(xs[2], 20, formatFloat(kPesoCarteira, liq));
    f.direita(xs[3], 20, formatFloat(kPesoCarteira, bruto));
    f.fonte.bold = false;
}

} // namespace

report::Document DesenhaPedidosEmCarteira(const db::RowSet &rows, LayoutCarteira layout,
                                          const CabecalhoCarteira &cab)
{
    FolhaRelatorio f(report::Orientation::Portrait, 8);
    if (layout == LayoutCarteira::Analitico)
        desenhaAnalitico(f, rows, cab);
    else if (layout == LayoutCarteira::Sintetico)
        desenhaSintetico(f, rows, cab);
    else
        desenhaResumo(f, rows, layout, cab);
    return f.canvas.takeDocument();
}

} // namespace tarvo::reports
