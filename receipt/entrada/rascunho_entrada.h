#pragma once

// Receipt drafts of the incoming NF-e window: "Salvar Rascunho" parks the document (header,
// items and their batches) in the draft tables (receipt/rascunho_routines.h) and marks its file
// as used; "Recuperar" rebuilds the receipt from a draft; "Excluir" deletes one. A draft does
// not keep the purchase-order link. Replacing the old draft of the same document and writing
// the new one are one transaction: a failing new draft leaves the old one as it was.

#include <QDate>
#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::receipt {

class NFeEntrada;

// One row of the drafts list (adodtsRascunhos).
struct RascunhoEntrada {
    int COD_EMP = 0;
    int LANC = 0;
    int DOC = 0;
    QDate DATA;
    QString NOME_DEST;
    double VR_PRODUTOS = 0;
};

// The drafts of the branch whose DATA lies in the period (both days included), by DATA.
QList<RascunhoEntrada> PesquisaRascunhos(db::Database &db, int company, int branch,
                                         const QDate &inicio, const QDate &fim);

// "Salvar Rascunho" with its checks and questions. True when the draft was committed (the
// success message shown); the window then clears itself. False when it stopped (told).
bool SalvaRascunho(NFeEntrada &r);

// "Recuperar" after its question: rebuilds the receipt from the draft, marked as recovered.
// False when nothing came back (the party no longer exists, or the items are missing: told).
bool RecuperaRascunho(NFeEntrada &r, int lanc);

// "Excluir": asks and deletes the draft with its items and batches; true when deleted.
bool ExcluiRascunhoEscolhido(db::Database &db, const RascunhoEntrada &rascunho);

} // namespace tarvo::receipt
