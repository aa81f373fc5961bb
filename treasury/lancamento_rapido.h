#pragma once

// The quick entries of one holder: the list with each entry's running balance from one walk of
// the balance rule, and the save and delete through the cash book's writer with their audit row
// in the same transaction.

#include "treasury/livro_caixa.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::treasury {

struct LinhaLancamentoRapido {
    int seq = 0;
    QDate data;
    QString codCta;
    QString descricaoConta; // the event of the entry's company and branch
    QString debCred;
    QString historico;
    double vrMovim = 0;
    double valor = 0; // signed: a debit negative
    double saldo = 0; // 0 outside the walk (closed, "F")
    QString tipoMovto;
};

struct LancamentosRapidos {
    QList<LinhaLancamentoRapido> linhas; // by DATA, SEQ
    std::optional<FechamentoCaixa> ultimoFechamento; // the latest by DATA
    double saldoAtual = 0;
};

LancamentosRapidos ListaLancamentosRapidos(db::Database &db, int company, int codFil,
                                           int codPort);

// Writes the keyed entry (`seq` empty: a new one, "N") under the quick entries' date rule, then
// the "SALVAR" audit row with its image, in one transaction; returns its SEQ.
int GravaLancamentoRapido(db::Database &db, const MovimentoCaixa &m, std::optional<int> seq,
                          const QString &usuario);
// Deletes the entry (and its mirror) and writes the "EXCLUIR" audit row with its image.
void ExcluiLancamentoRapido(db::Database &db, int company, int seq, const QString &usuario);

} // namespace tarvo::treasury
