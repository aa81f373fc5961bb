/*
 * Builds the product list with its stock per branch and posts the closing of the counted list.
 * ListaProdutos reads the filtered products, then their branch stocks, and joins the two in memory
 * by product and branch code. A quantity is addressed by its branch's position in `filiais`, so
 * the rows and the branch list of one ListaInventario belong together. FechaInventario turns the
 * rows into counts through QuantidadeFechamento, hands them to MovimentaContagens and then stamps
 * the visited products, in one transaction. JobFechamentoInventario wraps that closing for the job
 * runner.
 */
#include "stock/inventario_por_lista.h"

#include "framework/core/rounding.h"
#include "framework/db/value_slices.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "stock/product_query.h"
#include "stock/stock_rules.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>
#include <bit>
#include <map>

using namespace Qt::StringLiterals;

namespace tarvo::stock {

// A new sector alone makes the row changed. With SomenteDivergentes such a row is visited and its
// product stamped with the sector, yet it posts no movement, because none of its quantities
// differs.
bool LinhaInventario::alterada() const
{
    if (setorAlterado)
        return true;
    for (int i = 0; i < listado.size(); ++i)
        if (quantidadeAlterada(i))
            return true;
    return false;
}

void LinhaInventario::recalculaEstoque(int decimals)
{
    // Rounding after each addition keeps binary noise from building up: 0.1 + 0.2 becomes 0.3
    // again before the next branch is added.
    double soma = 0;
    for (double q : contado)
        soma = ArredondaValor(soma + q, decimals);
    estoque = soma;
}

namespace {

// The product filter of both listing statements, on CE_PRODUTOS as P and the sector as S.
QString clausulaFiltro(int company, const FiltroInventario &f, QVariantList &params)
{
    // Text and `params` grow together, since the markers are positional: a new clause must append
    // its value at the same point.
    QString where = u" WHERE P.COD_EMP = ?"_s;
    params.append(company);
    // This condition also drops products without a sector, which the LEFT JOIN otherwise keeps.
    if (!f.setor.isEmpty()) {
        where += u" AND S.DESCRICAO = ?"_s;
        params.append(f.setor);
    }
    if (f.classe > 0) {
        where += u" AND P.CLASSE = ?"_s;
        params.append(f.classe);
    }
    if (f.fabricante > 0) {
        where += u" AND P.FABRICANTE = ?"_s;
        params.append(f.fabricante);
    }
    // Any other value, 'T' included, adds no condition, so products with an INC_ICM other than 'S'
    // and 'N' are listed too.
    if (f.situacao == u"A"_s)
        where += u" AND P.INC_ICM = 'S'"_s;
    else if (f.situacao == u"I"_s)
        where += u" AND P.INC_ICM = 'N'"_s;
    return where;
}

const QString kProdutoSetor = u" FROM CE_PRODUTOS P LEFT JOIN CE_SETORESTOQUE S"
                              " ON S.COD_EMP = P.COD_EMP AND S.COD_SET = P.COD_SET"_s;

// The last-inventory stamp (and the sector, when not 0) of many products, a few statements in
// all rather than one per product. The codes go in their order and each slice is read by the
// range of its first and last codes along the key, its list kept from the index ("+ 0"): on a
// database never analysed PostgreSQL took the list for a few hundred descents of the key, dearer
// than reading all of the company's products against it, for every slice.
void carimbaProdutos(db::Database &db, int company, int codSet, QList<int> produtos,
                     const QString &userNickname, const QDateTime &carimbo)
{
    // The slice's ends serve as the range below. Unsorted codes 7, 3, 9 would search only from 7
    // to 9 and leave product 3 without its stamp.
    std::sort(produtos.begin(), produtos.end());
    db::forEachSlice(produtos, [&](const QString &marcas, const QVariantList &codigos) {
        QVariantList params{userNickname, carimbo};
        QString sql = u"UPDATE CE_PRODUTOS SET USUARIO_ULT_INV = ?, DATA_ULT_INV = ?"_s;
        if (codSet != 0) {
            sql += u", COD_SET = ?"_s;
            params.append(codSet);
        }
        params << company << codigos.first() << codigos.last();
        db.exec(sql + u" WHERE COD_EMP = ? AND COD_PROD >= ? AND COD_PROD <= ? AND COD_PROD + 0 IN ("_s +
                    marcas + u")"_s,
                params + codigos);
    });
}

} // namespace

QList<int> FiliaisInventario(db::Database &db, int company)
{
    QList<int> filiais;
    QSqlQuery b = db.exec(u"SELECT COD_DIV FROM TDIVISAO WHERE COD_EMP = ? ORDER BY COD_DIV"_s,
                          {company});
    while (b.next())
        filiais.append(b.value(0).toInt());
    return filiais;
}

ListaInventario ListaProdutos(db::Database &db, int company, const FiltroInventario &filtro)
{
    ListaInventario lista;
    lista.filiais = FiliaisInventario(db, company);
    QHash<int, int> coluna;
    for (int i = 0; i < lista.filiais.size(); ++i)
        coluna.insert(lista.filiais[i], i);

    QVariantList params;
    const QString where = clausulaFiltro(company, filtro, params);
    QSqlQuery p = db.exec(u"SELECT P.COD_PROD, P.DESCRICAO, P.UNID, P.ESTOQUE, P.COD_SET,"
                          " S.SETOR_ABREV"_s +
                              kProdutoSetor + where + u" ORDER BY P.DESCRICAO, P.COD_PROD"_s,
                          params);
    QHash<int, int> linha;
    while (p.next()) {
        LinhaInventario l;
        l.produto = p.value(0).toInt();
        l.descricao = p.value(1).toString().replace(u"   "_s, u" "_s);
        l.unidade = p.value(2).toString();
        l.estoque = p.value(3).toDouble();
        l.codSet = p.value(4).toInt();
        l.setor = p.value(5).toString();
        // A branch without a stock row for the product keeps this 0.
        l.listado = QList<double>(lista.filiais.size(), 0.0);
        // The size before the append is the position the row is about to take.
        linha.insert(l.produto, int(lista.linhas.size()));
        lista.linhas.append(std::move(l));
    }

    QVariantList stockParams;
    const QString stockWhere = clausulaFiltro(company, filtro, stockParams);
    QSqlQuery e = db.exec(u"SELECT E.COD_PROD, E.COD_FIL, E.ESTOQUE"_s + kProdutoSetor +
                              u" INNER JOIN CE_ESTOQUEFILIAL E ON E.COD_EMP = P.COD_EMP"
                              " AND E.COD_PROD = P.COD_PROD"_s +
                              stockWhere,
                          stockParams);
    while (e.next()) {
        const auto l = linha.constFind(e.value(0).toInt());
        const auto c = coluna.constFind(e.value(1).toInt());
        // The stock comes from a statement of its own, so a row may name a product or branch that
        // the earlier reads did not return; it is skipped.
        if (l != linha.constEnd() && c != coluna.constEnd())
            lista.linhas[*l].listado[*c] = e.value(2).toDouble();
    }
    for (LinhaInventario &l : lista.linhas)
        l.contado = l.listado;
    return lista;
}

std::optional<double> QuantidadeFechamento(TipoFechamento tipo, bool zerarNaoAlterados,
                                           bool alterada, double listado, double contado)
{
    if (alterada)
        return contado;
    switch (tipo) {
    case TipoFechamento::SomenteDivergentes:
        return std::nullopt;
    case TipoFechamento::ProdutosFiltrados:
        return listado;
    case TipoFechamento::TodosDivergentesEIdenticos:
        return zerarNaoAlterados ? 0.0 : listado;
    }
    return std::nullopt;
}

ResultadoFechamento FechaInventario(db::Database &db, int company, const ListaInventario &lista,
                                    TipoFechamento tipo, bool zerarNaoAlterados,
                                    const QString &userNickname, const QDateTime &agora,
                                    jobs::JobControl *control)
{
    ResultadoFechamento r;
    if (control) {
        control->setStatus(u"Aguarde..."_s);
        control->setMaximum(int(lista.linhas.size()));
    }
    // The stamp keeps minutes, as the product window shows it.
    const QDateTime carimbo(agora.date(), QTime(agora.time().hour(), agora.time().minute()));
    db::Transaction tx(db);
    // Products stamped, by the sector they take (0: they keep theirs).
    std::map<int, QList<int>> carimbos;
    QList<ContagemEstoque> contagens;
    contagens.reserve(lista.linhas.size() * lista.filiais.size());
    QHash<quint64, QString> historicos;
    // How many counts the list holds up to the end of each row, to show progress by rows.
    QList<qsizetype> ateLinha;
    ateLinha.reserve(lista.linhas.size());
    for (const LinhaInventario &l : lista.linhas) {
        if (control)
            control->checkCancel();
        // The skipped row still records the running total, so `ateLinha` keeps one entry per row
        // and progress can reach the maximum set above.
        if (tipo == TipoFechamento::SomenteDivergentes && !l.alterada()) {
            ateLinha << contagens.size();
            continue;
        }
        for (int i = 0; i < lista.filiais.size(); ++i) {
            const std::optional<double> q = QuantidadeFechamento(
                tipo, zerarNaoAlterados, l.quantidadeAlterada(i), l.listado[i], l.contado[i]);
            if (!q)
                continue;
            // Most listed quantities repeat: each history text is made once.
            const quint64 listado = std::bit_cast<quint64>(l.listado[i]);
            auto h = historicos.constFind(listado);
            if (h == historicos.constEnd())
                h = historicos.insert(listado, HistoricoFechamentoInventario(l.listado[i]));
            contagens << ContagemEstoque{lista.filiais[i], l.produto, l.unidade, *q, *h};
        }
        ateLinha << contagens.size();
        // Every visited row is stamped, whether or not it produced a count.
        carimbos[l.codSet].append(l.produto);
        ++r.produtos;
    }
    qsizetype linhasFeitas = 0;
    // Turns posted counts into finished rows. With `ateLinha` 2, 2, 5 (the second row skipped), 2
    // posted counts finish two rows and the third waits for 5. `linhasFeitas` persists between
    // calls, so no row is advanced twice.
    const auto avanca = [&](qsizetype lancadas) {
        if (!control)
            return;
        int passos = 0;
        while (linhasFeitas < ateLinha.size() && ateLinha[linhasFeitas] <= lancadas) {
            ++linhasFeitas;
            ++passos;
        }
        if (passos > 0)
            control->advance(passos);
        control->checkCancel();
    };
    MovimentaContagens(db, company, contagens, userNickname, u"0"_s, avanca);
    r.movimentos = int(contagens.size());
    // Finishes the rows still pending, which matters when there are no counts at all: every entry
    // is then 0 and all rows advance here. It is also the last chance to cancel before the stamps.
    avanca(contagens.size());
    for (const auto &[codSet, produtos] : carimbos)
        carimbaProdutos(db, company, codSet, produtos, userNickname, carimbo);
    tx.commit();
    return r;
}

jobs::Job JobFechamentoInventario(db::Database &db, int company, const ListaInventario &lista,
                                  TipoFechamento tipo, bool zerarNaoAlterados,
                                  const QString &userNickname, const QDateTime &agora,
                                  ResultadoFechamento &resultado)
{
    jobs::Job job;
    job.titulo = u"Inventário"_s;
    job.banco = &db;
    job.conexaoPropria = true;
    // The list is copied into the job, so later edits to the caller's rows do not reach the
    // closing. `resultado` is held by reference and must outlive the job.
    job.trabalho = [=, &resultado](db::Database &conexao, jobs::JobControl &control) {
        resultado = FechaInventario(conexao, company, lista, tipo, zerarNaoAlterados,
                                    userNickname, agora, &control);
    };
    return job;
}

} // namespace tarvo::stock
