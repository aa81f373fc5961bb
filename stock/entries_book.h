#pragma once

// The entries book: which incoming notes (CE_MOVIM, TIPO 1) of a branch belong to the fiscal
// book of entries (FISCAL 'S') and which do not ('N'). Moving a note changes its flag and moves
// the stock of its items in or out; taking a note out of the book may cancel the payable
// created for it. Every move runs in one transaction: a failure leaves nothing changed.

#include <QDate>
#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::stock {

// A branch and period of the entries book.
struct LivroEntradasFiltro {
    int company = 0;
    int branch = 0;
    QDate first;
    QDate last;
};

// Opens `list` with the notes of the branch: fiscal 'N' those not in the book with their
// emission date in the period, 'S' those in the book with their entry date in the period;
// ordered by LANC. Columns DOC, LANC, DT_EMISSAO, DT_SAIDA, FANTASIA (the supplier's trade name
// for FLAG 'F', the customer's for 'C'), DESCRICAO (of the CFOP), VR_PRODUTOS, BC_ICMS,
// VR_ICMS, ESTOQUE_NF, NF_USOCONSUMO.
void AbreListaNotasLivro(db::Dataset &list, const LivroEntradasFiltro &filter,
                         const QString &fiscal);

// Totals of the notes in the book with their entry date in the period.
struct TotaisLivro {
    double contabil = 0;
    double icms = 0;
    double bcIcms = 0;
};
TotaisLivro AtualizaTotaisLivro(db::Database &db, const LivroEntradasFiltro &filter);

// Moves the stock of the loaded item rows (AbreItensEntradasEstoque): mode 'S' the note enters
// the book, 'N' it leaves. Items of own-use notes are skipped.
void MovimentaItensNota(db::Database &db, db::Dataset &items, int company, const QString &tipoBaixa,
                        const QString &mode, const QString &user);

// The payable of a note (TITULO = LANC, type NF, FLAG 'F') and whether any instalment is paid.
struct FinanceiroNota {
    bool exists = false;
    int supplier = 0;
    bool paid = false;
};
FinanceiroNota ConsultaFinanceiroNota(db::Database &db, int company, int lanc);

// Logs the note's payable and its instalments as cancelled (under a new SEQ of CP_TITULOS_EXC)
// and deletes both. Joins the caller's transaction; throws Error with the message to show.
void CancelaFinanceiroNota(db::Database &db, int company, int branch, int lanc, int doc,
                           const QString &userName);

// One note into the book: its flag, then its stock. False when the note was already there.
bool MoveNotaParaLivro(db::Database &db, int company, int branch, int lanc, const QString &user);

// One note out of the book: its flag, its stock and, when `cancelPayable`, its payable
// (CancelaFinanceiroNota). False when the note was not in the book.
bool MoveNotaForaLivro(db::Database &db, int company, int branch, int lanc, const QString &user,
                       bool cancelPayable, const QString &userName);

// Every note the source list shows (the upper list going down, the lower going up): exactly
// those change their flag and move their stock. Returns the notes moved.
QList<int> MoveTodasParaLivro(db::Database &db, const LivroEntradasFiltro &filter,
                              const QString &user);
QList<int> MoveTodasForaLivro(db::Database &db, const LivroEntradasFiltro &filter,
                              const QString &user);

// The entry-book totals of every fiscal note of the company (CE_MOVIM, TIPO 1): each header's
// VR_LV_* become the sums of its items' VR_LV_*, which the entry posting writes per item. One
// statement for all the notes; joins the caller's transaction.
void AtualizaLivroEntradaTotal(db::Database &db, int company);

} // namespace tarvo::stock
