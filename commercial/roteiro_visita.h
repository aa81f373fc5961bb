#pragma once

// Visit routes (TROTEIRO_VISITA): which customers each seller visits on which day, in which
// order and how often. The maintenance, the move to another day and the print call these
// rules; every write runs in one transaction and every value is bound.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::commercial {

// The days as stored in VISITA ("SEGUNDA-FEIRA" … "INTERNO") and as the pages and lists show
// them ("Segunda-Feira" … "Interno"), in the same order.
const QStringList &DiasRoteiro();
const QStringList &PaginasRoteiro();

// The check run before a route row is saved, by TIPO_VISITA: weekly keeps no week, fortnightly
// needs even/odd weeks and keeps no week number, monthly needs a week from 1 to 6 and keeps no
// even/odd. A refusal shows its message (kind "I") and aborts the post.
void VerificaRoteiroVisita(db::Dataset &rota);

// Prepares a dataset as the route list of one seller's day (parameters COD_EMP, COD_VEND,
// VISITA): the route columns with the customer's address, ordered by SEQ_ATEND, saved to
// TROTEIRO_VISITA only and checked by VerificaRoteiroVisita. Only SEQ_ATEND, TIPO_VISITA,
// SEMANA and SEMANA_PAR_IMPAR can be edited.
void PreparaListaRoteiro(db::Dataset &rota);
void AbreListaRoteiro(db::Dataset &rota, int company, int seller, const QString &day);

// The position after the highest SEQ_ATEND of the seller's day (1 for an empty day). Must run
// inside the transaction that writes the position: the numbering stays locked until it ends.
int ProximaSeqAtend(db::Database &db, int company, int seller, const QString &day);

enum class ResultadoAdicao { Adicionado, NaoPertence, JaAdicionado };
// Adds the customer at the end of the seller's day, when the customer is of the company and has
// the seller in one of its three seller slots and is not in that day yet.
ResultadoAdicao AdicionaClienteRoteiro(db::Database &db, int company, int seller, int customer,
                                       const QString &day);

// Swaps the positions of two customers of the seller's day, both rows in one transaction. The
// positions are those the caller read: when another workstation changed either row since, it
// throws Error and nothing changes.
struct PosicaoRoteiro {
    int cliente = 0;
    int seq = 0;
};
void TrocaSeqAtend(db::Database &db, int company, int seller, const QString &day,
                   PosicaoRoteiro primeiro, PosicaoRoteiro segundo);

enum class ResultadoMovimento { Movido, MesmoDia, JaExiste };
// Moves the customer's row of the seller from the current day to the end of the new day; the
// rows left behind keep their positions.
ResultadoMovimento MoveAtendimento(db::Database &db, int company, int seller, int customer,
                                   const QString &atual, const QString &novo);

void RemoveRoteiro(db::Database &db, int company, int seller, int customer, const QString &day);

// The rows of the route print. With a route: the day's rows of the customers whose first seller
// is the seller, with the city, by SEQ_ATEND. Without: the company's customers whose first
// seller is the seller and who have no route row of that seller (SEQ_ATEND empty).
db::RowSet RoteiroImpressao(db::Database &db, int company, int seller, bool comRota,
                            const QString &day);

// "[ Roteiro de Visitas ]" laid out on A4 landscape.
report::Document MontaRoteiroVisitas(const db::RowSet &rows, const QString &vendedor,
                                     const QString &atendimento, const QDateTime &emissao);

} // namespace tarvo::commercial
