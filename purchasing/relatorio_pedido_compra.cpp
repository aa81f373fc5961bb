#include "purchasing/relatorio_pedido_compra.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dialect.h"
#include "framework/db/list_parameter.h"
#include "framework/report/band_report.h"
#include "purchasing/leitura_por_chaves.h"
#include "stock/grouped_report_drawing.h"

#include <QSqlQuery>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace tarvo::purchasing {

using namespace Qt::StringLiterals;

namespace {

using T = QMetaType::Type;
using report::Align;
namespace d = stock::desenho;

struct Situacao {
    const char *nome;
    const char *letra;
};
const Situacao kSituacoes[] = {{"TODOS", "TOD"},         {"ABERTO", "A"},
                               {"APROVADO", "P"},        {"CANCELADO", "C"},
                               {"FINALIZADO", "F"},      {"FINALIZADO-RECEBIDO/DIVERG.", "D"},
                               {"EM PROCESSO(EDI)", "N"}};

QString nomeSituacao(const QString &letra)
{
    for (const Situacao &s : kSituacoes)
        if (letra == QLatin1String(s.letra))
            return QString::fromUtf8(s.nome);
    return letra;
}

QDate dataParam(const QString &name, const QDate &date)
{
    if (!date.isValid())
        throw Error(u"Data inválida em @%1: \"%2\"."_s.arg(name, date.toString().left(20)));
    return date;
}

} // namespace

db::RowSet PRC_ERP_CONS_PEDIDO_COMPRA(db::Database &db, const PRC_ERP_CONS_PEDIDO_COMPRA_Args &args)
{
    const QString coluna = args.PTIPO_DT == 1 ? u"P.PREV_ENTREGA"_s : u"P.DATA"_s;
    QString sql = u"SELECT P.COD_PED, P.DATA, P.COD_FORN, F.RAZAO_SOCIAL, C.NOME, G.DESCRICAO, "
                  "P.SITUACAO, P.COD_DIV, P.VALOR FROM CC_PEDIDO P "
                  // The supplier by its code's index (FornecedorDaLinha).
                  "LEFT JOIN TFORNECEDOR F ON "_s +
                  FornecedorDaLinha(db, u"P"_s) +
                  u" "
                  "LEFT JOIN CC_COMPRADOR C ON C.COD_EMP = P.COD_EMP AND C.COD_COMPRADOR = "
                  "P.COD_COMPRADOR "
                  "LEFT JOIN TCPG G ON G.COD_EMP = P.COD_EMP AND G.COD_PAGTO = P.COD_CPG "
                  "WHERE P.COD_EMP = ? AND "_s +
                  coluna + u" >= ? AND "_s + coluna + u" < ?"_s;
    QVariantList params{args.PCOD_EMP,
                        QDateTime(dataParam(u"PDT_INI"_s, args.PDT_INI), QTime(0, 0)),
                        QDateTime(dataParam(u"PDT_FIM"_s, args.PDT_FIM).addDays(1), QTime(0, 0))};
    if (const int fornecedor = args.PCOD_FORN; fornecedor > 0) {
        sql += u" AND P.COD_FORN = ?"_s;
        params << fornecedor;
    }
    const db::ListParameter compradores =
        db::parseListParameter(args.PCOMPRADOR, db::ListKind::Integers);
    if (!compradores.holdsAll()) {
        // An empty list selects nothing, as an empty IN would.
        if (compradores.isEmpty())
            sql += u" AND 1 = 0"_s;
        else
            sql += u" AND P.COD_COMPRADOR IN "_s + compradores.sql, params += compradores.values;
    }
    const db::ListParameter situacoes = db::parseListParameter(args.PSITUACAO, db::ListKind::Texts);
    if (!situacoes.values.contains(QVariant(u"TOD"_s))) {
        if (situacoes.isEmpty())
            sql += u" AND 1 = 0"_s;
        else
            sql += u" AND P.SITUACAO IN "_s + situacoes.sql, params += situacoes.values;
    }
    // The period's orders first, then their items and the items' products by their keys.
    // Sorted here by order and item: asked of the engine, SQLite without statistics walks the
    // company's years of orders or items in key order rather than look up the period's.
    QHash<int, QVariantList> pedidos;
    QSqlQuery q = db.exec(sql, params);
    while (q.next()) {
        QVariantList p;
        for (int c = 0; c < 9; ++c)
            p << q.value(c);
        p[1] = db::toDateTime(p[1]);
        for (const int c : {3, 4, 5})
            p[c] = p[c].toString().trimmed();
        p[6] = nomeSituacao(p[6].toString().trimmed());
        pedidos.insert(q.value(0).toInt(), p);
    }
    struct Item {
        int pedido, item;
        QVariant produto, descricao, qtd, unid, unitario, total;
    };
    std::vector<Item> itens;
    LePorChaves(
        db, args.PCOD_EMP,
        u"SELECT I.COD_PED, I.ITEM, I.COD_PROD, I.DESCRICAO, I.QTD, I.UNID, I.VR_UNIT, "
        "I.VR_TOTAL FROM CC_PED_ITEM I"_s,
        u"COD_PED"_s, pedidos.keys(),
        [&](const QSqlQuery &i) {
            itens.push_back({i.value(0).toInt(), i.value(1).toInt(), i.value(2), i.value(3),
                             i.value(4), i.value(5), i.value(6), i.value(7)});
        },
        u"I."_s);
    std::sort(itens.begin(), itens.end(), [](const Item &a, const Item &b) {
        return std::pair(a.pedido, a.item) < std::pair(b.pedido, b.item);
    });
    QStringList codigos;
    for (const Item &i : itens)
        codigos << i.produto.toString();
    const QHash<int, QVariantList> produtos = ProdutosDosItens(
        db, args.PCOD_EMP, u"P.COD_PROD_STRING, P.PESO_LIQ, P.PESO_BRUTO"_s, codigos);

    db::RowSet rows;
    rows.columns = {
        u"COD_PED"_s,  u"DATA"_s,     u"COD_FORN"_s, u"NOME_FORN"_s,    u"COMPRADOR"_s, u"CPG"_s,
        u"SITUACAO"_s, u"COD_DIV"_s,  u"COD_PROD"_s, u"DESCRICAO"_s,    u"QTD"_s,       u"UNID"_s,
        u"VR_UNIT"_s,  u"VR_TOTAL"_s, u"VALOR"_s,    u"PESO_LIQUIDO"_s, u"PESO_BRUTO"_s};
    rows.rows.reserve(qsizetype(itens.size()));
    for (const Item &i : itens) {
        const QVariantList &p = pedidos[i.pedido];
        const std::optional<int> codigo = db::integerCodeValue(i.produto.toString());
        const QVariantList produto = codigo ? produtos.value(*codigo) : QVariantList();
        const QString exibe = produto.isEmpty() ? QString() : produto.at(0).toString().trimmed();
        const double qtd = i.qtd.toDouble();
        const auto peso = [&](int k) {
            return qtd * (produto.isEmpty() ? 0. : produto.at(k).toDouble());
        };
        QVariantList linha = p.mid(0, 8);
        linha << (exibe.isEmpty() ? i.produto.toString().trimmed() : exibe) << i.descricao << i.qtd
              << i.unid << i.unitario << i.total << p.at(8) << peso(1) << peso(2);
        rows.rows << linha;
    }
    return rows;
}

