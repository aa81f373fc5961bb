#include "invoicing/livros_fiscais.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/row_set.h"
#include "invoicing/livro_fiscal_periodo.h"
#include "invoicing/situacao_nota.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>
#include <map>
#include <vector>

namespace tarvo::invoicing {

namespace {

struct SaldoProduto {
    double qtdEntradas = 0, vrEntradas = 0, qtdSaidas = 0, vrSaidas = 0;
};

struct Produto {
    int codigo = 0;
    QString descricao, unidade, grupo;
    SaldoProduto saldo;
};

// The branch condition: every branch, or the one asked.
void filtraFilial(QString &sql, QVariantList &params, const QString &column, int filial)
{
    if (filial == 0)
        return;
    sql += QStringLiteral(" AND ") + column + QStringLiteral(" = ?");
    params << filial;
}

void somaEntradas(db::Database &db, const PeriodoFiscal &p, QHash<QString, SaldoProduto> &saldos)
{
    QString sql = QStringLiteral(
        "SELECT TRIM(IT.PRODUTO), SUM(COALESCE(IT.QTD, 0)), SUM(COALESCE(IT.VR_LV_CONTABIL, 0))"
        " FROM CE_MOVIM M JOIN CE_MOVIM_ITEM IT ON IT.COD_EMP = M.COD_EMP AND IT.LANC = M.LANC"
        " WHERE M.COD_EMP = ?");
    QVariantList params{p.empresa};
    filtraFilial(sql, params, QStringLiteral("M.COD_DIV"), p.filial);
    filtraPeriodo(sql, params, QStringLiteral("M.DATA"), p.inicio, p.fim);
    sql += QStringLiteral(" AND M.TIPO = '1' AND M.FISCAL = 'S' GROUP BY TRIM(IT.PRODUTO)");
    QSqlQuery q = db.exec(sql, params);
    while (q.next()) {
        SaldoProduto &s = saldos[q.value(0).toString()];
        s.qtdEntradas += q.value(1).toDouble();
        s.vrEntradas += q.value(2).toDouble();
    }
}

void somaSaidas(db::Database &db, const PeriodoFiscal &p, QHash<QString, SaldoProduto> &saldos)
{
    const QString data = colunaDataSaida(p.tipoData);
    QString sql = QStringLiteral("SELECT TRIM(V.PRODUTO), SUM(COALESCE(V.QTD, 0)), SUM(V.SUB_TOTAL)"
                                 " FROM VW_ERP_LIVRO_SAIDA V") +
                  notaDaLinhaDoLivro(db, false) + QStringLiteral(" WHERE V.COD_EMP = ?");
    QVariantList params{p.empresa};
    filtraFilial(sql, params, filialDaLinhaDoLivro(db), p.filial);
    filtraPeriodo(sql, params, data, p.inicio, p.fim);
    sql += QStringLiteral(" AND V.NF > 0 AND SUBSTR(V.CFOP, 1, 1) IN ('5', '6', '7') AND NOT ") +
           CondicaoNotaCancelada(QStringLiteral("N.")) +
           QStringLiteral(" AND COALESCE(N.NFE_STATUS, ' ') <> '2' GROUP BY TRIM(V.PRODUTO)");
    QSqlQuery q = db.exec(sql, params);
    while (q.next()) {
        SaldoProduto &s = saldos[q.value(0).toString()];
        s.qtdSaidas += q.value(1).toDouble();
        s.vrSaidas += q.value(2).toDouble();
    }
}

// The products of the codes moved, with their figures.
std::vector<Produto> leProdutos(db::Database &db, int company,
                                const QHash<QString, SaldoProduto> &saldos)
{
    std::map<int, SaldoProduto> porCodigo;
    for (auto it = saldos.constBegin(); it != saldos.constEnd(); ++it) {
        bool ok = false;
        const int code = it.key().toInt(&ok);
        if (!ok)
            continue;
        SaldoProduto &s = porCodigo[code];
        s.qtdEntradas += it->qtdEntradas;
        s.vrEntradas += it->vrEntradas;
        s.qtdSaidas += it->qtdSaidas;
        s.vrSaidas += it->vrSaidas;
    }
    QList<int> codes;
    for (const auto &entry : porCodigo)
        codes << entry.first;
    const QHash<int, ProdutoLivro> cadastro = LeProdutosLivro(db, company, codes);
    std::vector<Produto> out;
    for (const auto &entry : porCodigo) {
        const auto it = cadastro.constFind(entry.first);
        if (it == cadastro.constEnd())
            continue;
        out.push_back({entry.first, it->descricao, it->unidade, it->grupo, entry.second});
    }
    return out;
}

bool listado(const QString &escolha, double saldo)
{
    if (escolha == QLatin1String("S"))
        return saldo < 0;
    if (escolha == QLatin1String("N"))
        return saldo >= 0;
    return true;
}

} // namespace

db::RowSet
SP_ERP_CONSRELFISCAL_PRODUTOSPORDATA(db::Database &db,
                                     const SP_ERP_CONSRELFISCAL_PRODUTOSPORDATA_Args &args)
{
    PeriodoFiscal p = PeriodoFiscal::de(db, args.PCOD_EMP, args.PCOD_FIL, args.PDT_INI,
                                        args.PDT_FIM, args.PTIPO_DATA);
    if (args.PTODAS_FIL.trimmed() == QLatin1String("S"))
        p.filial = 0;
    const QString escolha = args.PSALDONEGAT.trimmed();
    QHash<QString, SaldoProduto> saldos;
    somaEntradas(db, p, saldos);
    somaSaidas(db, p, saldos);
    std::vector<Produto> produtos = leProdutos(db, p.empresa, saldos);
    std::sort(produtos.begin(), produtos.end(), [](const Produto &a, const Produto &b) {
        if (a.grupo != b.grupo)
            return a.grupo < b.grupo;
        if (a.descricao != b.descricao)
            return a.descricao < b.descricao;
        return a.codigo < b.codigo;
    });
    db::RowSet rows;
    rows.columns = QStringList{QStringLiteral("DESCRGRUPO"),   QStringLiteral("COD_PROD"),
                               QStringLiteral("DESCRICAO"),    QStringLiteral("UNID"),
                               QStringLiteral("QTD_ENTRADAS"), QStringLiteral("VRT_ENTRADAS"),
                               QStringLiteral("QTD_SAIDAS"),   QStringLiteral("VRT_SAIDAS"),
                               QStringLiteral("QTD_SALDO")};
    for (const Produto &prod : produtos) {
        const SaldoProduto &s = prod.saldo;
        const double saldo = ArredondaValor(s.qtdEntradas - s.qtdSaidas, 3);
        if (!listado(escolha, saldo))
            continue;
        rows.rows.append(QVariantList{
            prod.grupo.left(30), prod.codigo, prod.descricao.left(60), prod.unidade.left(5),
            ArredondaValor(s.qtdEntradas, 3), ArredondaValor(s.vrEntradas, 2),
            ArredondaValor(s.qtdSaidas, 3), ArredondaValor(s.vrSaidas, 2), saldo});
    }
    return rows;
}

} // namespace tarvo::invoicing
