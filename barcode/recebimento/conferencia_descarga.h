#pragma once

// The unloading of a receiving lot: the crew that unloads it (LG_CODEBAR_EQUIPE_RECEB), its
// items built from the receipts, every weighing of an item (LG_CODEBAR_RECEB_ITEM_PESO) with
// its storage-unit label, the standard conference of N equal weighings, clearing an item and
// finishing the lot. Several workstations confer one lot: every write takes the item or lot row
// with db::lockRows, and the accumulations move by relative updates in the same transaction.
// Nothing here shows a message: refusals come back as texts (kind "I"), failures as texts
// to be logged with the lot after the rollback.

#include "framework/db/row_set.h"

#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::barcode {

// The lot's crew: COD_FUNC, NOME, FUNCIONARIO_EMP, USUARIO_CAD, DT_HR_CAD, COD_EQUIPE; by name.
db::RowSet EquipeDoLote(db::Database &db, int empresa, int filial, const QString &lote);

// The staff a lot may still take: active ('S') members of the company with function 'R' or
// 'A' not in the lot's crew, by name: COD_FUNC, NOME, FUNCIONARIO_EMP.
db::RowSet FuncionariosDisponiveisEquipe(db::Database &db, int empresa, int filial, const QString &lote);

// "<code>-<name>", " (EXTERNO)" after the name of one not the company's own employee.
QString TextoFuncionarioEquipe(int codFunc, const QString &nome, const QString &funcionarioEmp);

// Adds the members (already there: left alone) with the lot row locked: the lot's team code, or
// a new one from a counter when the lot has no member. Returns the team code (0: nothing added).
int IncluiNaEquipe(db::Database &db, int empresa, int filial, const QString &lote,
                   const QList<int> &funcionarios, const QString &usuarioNome);
void RetiraDaEquipe(db::Database &db, int empresa, int filial, const QString &lote, int funcionario);

// The lot's items are built from its receipts once: with the lot row locked, only while it has
// none, from the receipts whose COND_NF is not 'C' joined to their orders' items, numbered 1..n;
// DT_RECEB_INI is then set. Returns how many were built (0 when the lot already had items).
int MontaItensConferencia(db::Database &db, int empresa, int filial, const QString &lote,
                          const QString &usuarioNome);

// The lot's items with their product's data: ITEM, COD_PROD, DESC_PROD, UNID, PE_QTD, PE_UNID,
// PESO_EMB, PESO_BRUTO, PESO_PADRAO ('S'/'N'), PED_COMPRA, COD_FORN, NF, SERIE, QTD_PED_COMP,
// QTD_ACUM, PESO_ACUM, FINALIZA, SITUACAO, CANCELADO.
db::RowSet ItensConferencia(db::Database &db, int empresa, int filial, const QString &lote);

// The item's weighings by SEQ: SEQ, PE_QTD, QTD, PESO, PALLET, EMPILHADEIRA, EMBALAGEM, TARA.
db::RowSet PesosDoItem(db::Database &db, int empresa, int filial, const QString &lote, int item);

// The tare of a weighing: pallet and forklift, plus the general tare when positive.
double TaraConferencia(double pallet, double empilhadeira, double tara);

// One weighing of an item, as the conference group holds it.
struct PesagemConferencia {
    int empresa = 0;
    int filial = 0;
    QString lote;
    int item = 0;
    double embalagem = 0; // E, kept only when positive
    double tara = 0;      // T, kept only when positive
    double pacotes = 0;   // B
    double qtd = 0;       // Q
    double peso = 0;      // N: the gross weight less the tares
    QString pallet;       // empty: none
    QString empilhadeira; // empty: none
};

struct ResultadoPesagem {
    QList<int> seqs;    // the weighings written
    QStringList etiquetas; // their storage-unit labels
    QString recusa;
    QString falha;
    bool ok() const { return recusa.isEmpty() && falha.isEmpty(); }
};

// `vezes` equal weighings of the item in one transaction: the item row locked (a finished,
// marked or cancelled item refused), each weighing with the item's next SEQ and, when the
// branch's GERA_UA is 'S', its storage-unit label (quantity and weight only for a product
// whose FAT_OBRGMULTUNDSAUX is 'S'), then QTD_ACUM and PESO_ACUM raised by what was written.
// A failure leaves nothing of it.
ResultadoPesagem GravaPesoConferencia(db::Database &db, const PesagemConferencia &p,
                                      const QString &usuarioNome, int vezes = 1);

// The standard conference: its checks in order, then `vezes` weighings of Q and G less the
// tare in one transaction.
struct ConferenciaPadrao {
    PesagemConferencia pesagem; // qtd Q; peso the gross weight G
    double palletPeso = 0;
    double empilhadeiraPeso = 0;
    QString vezes;              // the count as typed
};
ResultadoPesagem GravaConferenciaPadrao(db::Database &db, const ConferenciaPadrao &c,
                                        const QString &usuarioNome);

// A product added by hand ('A'), numbered after the lot's last item with the lot locked.
int AdicionaItemConferencia(db::Database &db, int empresa, int filial, const QString &lote,
                            int produto, const QString &unid, const QString &usuarioNome);

// Marks the item finished or not ("Finalizado").
void MarcaItemFinalizado(db::Database &db, int empresa, int filial, const QString &lote, int item,
                         bool finalizado);

// The marked items with something conferred become finished ('F'); how many did.
int FinalizaItensMarcados(db::Database &db, int empresa, int filial, const QString &lote);

struct ResultadoFinalizaLote {
    QString recusa;
    QString falha;
    bool ok() const { return recusa.isEmpty() && falha.isEmpty(); }
};
// Finishes the marked items and the lot ('F', DT_RECEB_FIM) in one transaction; an item neither
// finished nor cancelled refuses and leaves everything as it was.
ResultadoFinalizaLote FinalizaLoteConferencia(db::Database &db, int empresa, int filial,
                                              const QString &lote);

// Whether the item's document (supplier, invoice, series) may be changed: an item without a
// purchase order, or one whose order the lot also received under another document (a receipt
// copy, COND_NF 'C').
bool DocumentoItemEditavel(db::Database &db, int empresa, int filial, const QString &lote, int item);
// Saves the item's document: refused without a supplier ("Fornecedor não selecionado!"), when
// the item's document may not change, or when no receipt of the lot carries that supplier,
// invoice and series. Empty when saved.
QString GravaDocumentoItemConferencia(db::Database &db, int empresa, int filial, const QString &lote, int item,
                                      int fornecedor, int nf, const QString &serie);

// "Limpa Item": refused for a marked, cancelled or finished item and for one with printed unit
// labels; otherwise its accumulations, weighings and storage-unit labels go in one transaction.
// Empty when done.
QString LimpaItemConferencia(db::Database &db, int empresa, int filial, const QString &lote, int item,
                             const QString &apelido);

} // namespace tarvo::barcode