QStringList SituacoesPedidoCompra()
{
    QStringList out;
    for (const Situacao &s : kSituacoes)
        out << QString::fromUtf8(s.nome);
    return out;
}

QString LetraSituacaoPedidoCompra(int indice)
{
    if (indice < 0 || indice >= int(std::size(kSituacoes)))
        return {};
    return QLatin1String(kSituacoes[indice].letra);
}

QString ListaSituacoesPedidoCompra(const QList<int> &marcados)
{
    QStringList letras;
    for (int indice : marcados)
        if (const QString letra = LetraSituacaoPedidoCompra(indice); !letra.isEmpty())
            letras << u"'"_s + letra + u"'"_s;
    return u"("_s + letras.join(u","_s) + u")"_s;
}

QString ListaCompradoresPedidoCompra(const QStringList &marcados)
{
    QStringList codigos;
    for (const QString &item : marcados)
        codigos << item.section(u'-', 0, 0).trimmed();
    return u"("_s + codigos.join(u","_s) + u")"_s;
}

db::RowSet ConsultaPedidoCompras(db::Database &db, const FiltroPedidoCompras &filtro)
{
    return PRC_ERP_CONS_PEDIDO_COMPRA(db, {.PCOD_EMP = filtro.empresa,
                                           .PDT_INI = filtro.inicio,
                                           .PDT_FIM = filtro.fim,
                                           .PCOD_FORN = filtro.fornecedor,
                                           .PTIPO_DT = filtro.tipoData,
                                           .PCOMPRADOR = filtro.compradores,
                                           .PSITUACAO = filtro.situacoes});
}

