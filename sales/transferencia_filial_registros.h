#pragma once

// The records of a transfer between branches: its header, its items and the row of the
// documents it produced (order, invoice, entry at the destination), written through the three
// insert routines; each decides by @PTIPO_INC between a new row (0) and an update (1).
//
// The number of a new transfer is taken when its first record is written, in that record's
// transaction, so that two workstations never share one.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

struct CabecalhoTransferencia {
    int empresa = 0;
    int codTrans = 0; // 0: a new transfer, numbered when recorded
    int filialOrigem = 0;
    int filialDestino = 0;
    QString status; // "", "A" or "F"
    QString usuarioCad;
    QDateTime dtHrCad;
};

struct ItemRegistroTransferencia {
    int codProd = 0;
    double qtd = 0;
    double vrUnit = 0;
    QVariant pesoBruto;
    QVariant pesoLiquido;
};

// Null values stay null in the row.
struct DocumentosTransferencia {
    QVariant codDivPed, codPed, codDivMovim, codLancMovim, codDivNF, codLancNF, nf;
};

struct RegistroTransferencia {
    CabecalhoTransferencia cabecalho;
    QList<ItemRegistroTransferencia> itens;
    std::optional<DocumentosTransferencia> documentos;
};

void registerTransferenciaFilialRoutines();

// Whether the company's transfer has its header recorded.
bool TransferenciaExiste(db::Database &db, int empresa, int codTrans);

// The company's transfers still to finish (STATUS empty or 'A'), by number; a header's
// dtHrCad is the transfer's date.
QList<CabecalhoTransferencia> TransferenciasPendentes(db::Database &db, int empresa);

// The next transfer number of the company, from its counter (never below a number in use).
// Call it inside the transaction that writes the first record.
int ProximoCodigoTransferencia(db::Database &db, int empresa);

// Writes the records in one transaction (joined when the caller has one open): the header;
// the items only when inserting (`tipoInclusao` 0); the documents row when there is one. A new
// transfer (codTrans 0) is numbered first and the number written back. A failure rolls back
// and returns false with "Erro ao inserir dados/composição/documentos da Transferência! Msg
// Orig.: …" (kind "E"): in `falha` when given (a caller that joined with its own transaction
// shows it once that one has closed), else shown after the rollback.
bool GravaTransferencia(db::Database &db, RegistroTransferencia &registro, int tipoInclusao,
                        QString *falha = nullptr);

} // namespace tarvo::sales
