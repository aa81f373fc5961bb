#pragma once

// Order batches (VD_LOTE_CADPED): the justification a change or deletion needs, the batch code,
// the audit of changes, the deletion with its deleted-batch log (VD_LOTE_CADPED_INU), and the
// delivery sequence of the batch's orders.

#include "commercial/registros_comerciais.h"

#include <QString>
#include <QVariant>

namespace tarvo::db {
class Database;
}

namespace tarvo::commercial {

// The justification of a change or deletion, trimmed: from 15 to 80 characters.
Recusa VerificaJustificativaLote(const QString &justificativa);

// Whether an order of the company points to the batch.
bool LoteTemPedidos(db::Database &db, int codEmp, int codLote);

// The next batch code over the whole table, reserved; inside the save's transaction a rollback
// gives it back.
int ProximoCodigoLote(db::Database &db);
// The last batch code reserved, and the administrator's raising of it (inside the caller's
// transaction, with the lock ProximoCodigoLote takes; returns the code it held).
int UltimoCodigoLote(db::Database &db);
int ElevaCodigoLote(db::Database &db, int codigo);

// The table audit of the batch window ("SALVAR", "EXCLUIR") at the server's time.
void GravaAuditoriaLote(db::Database &db, const QString &acao, const QString &imagemAnterior,
                        const QString &imagemAtual);

struct ExclusaoLote {
    int codEmp = 0;
    int codLote = 0;
    QString usuario;
    QString justificativa;
    QString imagem; // every field of the batch before the deletion
};

// Deletes the batch in one transaction: the deleted-batch log, the batch row, the batch code of
// the company's orders cleared, and the "EXCLUIR" audit. Throws Error with the message to show:
// the log's failure ("Falha na inserção do lote de pedidos …") or any other ("Exclusão não
// permitida ! (Verifique relacionamentos) …"); nothing is then written.
void ExcluiLotePedido(db::Database &db, const ExclusaoLote &exclusao);

// The orders of a batch listed for the delivery sequence: every column of PV_PEDIDO and the
// customer's trade name, cancelled orders left out, by SEQ_ENTREGA. Parameters: company, batch.
QString consultaSequenciaEntrega();

// Exchanges the delivery sequences of two orders of the company in one transaction: `codPed`
// receives `seqOutro` and `codPedOutro` receives `seq` (null stays null). Each order must still
// hold the sequence given for it (another workstation's move in between refuses the exchange).
void TrocaSequenciaEntrega(db::Database &db, int codEmp, int codPed, const QVariant &seq,
                           int codPedOutro, const QVariant &seqOutro);

// The deleted-batch log row of batch PCOD_LOTE of company PCOD_EMP, number PSEQ, with the user
// PUSUARIO and the reason PMOTIVO.
struct SP_ERP_INSERE_LOTE_PED_EXC_Args {
    int PCOD_EMP = 0;
    int PCOD_LOTE = 0;
    int PSEQ = 0;
    QString PUSUARIO;
    QString PMOTIVO;
};
// Writes one deleted-batch log row at the server's time.
void SP_ERP_INSERE_LOTE_PED_EXC(db::Database &db, const SP_ERP_INSERE_LOTE_PED_EXC_Args &args);
// Removes the deleted-batch log row PSEQ of batch PCOD_LOTE of company PCOD_EMP.
void SP_ERP_EXCLUI_LOTE_PED_EXC(db::Database &db, int PCOD_EMP, int PCOD_LOTE, int PSEQ);

} // namespace tarvo::commercial