report::Document ImprimePedidoCompras(const db::RowSet &rows, const CabecalhoPedidoCompras &c)
{
    const QString kQtd = u"#,0.000;-#,0.000"_s;
    const QString kUnit = u"#,0.0000000000;-#,0.0000000000"_s;
    const QString kValor = u"#,0.00;-#,0.00"_s;
    report::BandReport r(report::PageSetup::a4());
    const double w = r.setup().contentWidthMm();
    const report::Font f = d::fonte();
    const report::Font fb = d::fonte(true);
    report::Band &h = r.pageHeader().height(34);
    d::cabecalhoComum(h, w, u":: Relatório Pedido de Compras ::"_s, c.emissao);
    h.text(0, 12,
           u"Periodo : "_s + c.inicio.toString(u"dd/MM/yyyy"_s) + u" à "_s +
               c.fim.toString(u"dd/MM/yyyy"_s),
           f)
        .text(110, 12, u"Tipo Data : "_s + c.tipoData, f)
        .text(0, 16, u"Fornecedor : "_s + (c.fornecedor.isEmpty() ? u"TODOS"_s : c.fornecedor), f)
        .text(0, 20, u"Situação   : "_s + c.situacoes, f, Align::Left, w)
        .text(0, 24, u"Comprador  : "_s + c.compradores, f, Align::Left, w)
        .line(0, 29, w, 29);

    r.setGroup(u"COD_PED"_s).keepTogether = true;
    report::Band &g = r.groupHeader();
    double y = 1;
    if (c.fornecedor.isEmpty()) {
        g.text(0, y, u"Fornecedor :"_s, fb)
            .field(22, y, 20, u"COD_FORN"_s, QString(), Align::Left, f)
            .field(42, y, 120, u"NOME_FORN"_s, QString(), Align::Left, f);
        y += 4;
    }
    g.text(0, y, u"Pedido     :"_s, fb)
        .field(22, y, 25, u"COD_PED"_s, QString(), Align::Left, f)
        .text(55, y, u"Data :"_s, fb)
        .field(66, y, 25, u"DATA_TEXTO"_s, QString(), Align::Left, f)
        .text(100, y, u"Cond Pagto :"_s, fb)
        .field(122, y, 75, u"CPG"_s, QString(), Align::Left, f);
    y += 4;
    if (c.todosCompradores || c.todasSituacoes) {
        if (c.todosCompradores)
            g.text(0, y, u"Comprador :"_s, fb)
                .field(22, y, 75, u"COMPRADOR"_s, QString(), Align::Left, f);
        if (c.todasSituacoes)
            g.text(100, y, u"Situação :"_s, fb)
                .field(122, y, 75, u"SITUACAO"_s, QString(), Align::Left, f);
        y += 4;
    }
    // The column headings move up when lines above them are hidden, leaving no gap.
    g.text(0, y, u"Item"_s, fb)
        .text(28, y, u"Descrição"_s, fb)
        .text(110, y, u"Quantidade"_s, fb, Align::Right, 22)
        .text(134, y, u"Unid"_s, fb)
        .text(142, y, u"Vr.Unit."_s, fb, Align::Right, 26)
        .text(170, y, u"Vr. Prod."_s, fb, Align::Right, w - 170);
    g.height(y + 4.5);

    r.detail()
        .height(4)
        .field(0, 0.3, 27, u"COD_PROD"_s, QString(), Align::Left, f)
        .field(28, 0.3, 80, u"DESCRICAO"_s, QString(), Align::Left, f)
        .field(110, 0.3, 22, u"QTD"_s, kQtd, Align::Right, f)
        .field(134, 0.3, 8, u"UNID"_s, QString(), Align::Left, f)
        .field(142, 0.3, 26, u"VR_UNIT"_s, kUnit, Align::Right, f)
        .field(170, 0.3, w - 170, u"VR_TOTAL"_s, kValor, Align::Right, f);
    r.groupFooter()
        .height(7)
        .line(130, 0.5, w, 0.5)
        .text(130, 1.5, u"Vr. Total :"_s, fb)
        .field(150, 1.5, w - 150, u"VALOR"_s, kValor, Align::Right, fb)
        .line(0, 6, w, 6);

    report::ReportRun run(r);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        report::Row row = d::rowOf(rows, i);
        row.insert(u"DATA_TEXTO"_s, d::dataTexto(row.value(u"DATA"_s)));
        // The unit price keeps its ten places; the item's value is money, printed in cents.
        if (const QVariant v = row.value(u"VR_TOTAL"_s); !v.isNull())
            row.insert(u"VR_TOTAL"_s, ArredondaValor(v.toDouble(), 2));
        run.addRow(row);
    }
    return run.finish();
}

} // namespace tarvo::purchasing
