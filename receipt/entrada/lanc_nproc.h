#pragma once

// The rules of the unprocessed entries window (TfrmLancNProc) and of the incoming NF-e window's
// side lists: the lists of entries of a branch, origin and period, their items, moving entries
// between "Não Processados" (FLAG '0') and "À Processar" (FLAG '2'), and posting the lower list
// with the steps of processamento_nproc.h. What a button does to the database lives here; the
// windows ask and show.

#include "receipt/entrada/processamento_nproc.h"

#include <QDate>
#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::receipt {

struct FiltroLancNProc {
    int company = 0;
    int branch = 0;
    int origem = 0; // 0 EDI, 1 transfer invoice, 2 transfer movement, 3 incoming NF-e
    QDate inicio;   // both set: DATA within them
    QDate fim;
};

// Opens `lista` on the entries of the filter with FLAG `flag` ('0', '1' or '2'): COD_EMP,
// COD_DIV, LANC, DOC, FANTASIA (the supplier's, or the customer's when FLAG_CLI_FORN is 'C'),
// CFOP, DATA, VR_PRODUTOS, MODELO (the species), ORIGEM, CPG, DT_SAIDA, COD_FORN. For '0', when
// the partner warehouse is set up (LG_PARCEIROS_PARAM has rows), only entries not integrated
// with it or already returned by it. Ordered by DATA and LANC.
void AbreLancamentosNProc(db::Dataset &lista, const FiltroLancNProc &filtro, const QString &flag);

// Opens `itens` on the entry's items: ITEM, PRODUTO, DESC_PROD, QTD, VRUNIT.
void AbreItensLancNProc(db::Dataset &itens, int company, int lanc);

// The current row of a list opened above.
LancamentoNaoProcessado LancamentoDoRegistro(const db::Dataset &lista);

// The warehouse release of the window: asked only for the origins 0 and 3.
bool LiberadoWMSOrigem(db::Database &db, const LancamentoNaoProcessado &l, QString &mensagem);

// Moves one entry between the lists (FLAG '0' ↔ '2'), with the supplier and date change the
// clerk chose, in one short transaction of its own: it stays whatever the later processing does.
// An entry no longer in the list it left (processed, moved or removed at another desk) is
// refused with "Documento <DOC> não está mais na lista!".
void MoveLancamentoNProc(db::Database &db, const LancamentoNaoProcessado &l, const QString &para,
                         const std::optional<AlteracaoLancamento> &alteracao);

// One item of an entry or draft as the side lists show it under their row.
struct ItemListaEntrada {
    int item = 0;
    QString codigo;
    QString descricao;
    double qtd = 0;
    double vrUnit = 0;
};

// The items of an unprocessed entry (adodtsItensNaoProcessadas): its products' descriptions.
QList<ItemListaEntrada> ItensNaoProcessada(db::Database &db, int company, int lanc);

// The items of a draft (adodtsItensRascunhos): the document's codes and descriptions.
QList<ItemListaEntrada> ItensRascunho(db::Database &db, int company, int lanc);

// The incoming NF-e window's list (cdsNaoProcessadas): entries of origin 3 and FLAG 0 of the
// branch and period, by DATA, none ticked.
QList<LancamentoNaoProcessado> PesquisaNaoProcessadas(db::Database &db, int company, int branch,
                                                      const QDate &inicio, const QDate &fim);

} // namespace tarvo::receipt
