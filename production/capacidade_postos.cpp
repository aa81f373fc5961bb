/*
 * Gathers a plan's quantities by work post and measures them against each post's rate and hours.
 * CarregaPostosCapacidade reads the plan's parameter, groups the plan's rows under the posts that
 * make their products, reads those posts with their hours, and then fills in descriptions, needed
 * time and total capacity. ValidaCapacidadePostos works on that result alone, without the
 * database, and appends its texts to the critiques. Loading therefore has to come first, since the
 * checks compare figures computed there.
 */
#include "production/capacidade_postos.h"

#include "framework/db/company_keys.h"
#include "framework/db/database.h"
#include "production/necessidades_producao.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>

namespace tarvo::production {

using namespace Qt::StringLiterals;

// Rounds the total to minutes before splitting it, so the minutes part stays below 60: 1.999 hours
// is 119.94 minutes, rounded to 120, giving "2 horas", while 2.5 hours gives "2 horas e 30
// minutos".
QString HorasPorExtenso(double horas)
{
    const qint64 minutos = std::llround(horas * 60.0);
    const qint64 h = minutos / 60;
    const qint64 m = minutos % 60;
    if (m == 0)
        return u"%1 horas"_s.arg(h);
    return u"%1 horas e %2 minutos"_s.arg(h).arg(m);
}

namespace {

// What each post makes of the plan's rows: the rows by the plan's key, then the posts' products
// by the products' whole keys. Joined in one statement, the plan PostgreSQL keeps after the
// fifth run, not knowing which plan, takes a plan of a few rows for a share of the whole table
// once analysed, and reads the company's posts' products whole.
QHash<int, QList<ItemCapacidade>> itensPorPosto(db::Database &db, int empresa, int codPlano)
{
    QSqlQuery i = db.exec(u"SELECT COD_PROD, QTD_PRODUCAO FROM PCP_PLANO_PRODUCAO_ITENS WHERE"
                          " COD_EMP = ? AND COD_PLANO_PROD = ? ORDER BY COD_PROD, INTERMEDIARIO"_s,
                          {empresa, codPlano});
    QHash<int, QList<double>> doPlano; // product → the quantities of its rows
    QList<int> produtos;
    while (i.next()) {
        const int produto = i.value(0).toInt();
        // Each product enters the key list once, however many rows it has; a key repeated in two
        // slices would read its posts twice and double their items.
        if (!doPlano.contains(produto))
            produtos << produto;
        doPlano[produto] << i.value(1).toDouble();
    }
    QHash<int, QList<ItemCapacidade>> porPosto;
    db::forEachCompanyKeySlice(
        db, u"COD_EMP"_s, empresa, u"COD_PROD"_s, produtos, [&](const db::CompanyKeys &k) {
            QSqlQuery x = db.exec(u"SELECT COD_POSTO, COD_PROD, LOTE_MIN, CAPAC_PRODUCAO_HR,"
                                  " SETUP_MIN FROM PCP_PROD_POSTO_TRAB WHERE "_s +
                                      k.condition,
                                  k.values);
            while (x.next()) {
                ItemCapacidade it;
                it.produto = x.value(1).toInt();
                it.loteMin = x.value(2).toDouble();
                it.capacProducaoHr = x.value(3).toDouble();
                it.setupMin = x.value(4).toInt();
                // One item per plan row, not per product: rows of 100 and 40 for a product made at
                // two posts give four items, two at each post.
                for (const double qtd : doPlano.value(it.produto)) {
                    it.qtdProducao = qtd;
                    porPosto[x.value(0).toInt()] << it;
                }
            }
        });
    return porPosto;
}

// The posts with the hours each has in the plan's period, by the posts' keys, in the order of
// their descriptions.
QList<PostoCapacidade> postosComHoras(db::Database &db, int empresa, const QVariant &codParam,
                                      QList<int> codPostos)
{
    // The codes come from a hash's keys, in no fixed order; sorting makes the slices the same from
    // run to run.
    std::sort(codPostos.begin(), codPostos.end());
    QList<PostoCapacidade> postos;
    int leituras = 0;
    db::forEachCompanyKeySlice(
        db, u"COD_EMP"_s, empresa, u"COD_POSTO"_s, codPostos,
        [&](const db::CompanyKeys &k) {
            ++leituras;
            QSqlQuery q = db.exec(
                u"SELECT T.COD_POSTO, T.DESCRICAO, H.QTD_HRS FROM PCP_POSTO_TRAB T LEFT JOIN"
                " PCP_HRS_DISP_POSTO_TRAB H ON H.COD_EMP = T.COD_EMP AND H.COD_PARAM = ? AND"
                " H.COD_POSTO = T.COD_POSTO WHERE "_s +
                    k.condition +
                    u" GROUP BY T.COD_POSTO, T.DESCRICAO, H.QTD_HRS ORDER BY T.DESCRICAO,"
                    " T.COD_POSTO, H.QTD_HRS"_s,
                QVariantList{codParam} + k.values);
            while (q.next()) {
                PostoCapacidade p;
                p.codPosto = q.value(0).toInt();
                p.descricao = q.value(1).toString();
                p.qtdHrs = q.value(2).toDouble();
                // The LEFT JOIN keeps a post without an hours row, whose NULL reads as 0. It is
                // listed with this critique instead of disappearing.
                if (!(p.qtdHrs > 0))
                    p.critica = u" Não há horas disponíveis cadastradas para este posto neste"
                                " período da produção | "_s;
                postos << p;
            }
        },
        u"T."_s);
    // A post's rows come from one read, in its order.
    if (leituras > 1)
        std::stable_sort(postos.begin(), postos.end(), [](const auto &a, const auto &b) {
            // Several reads arrive one after another, each sorted only within itself. The sort is
            // stable, so rows of one post keep the QTD_HRS order the query gave them.
            return std::pair(a.descricao, a.codPosto) < std::pair(b.descricao, b.codPosto);
        });
    return postos;
}

} // namespace

// An unknown plan gives an empty list. The posts read are exactly those that itensPorPosto found,
// so a plan whose products no post makes also gives none.
QList<PostoCapacidade> CarregaPostosCapacidade(db::Database &db, int empresa, int codPlano)
{
    QSqlQuery plano = db.exec(u"SELECT COD_PARAM FROM PCP_PLANO_PRODUCAO WHERE COD_EMP = ? AND"
                              " COD_PLANO_PROD = ?"_s,
                              {empresa, codPlano});
    if (!plano.next())
        return {};
    const QVariant codParam = plano.value(0);
    QHash<int, QList<ItemCapacidade>> porPosto = itensPorPosto(db, empresa, codPlano);
    QList<PostoCapacidade> postos = postosComHoras(db, empresa, codParam, porPosto.keys());
    QList<int> codigos;
    for (const QList<ItemCapacidade> &itens : std::as_const(porPosto))
        for (const ItemCapacidade &it : itens)
            codigos << it.produto;
    const QHash<int, ProdutoDescrito> d = DescreveProdutosPcp(db, empresa, codigos);
    for (QList<ItemCapacidade> &itens : porPosto) {
        for (ItemCapacidade &it : itens) {
            it.descricao = d.value(it.produto).descricao;
            it.unid = d.value(it.produto).unid;
        }
        // By description, descending.
        std::stable_sort(itens.begin(), itens.end(), [](const auto &a, const auto &b) {
            // The descriptions are swapped between the two sides and the products are not:
            // descriptions run from Z to A, and equal descriptions run by ascending product code.
            return std::pair(b.descricao, a.produto) < std::pair(a.descricao, b.produto);
        });
    }
    for (PostoCapacidade &p : postos) {
        // One hour stands in for the capacity figure only; p.qtdHrs itself stays 0 for the sum
        // check. A post making 50 an hour with no hours gets a total capacity of 50.
        const double h = p.qtdHrs > 0 ? p.qtdHrs : 1.0;
        p.itens = porPosto.value(p.codPosto);
        for (ItemCapacidade &it : p.itens) {
            // Avoids dividing by zero: without a rate, 120 units count as 120 hours. The total
            // below uses the registered rate, so it stays 0 in that case.
            const double c = it.capacProducaoHr > 0 ? it.capacProducaoHr : 1.0;
            it.tempoNec = it.qtdProducao / c;
            it.capacProducaoTotal = it.capacProducaoHr * h;
            it.tempoNecDesc = HorasPorExtenso(it.tempoNec);
        }
    }
    return postos;
}

// Appends to the critiques without clearing them, so it is meant to run once per loaded list; a
// second run would repeat every text. The separate passes fix the order of an item's texts:
// minimum batch, then capacity. A quantity equal to the minimum batch or to the capacity passes.
void ValidaCapacidadePostos(QList<PostoCapacidade> &postos)
{
    for (PostoCapacidade &p : postos)
        for (ItemCapacidade &it : p.itens)
            if (it.loteMin > it.qtdProducao)
                it.critica += u" Quantidade a produzir deve ser maior que o lote mínimo | "_s;
    for (PostoCapacidade &p : postos)
        for (ItemCapacidade &it : p.itens)
            if (it.capacProducaoTotal < it.qtdProducao)
                it.critica += u" Quantidade a ser produzida é maior que a capacidade |"_s;
    for (PostoCapacidade &p : postos) {
        double soma = 0;
        for (const ItemCapacidade &it : std::as_const(p.itens))
            soma += it.tempoNec;
        if (soma > p.qtdHrs)
            p.critica += u" Somatória de horas necessárias dos itens excede o total de horas"
                         " disponíveis |"_s;
    }
}

// Describes the check made while loading (registered hours) together with the three of
// ValidaCapacidadePostos, so a change to any of them has to be carried into this text.
QString TextoValidacoesCapacidade()
{
    return u"Validações efetuadas: \n\n- Cadastro de horas disponíveis no posto para o período do"
           " plano;\r- Quantidade do produto a produzir deve ser maior que o lote mínimo"
           " cadastrado;\r- Quantidade a produzir deve estar dentro da capacidade;\r- Somatória"
           " das horas necessárias dos produtos de cada posto não deve exceder a quantidade de"
           " horas disponíveis;"_s;
}

} // namespace tarvo::production
