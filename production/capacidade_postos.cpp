#include "production/capacidade_postos.h"

#include "framework/db/database.h"
#include "production/necessidades_producao.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>

namespace tarvo::production {

using namespace Qt::StringLiterals;

QString HorasPorExtenso(double horas)
{
    const qint64 minutos = std::llround(horas * 60.0);
    const qint64 h = minutos / 60;
    const qint64 m = minutos % 60;
    if (m == 0)
        return u"%1 horas"_s.arg(h);
    return u"%1 horas e %2 minutos"_s.arg(h).arg(m);
}

QList<PostoCapacidade> CarregaPostosCapacidade(db::Database &db, int empresa, int codPlano)
{
    QSqlQuery q = db.exec(
        u"SELECT T.COD_POSTO, T.DESCRICAO, H.QTD_HRS FROM PCP_PLANO_PRODUCAO P JOIN"
        " PCP_PLANO_PRODUCAO_ITENS I ON I.COD_EMP = P.COD_EMP AND I.COD_PLANO_PROD ="
        " P.COD_PLANO_PROD JOIN PCP_PROD_POSTO_TRAB X ON X.COD_EMP = I.COD_EMP AND X.COD_PROD ="
        " I.COD_PROD JOIN PCP_POSTO_TRAB T ON T.COD_EMP = X.COD_EMP AND T.COD_POSTO = X.COD_POSTO"
        " LEFT JOIN PCP_HRS_DISP_POSTO_TRAB H ON H.COD_EMP = P.COD_EMP AND H.COD_PARAM ="
        " P.COD_PARAM AND H.COD_POSTO = T.COD_POSTO WHERE P.COD_EMP = ? AND P.COD_PLANO_PROD = ?"
        " GROUP BY T.COD_POSTO, T.DESCRICAO, H.QTD_HRS ORDER BY T.DESCRICAO, T.COD_POSTO,"
        " H.QTD_HRS"_s,
        {empresa, codPlano});
    QList<PostoCapacidade> postos;
    while (q.next()) {
        PostoCapacidade p;
        p.codPosto = q.value(0).toInt();
        p.descricao = q.value(1).toString();
        p.qtdHrs = q.value(2).toDouble();
        if (!(p.qtdHrs > 0))
            p.critica = u" Não há horas disponíveis cadastradas para este posto neste período da"
                        " produção | "_s;
        postos << p;
    }
    // Every post's items in one read.
    QSqlQuery i = db.exec(
        u"SELECT X.COD_POSTO, I.COD_PROD, I.QTD_PRODUCAO, X.LOTE_MIN, X.CAPAC_PRODUCAO_HR,"
        " X.SETUP_MIN FROM PCP_PLANO_PRODUCAO_ITENS I JOIN PCP_PROD_POSTO_TRAB X ON X.COD_EMP ="
        " I.COD_EMP AND X.COD_PROD = I.COD_PROD WHERE I.COD_EMP = ? AND I.COD_PLANO_PROD = ?"_s,
        {empresa, codPlano});
    QHash<int, QList<ItemCapacidade>> porPosto;
    QList<int> codigos;
    while (i.next()) {
        ItemCapacidade it;
        it.produto = i.value(1).toInt();
        it.qtdProducao = i.value(2).toDouble();
        it.loteMin = i.value(3).toDouble();
        it.capacProducaoHr = i.value(4).toDouble();
        it.setupMin = i.value(5).toInt();
        porPosto[i.value(0).toInt()] << it;
        codigos << it.produto;
    }
    const QHash<int, ProdutoDescrito> d = DescreveProdutosPcp(db, empresa, codigos);
    for (QList<ItemCapacidade> &itens : porPosto) {
        for (ItemCapacidade &it : itens) {
            it.descricao = d.value(it.produto).descricao;
            it.unid = d.value(it.produto).unid;
        }
        // By description, descending.
        std::stable_sort(itens.begin(), itens.end(), [](const auto &a, const auto &b) {
            return std::pair(b.descricao, a.produto) < std::pair(a.descricao, b.produto);
        });
    }
    for (PostoCapacidade &p : postos) {
        const double h = p.qtdHrs > 0 ? p.qtdHrs : 1.0;
        p.itens = porPosto.value(p.codPosto);
        for (ItemCapacidade &it : p.itens) {
            const double c = it.capacProducaoHr > 0 ? it.capacProducaoHr : 1.0;
            it.tempoNec = it.qtdProducao / c;
            it.capacProducaoTotal = it.capacProducaoHr * h;
            it.tempoNecDesc = HorasPorExtenso(it.tempoNec);
        }
    }
    return postos;
}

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

QString TextoValidacoesCapacidade()
{
    return u"Validações efetuadas: \n\n- Cadastro de horas disponíveis no posto para o período do"
           " plano;\r- Quantidade do produto a produzir deve ser maior que o lote mínimo"
           " cadastrado;\r- Quantidade a produzir deve estar dentro da capacidade;\r- Somatória"
           " das horas necessárias dos produtos de cada posto não deve exceder a quantidade de"
           " horas disponíveis;"_s;
}

} // namespace tarvo::production
