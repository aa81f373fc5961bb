#pragma once

// Needs against capacity: for each work post making a product of a plan, the hours the plan
// needs against the hours registered for the post in the plan's period, and each product's
// quantity against the post's minimum batch and capacity. Nothing is written.

#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::production {

// Hours as words: "2 horas e 30 minutos", "3 horas"; rounded to whole minutes, 60 minutes
// carrying into the hour.
QString HorasPorExtenso(double horas);

struct ItemCapacidade {
    int produto = 0;
    QString descricao, unid;
    double qtdProducao = 0;
    double loteMin = 0;
    double capacProducaoHr = 0;
    int setupMin = 0;
    double tempoNec = 0; // hours needed
    QString tempoNecDesc;
    double capacProducaoTotal = 0;
    QString critica;
};

struct PostoCapacidade {
    int codPosto = 0;
    QString descricao;
    double qtdHrs = 0; // 0: none registered
    QString critica;
    QList<ItemCapacidade> itens; // by description, descending
};

// The posts making the company's plan's products, by description; a post with two hours rows
// for the plan's parameter is listed once per value. Capacities are computed with one hour when
// none is registered; critiques not yet applied.
QList<PostoCapacidade> CarregaPostosCapacidade(db::Database &db, int empresa, int codPlano);
// The three checks, each adding its text: minimum batch, capacity, summed hours.
void ValidaCapacidadePostos(QList<PostoCapacidade> &postos);
// "Validações efetuadas: …" of the "Validações" button.
QString TextoValidacoesCapacidade();

} // namespace tarvo::production
