#pragma once

// The EFD PIS/COFINS processing of a period: the checks before it runs, and the run that fills
// the work tables NF_C100, NF_C170, NF_C500 and NF_D100 from the period's documents through the
// processing routines. The window asks its questions between the two; the run is a job, in one
// transaction, with a savepoint per source and step: a failing pass keeps none of its rows and
// the later ones still run; a cancel or a failure outside the passes leaves the period's earlier
// processing as it was.

#include "framework/app/job_runner.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace tarvo::db {
class Database;
}

namespace tarvo::taxbooks {

// 0 "Todas", 1 "Saídas", 2 "Entradas", 3 "PDV". A run with a virtual branch takes its head
// office along: the virtual branch's documents are kept under the head office's code.
struct PedidoProcessamentoEFD {
    int empresa = 0;
    QList<int> filiais;
    QDate inicio;
    QDate fim;
    int tipo = 0;
};

// "(3, 12)": the branch list the routines take.
QString ListaFiliaisEFD(const QList<int> &filiais);

// The refusal of the chosen branches (kind "I"), empty when they may be processed: none
// chosen, only virtual ones, or a virtual one in a company without a head office.
QString RecusaFiliaisEFD(db::Database &db, const PedidoProcessamentoEFD &pedido);

// What the preparation found: a period without movement is refused; one already processed
// asks PerguntaReprocessamentoEFD() and, when confirmed, has the tables that hold rows cleaned.
struct PreparacaoEFD {
    QString recusa;
    bool temC100 = false;
    bool temC500 = false;
    bool temD100 = false;
    bool jaProcessado() const { return temC100 || temC500 || temD100; }
};
PreparacaoEFD PreparaProcessamentoEFD(db::Database &db, const PedidoProcessamentoEFD &pedido);
QString PerguntaReprocessamentoEFD();

struct ResultadoProcessamentoEFD {
    QStringList erros; // each failed pass or step's message (kind "E"), in run order
    bool sucesso() const { return erros.isEmpty(); }
};

// The run itself, on `db`, with `preparacao`'s tables cleaned first. Throws Error when another
// workstation is processing one of the branches, JobCancelled on a cancel, and any failure
// outside the passes (opening a source, a clean-up, the commit); nothing is kept then.
ResultadoProcessamentoEFD ProcessaRegistrosEFD(db::Database &db,
                                               const PedidoProcessamentoEFD &pedido,
                                               const PreparacaoEFD &preparacao,
                                               jobs::JobControl &controle);

// The run as a job (cancellable between documents, on a connection of its own when it may);
// its result goes to `resultado`.
jobs::Job JobProcessamentoEFD(db::Database &db, const PedidoProcessamentoEFD &pedido,
                              const PreparacaoEFD &preparacao,
                              ResultadoProcessamentoEFD &resultado);

// Whether the company has products (other than types 7, 8 and 9) without an inventory account.
bool ExistemProdutosSemContaInventario(db::Database &db, int empresa);

} // namespace tarvo::taxbooks
