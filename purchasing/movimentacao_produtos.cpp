#include "purchasing/movimentacao_produtos.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "purchasing/stock_report_params.h"
#include "stock/routine_params.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>

namespace tarvo::purchasing {

using namespace Qt::StringLiterals;

namespace {

using T = QMetaType::Type;

struct Movimento {
    int produto = 0, classe = 0;
    QString exibe, descricao, descClasse;
    double vrCompraAtual = 0;
    double saldoAnt = 0, qtdEntPerso = 0, vrEntPerso = 0, qtdCompra = 0, vrCompra = 0;
    double qtdVenda = 0, vrVenda = 0, qtdSai[3] = {0, 0, 0}, vrSai[3] = {0, 0, 0};
    double fisico = 0;
    bool moveu = false;
};

struct Parametros {
    QString cfop, titulo;
    int tipos[3] = {0, 0, 0};
    QString titulos[3];
};

Parametros parametros(db::Database &db, int empresa, int filial)
{
    Parametros p;
    QSqlQuery q = db.exec(
        u"SELECT CFOP_ENTRADA_PERSO_1, DESC_ENTRADA_PERSO_1, TIPO_MOVTO_SAIDA_PERSO_1, "
        "DESC_SAIDA_PERSO_1, TIPO_MOVTO_SAIDA_PERSO_2, DESC_SAIDA_PERSO_2, "
        "TIPO_MOVTO_SAIDA_PERSO_3, DESC_SAIDA_PERSO_3 FROM CE_PARAM_REL_MOV_PRODUTOS "
        "WHERE COD_EMP = ? AND COD_DIV = ?"_s,
        {empresa, filial});
    if (q.next()) {
        p.cfop = q.value(0).toString().remove(u'.').trimmed();
        p.titulo = q.value(1).toString().trimmed();
        for (int i = 0; i < 3; ++i) {
            p.tipos[i] = q.value(2 + 2 * i).toInt();
            p.titulos[i] = q.value(3 + 2 * i).toString().trimmed();
        }
    }
    return p;
}

// The company's products of the filter, keyed by code.
QHash<int, Movimento> produtos(db::Database &db, const PRC_ERP_CONS_MOV_PRODUTOS_Args &args,
                               int empresa)
{
    QVariantList params{empresa};
    QString sql = u"SELECT P.COD_PROD, P.COD_PROD_STRING, P.DESCRICAO, P.CLASSE, C.DESCRICAO, "
                  "P.VR_COMPRA FROM CE_PRODUTOS P LEFT JOIN CE_CLASSES C ON "
                  "C.COD_EMP = P.COD_EMP AND C.COD_CLASSES = P.CLASSE WHERE P.COD_EMP = ?"_s;
    sql += FiltroListaCodigos(args.PCLASSE, u"P.CLASSE"_s, params);
    const int ativos = OpcaoParametroRelatorio(u"PATIVOS"_s, args.PATIVOS, 0, 2);
    if (ativos == 0)
        sql += u" AND COALESCE(P.INC_ICM, 'S') = 'S'"_s;
    else if (ativos == 1)
        sql += u" AND COALESCE(P.INC_ICM, 'S') <> 'S'"_s;
    QSqlQuery q = db.exec(sql, params);
    QHash<int, Movimento> out;
    while (q.next()) {
        Movimento m;
        m.produto = q.value(0).toInt();
        m.exibe = CodigoExibicao(q.value(1), q.value(0));
        m.descricao = q.value(2).toString().trimmed();
        m.classe = q.value(3).toInt();
        m.descClasse = q.value(4).toString().trimmed();
        m.vrCompraAtual = q.value(5).toDouble();
        out.insert(m.produto, m);
    }
    return out;
}

// Products are kept as text codes on entry and order items: read grouped by that text and
// matched here, so no statement joins the catalogue by a cast of its key.
Movimento *produtoDoTexto(QHash<int, Movimento> &todos, const QVariant &codigo)
{
    bool ok = false;
    const int c = codigo.toString().trimmed().toInt(&ok);
    const auto it = ok ? todos.find(c) : todos.end();
    return it == todos.end() ? nullptr : &*it;
}

void leMovimentos(db::Database &db, const PRC_ERP_CONS_MOV_PRODUTOS_Args &args,
                  QHash<int, Movimento> &todos, const Parametros &p, int empresa, int filial,
                  const QDate &inicio, const QDate &fim)
{
    const QDateTime de(inicio, QTime(0, 0)), ate(fim.addDays(1), QTime(0, 0));
    // The book balance before the period and the physical one at its end, by product key.
    const QList<int> codigos = todos.keys();
    const auto antes =
        SaldosAteData(db, empresa, filial, codigos, de, stock::QuantidadesMovimento::Fiscal);
    const auto depois =
        SaldosAteData(db, empresa, filial, codigos, ate, stock::QuantidadesMovimento::Fisica);
    for (auto it = todos.begin(); it != todos.end(); ++it) {
        it->saldoAnt = antes.value(it.key()).fiscal;
        it->fisico = depois.value(it.key()).fisico;
        it->moveu = it->saldoAnt != 0 || it->fisico != 0;
    }
    QSqlQuery compras = db.exec(u"SELECT I.PRODUTO, M.CFOP, SUM(I.QTD), SUM(I.VR_TOTAL) FROM "
                                "CE_MOVIM M JOIN CE_MOVIM_ITEM I ON I.COD_EMP = M.COD_EMP AND "
                                "I.LANC = M.LANC WHERE M.COD_EMP = ? AND M.COD_DIV = ? AND "
                                "M.DATA >= ? AND M.DATA < ? GROUP BY I.PRODUTO, M.CFOP"_s,
                                {empresa, filial, de, ate});
    while (compras.next()) {
        Movimento *m = produtoDoTexto(todos, compras.value(0));
        if (!m)
            continue;
        const bool perso = !p.cfop.isEmpty() &&
                           compras.value(1).toString().remove(u'.').trimmed() == p.cfop;
        (perso ? m->qtdEntPerso : m->qtdCompra) += compras.value(2).toDouble();
        (perso ? m->vrEntPerso : m->vrCompra) += compras.value(3).toDouble();
        m->moveu = true;
    }
    const QString data =
        OpcaoParametroRelatorio(u"PTIPO_DATA_VENDAS"_s, args.PTIPO_DATA_VENDAS, 0, 1) == 1
            ? u"P.DT_ENTREGA"_s
            : u"P.DATA"_s;
    QSqlQuery vendas =
        db.exec(u"SELECT I.COD_PROD, P.TIPO_MOVTO, SUM(I.QTD), SUM(I.VR_TOTAL) "
                "FROM PV_PEDIDO P JOIN PV_PED_ITEM I ON I.COD_EMP = P.COD_EMP AND "
                "I.COD_PED = P.COD_PED WHERE P.COD_EMP = ? AND P.COD_DIV = ? AND "
                "COALESCE(P.SITUACAO, '') = 'F' AND COALESCE(I.CANCELADO, 'N') <> 'S' AND "_s +
                    data + u" >= ? AND "_s + data + u" < ? GROUP BY I.COD_PROD, P.TIPO_MOVTO"_s,
                {empresa, filial, de, ate});
    while (vendas.next()) {
        Movimento *m = produtoDoTexto(todos, vendas.value(0));
        if (!m)
            continue;
        const int tipo = vendas.value(1).toInt();
        const double qtd = vendas.value(2).toDouble(), vr = vendas.value(3).toDouble();
        const int k = tipo > 0 ? int(std::find(p.tipos, p.tipos + 3, tipo) - p.tipos) : 3;
        if (k < 3)
            m->qtdSai[k] += qtd, m->vrSai[k] += vr;
        else
            m->qtdVenda += qtd, m->vrVenda += vr;
        m->moveu = true;
    }
}

double razao(double a, double b, double fator = 1.0)
{
    return b == 0.0 ? 0.0 : a / b * fator;
}

} // namespace

db::RowSet PRC_ERP_CONS_MOV_PRODUTOS(db::Database &db, const PRC_ERP_CONS_MOV_PRODUTOS_Args &args)
{
    const int empresa = args.PCOD_EMP;
    const int filial = args.PCOD_DIV;
    const QDate inicio = DataParametroRelatorio(u"PDATA_INI"_s, args.PDATA_INI);
    const QDate fim = DataParametroRelatorio(u"PDATA_FIM"_s, args.PDATA_FIM);
    const int ordem = OpcaoParametroRelatorio(u"PORDENACAO"_s, args.PORDENACAO, 0, 10);
    const bool desc =
        OpcaoParametroRelatorio(u"PTIPO_ORDENACAO"_s, args.PTIPO_ORDENACAO, 0, 1) == 1;
    const Parametros p = parametros(db, empresa, filial);
    QHash<int, Movimento> todos = produtos(db, args, empresa);
    leMovimentos(db, args, todos, p, empresa, filial, inicio, fim);

    db::RowSet rows;
    rows.columns = {
        u"COD_CLASSE"_s,        u"DESC_CLASSE"_s,          u"COD_PROD"_s,
        u"COD_PROD_EXIBE"_s,    u"DESC_PROD"_s,            u"SALDO_ANT"_s,
        u"QTD_ENTRADA_PERSO"_s, u"QTD_COMPRA"_s,           u"QTD_VENDA"_s,
        u"QTD_SAIDA_PERSO_1"_s, u"QTD_SAIDA_PERSO_2"_s,    u"QTD_SAIDA_PERSO_3"_s,
        u"SALDO_CONTABIL"_s,    u"SALDO_FISICO"_s,         u"QTD_QUEBRA"_s,
        u"PERC_QUEBRA"_s,       u"VR_UNIT_COMPRA"_s,       u"VR_TOTAL_COMPRA"_s,
        u"VR_UNIT_VENDA"_s,     u"VR_TOTAL_VENDA"_s,       u"VR_COMPRA_ATUAL"_s,
        u"VR_SALDO_ANT"_s,      u"VR_ENTRADA_PERSO"_s,     u"VR_SAIDA_PERSO_1"_s,
        u"VR_SAIDA_PERSO_2"_s,  u"VR_SAIDA_PERSO_3"_s,     u"VR_SALDO_FISICO"_s,
        u"LUCROS"_s,            u"PERCENTUAL_LUCRO"_s,     u"TITULO_ENTRADA_PERSO"_s,
        u"TITULO_SAIDA_PERSO_1"_s, u"TITULO_SAIDA_PERSO_2"_s, u"TITULO_SAIDA_PERSO_3"_s};
    struct Linha {
        QVariantList valores;
        QString classe, descricao;
        double chave = 0;
    };
    std::vector<Linha> linhas;
    double lucros = 0, vendas = 0;
    for (const Movimento &m : std::as_const(todos)) {
        if (!m.moveu)
            continue;
        const double contabil = m.saldoAnt + m.qtdEntPerso + m.qtdCompra - m.qtdVenda -
                                m.qtdSai[0] - m.qtdSai[1] - m.qtdSai[2];
        const double quebra = m.fisico - contabil;
        const double lucro = ArredondaValor(m.vrVenda - m.qtdVenda * m.vrCompraAtual, 2);
        lucros += lucro;
        vendas += m.vrVenda;
        QVariantList v{m.classe,
                       m.descClasse,
                       m.produto,
                       m.exibe,
                       m.descricao,
                       ArredondaValor(m.saldoAnt, 3),
                       ArredondaValor(m.qtdEntPerso, 3),
                       ArredondaValor(m.qtdCompra, 3),
                       ArredondaValor(m.qtdVenda, 3),
                       ArredondaValor(m.qtdSai[0], 3),
                       ArredondaValor(m.qtdSai[1], 3),
                       ArredondaValor(m.qtdSai[2], 3),
                       ArredondaValor(contabil, 3),
                       ArredondaValor(m.fisico, 3),
                       ArredondaValor(quebra, 3),
                       ArredondaValor(razao(quebra, contabil, 100), 2),
                       ArredondaValor(razao(m.vrCompra, m.qtdCompra), 4),
                       ArredondaValor(m.vrCompra, 2),
                       ArredondaValor(razao(m.vrVenda, m.qtdVenda), 4),
                       ArredondaValor(m.vrVenda, 2),
                       m.vrCompraAtual,
                       ArredondaValor(m.saldoAnt * m.vrCompraAtual, 2),
                       ArredondaValor(m.vrEntPerso, 2),
                       ArredondaValor(m.vrSai[0], 2),
                       ArredondaValor(m.vrSai[1], 2),
                       ArredondaValor(m.vrSai[2], 2),
                       ArredondaValor(m.fisico * m.vrCompraAtual, 2),
                       lucro,
                       0.0,
                       p.titulo,
                       p.titulos[0],
                       p.titulos[1],
                       p.titulos[2]};
        // The column of each order, in the order of the options.
        static const int kColunaOrdem[] = {-1, 2, 14, 15, 7, 17, 8, 19, 12, 13, 5};
        const double chave = ordem == 0 ? 0.0 : v.at(kColunaOrdem[ordem]).toDouble();
        linhas.push_back({std::move(v), m.descClasse, m.descricao, chave});
    }
    const double percentual = ArredondaValor(razao(lucros, vendas, 100), 2);
    std::sort(linhas.begin(), linhas.end(), [&](const Linha &a, const Linha &b) {
        if (a.classe != b.classe)
            return a.classe < b.classe;
        if (a.chave != b.chave)
            return desc ? a.chave > b.chave : a.chave < b.chave;
        if (ordem == 0 && a.descricao != b.descricao)
            return desc ? a.descricao > b.descricao : a.descricao < b.descricao;
        return a.valores.at(2).toInt() < b.valores.at(2).toInt();
    });
    for (Linha &l : linhas) {
        l.valores[28] = percentual;
        rows.rows << l.valores;
    }
    return rows;
}

db::RowSet ConsultaMovProdutos(db::Database &db, const FiltroMovProdutos &f)
{
    return PRC_ERP_CONS_MOV_PRODUTOS(db, {.PCOD_EMP = f.empresa,
                                          .PCOD_DIV = f.filial,
                                          .PDATA_INI = f.inicio,
                                          .PDATA_FIM = f.fim,
                                          .PTIPO_DATA_VENDAS = f.tipoDataVendas,
                                          .PCLASSE = f.classes.trimmed(),
                                          .PATIVOS = f.ativos,
                                          .PORDENACAO = f.ordenacao,
                                          .PTIPO_ORDENACAO = f.tipoOrdenacao});
}

db::RowSet PesquisaParametrosRelMovProdutos(db::Database &db, int empresa, const QString &texto,
                                            bool semelhanca, bool todos)
{
    QString sql = u"SELECT P.COD_DIV, D.RAZAO_SOCIAL AS FILIAL, P.CFOP_ENTRADA_PERSO_1, "
                  "P.DESC_ENTRADA_PERSO_1, P.TIPO_MOVTO_SAIDA_PERSO_1, P.DESC_SAIDA_PERSO_1, "
                  "P.TIPO_MOVTO_SAIDA_PERSO_2, P.DESC_SAIDA_PERSO_2, P.TIPO_MOVTO_SAIDA_PERSO_3, "
                  "P.DESC_SAIDA_PERSO_3, P.USUARIO_CAD, P.DATAHORA_CAD, P.USUARIO_ALT, "
                  "P.DATAHORA_ALT FROM CE_PARAM_REL_MOV_PRODUTOS P LEFT JOIN TDIVISAO D ON "
                  "D.COD_EMP = P.COD_EMP AND D.COD_DIV = P.COD_DIV WHERE P.COD_EMP = ?"_s;
    QVariantList params{empresa};
    if (!todos) {
        const QString t = texto.trimmed().toUpper();
        sql += semelhanca ? u" AND UPPER(D.RAZAO_SOCIAL)"_s + db::likeOperator()
                          : u" AND UPPER(D.RAZAO_SOCIAL) = ?"_s;
        params << (semelhanca ? db::likeContains(t) : t);
    }
    sql += u" ORDER BY P.COD_DIV"_s;
    QSqlQuery q = db.exec(sql, params);
    return db::RowSet::fromQuery(q);
}

} // namespace tarvo::purchasing
