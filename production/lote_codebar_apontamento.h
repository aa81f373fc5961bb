#pragma once

// The warehouse receiving lot of a production record, through which its products get their
// labels: made once per record (a cancelled lot allows a new one), with the record row locked so
// two workstations make one lot. Nothing here shows a message.

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::production {

// The record's lot: a production lot (ORIG_LOTE 1) not cancelled whose receiving row of the
// branch has the record number as NF; empty when none.
QString LoteCodeBarDoApontamento(db::Database &db, int empresa, int filial, int codApont);

struct ResultadoLoteCodeBarApontamento {
    QString lote;      // the lot made, or the one the record already had; empty on a failure
    bool jaExistia = false;
    QString mensagem;  // what the clerk is told, as it stands
    bool erro = false; // the message is an error
};

// Makes the record's lot for the company's ZodeZev supplier (the first parameter row's
// COD_FORN), unless the record has one by now.
ResultadoLoteCodeBarApontamento GeraLoteCodeBarApontamento(db::Database &db, int empresa,
                                                           int codApont, const QString &usuarioNome);

// "Lote ZodeZev já gerado para o apontamento selecionado!\nNº do lote: " and the lot.
QString AvisoLoteCodeBarExistente(const QString &lote);

} // namespace tarvo::production
