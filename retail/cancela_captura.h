#pragma once

// The checks of the capture cancellation window before it undoes a register's day: the date,
// the register chosen from the company's registers (by its key, never by its description), and
// the month closed for average cost at the register's branch.

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::retail {

struct CaixaCancelamento {
    int codigo = 0;
    int filial = 0;
    QString descricao;
    QString modImpEcf;
};

// The company's registers, by description.
QList<CaixaCancelamento> CaixasCancelamento(db::Database &db, int empresa);

struct RecusaCancelamentoCaptura {
    QString mensagem;
    QString tipo; // "I" or "E"
    QString foco; // "Data" or "Caixa"
};

// Nullopt when the cancellation may be asked; `dia` gets the date read from `dataTexto`
// ("dd/mm/yyyy").
std::optional<RecusaCancelamentoCaptura>
VerificaCancelamentoCaptura(db::Database &db, int empresa, const QString &dataTexto,
                            const std::optional<CaixaCancelamento> &caixa, const QString &apelido,
                            QDate &dia);

} // namespace tarvo::retail
