#pragma once

// The records of a transfer between branches: its header, its items and the row of the
// documents it produced (order, invoice, entry at the destination), written through the three
// insert routines; each decides by PTIPO_INC between a new row (0) and an update (1).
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

// SP_ERP_INSERE_CE_TRANSFERENCIA_FILIAL: the transfer's header; a new row (PTIPO_INC 0) takes
// every field (an invalid PDT_HR_CAD is stored null), an update the branches and the status.
struct SP_ERP_INSERE_CE_TRANSFERENCIA_FILIAL_Args {
    int PCOD_EMP = 0;
    int PCOD_TRANS = 0;
    int PCOD_DIV_ORG = 0;
    int PCOD_DIV_DEST = 0;
    QString PSTATUS;
    QString PUSUARIO_CAD;
    QDateTime PDT_HR_CAD;
    int PTIPO_INC = 0;
};
void SP_ERP_INSERE_CE_TRANSFERENCIA_FILIAL(db::Database &db,
                                           const SP_ERP_INSERE_CE_TRANSFERENCIA_FILIAL_Args &args);

// SP_ERP_INSERE_CE_COMPO_TRANSFERENCIA_FILIAL: one item, numbered after the transfer's last,
// with the product's unit; a weight not given is stored null.
struct SP_ERP_INSERE_CE_COMPO_TRANSFERENCIA_FILIAL_Args {
    int PCOD_EMP = 0;
    int PCOD_TRANS = 0;
    int PCOD_PROD = 0;
    double PQTD = 0;
    double PVR_UNIT = 0;
    std::optional<double> PPESO_BRUTO;
    std::optional<double> PPESO_LIQUIDO;
};
void SP_ERP_INSERE_CE_COMPO_TRANSFERENCIA_FILIAL(
    db::Database &db, const SP_ERP_INSERE_CE_COMPO_TRANSFERENCIA_FILIAL_Args &args);

// SP_ERP_INSERE_CE_DOCTOS_TRANSFERENCIA_FILIAL: the transfer's documents row; an update
// (PTIPO_INC 1) that finds no row inserts it. A value not given is stored null.
struct SP_ERP_INSERE_CE_DOCTOS_TRANSFERENCIA_FILIAL_Args {
    int PCOD_EMP = 0;
    int PCOD_TRANS = 0;
    std::optional<int> PCOD_DIV_PED;
    std::optional<int> PCOD_PED;
    std::optional<int> PCOD_DIV_MOVIM;
    std::optional<int> PCOD_LANC_MOVIM;
    std::optional<int> PCOD_DIV_NF;
    std::optional<int> PCOD_LANC_NF;
    std::optional<int> PNF;
    int PTIPO_INC = 0;
};
void SP_ERP_INSERE_CE_DOCTOS_TRANSFERENCIA_FILIAL(
    db::Database &db, const SP_ERP_INSERE_CE_DOCTOS_TRANSFERENCIA_FILIAL_Args &args);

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
