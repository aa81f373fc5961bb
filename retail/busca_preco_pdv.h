#pragma once

// The price checkers' table file: one line per product of a price list, for the terminal model
// chosen (0, the only one: GERTEC), written whole under a temporary name in the chosen folder.

#include "framework/db/row_set.h"

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::retail {

// One column LINHA of at most 108 characters per line, in file order: the code the terminal
// scans (bar code, else the product code) in 25, a blank, the description in 60, a blank and
// the list's price with two decimals right-aligned in 21. `PCOD_LSTPRC` is the bare list code.
db::RowSet PRC_ERP_GER_ARQ_BUSCA_PRECO(db::Database &db, int PCOD_EMP, const QString &PCOD_LSTPRC,
                                       int PMODELO);

// The file name as written ("precos" → "PRECOS.TXT"); `recusa` receives the refusal of a blank
// name or one holding a refused character.
QString NomeArquivoBuscaPreco(const QString &nome, QString &recusa);

struct ResultadoBuscaPreco {
    QString recusa;  // kind I, nothing written
    QString erro;    // kind E
    QString sucesso; // "Arquivo Gerado com Sucesso! Verifique o arquivo em: " + folder
    QString nomeArquivo;
};
ResultadoBuscaPreco GeraArquivoBuscaPreco(db::Database &db, int empresa, const QString &lista,
                                          const QString &pasta, const QString &nome);

} // namespace tarvo::retail
