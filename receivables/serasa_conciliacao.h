#pragma once

// The credit bureau's conciliation file: the titles it holds for one branch, in the layout of
// the reciprocity file, with the payment dates it knows. The whole file is checked before any
// title is looked up: a line of the wrong length, a key that is not a number, an unreadable
// date or a last line that is not the trailer stops the reading and names the line.

#include "framework/core/errors.h"
#include "receivables/serasa_reciprocidade.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::receivables {

// A search that failed while reading: the reading ends with the database's message.
class ErroPesquisaConciliacao : public Error {
public:
    using Error::Error;
};

struct LeituraConciliacao {
    bool concilia = false; // the first line holds "CONCILIA"; otherwise nothing is used
    QString cnpj;          // of the header, trimmed
    QDate dataFinal;       // the header's final date
    int filial = 0;        // the company's branch of that CNPJ; 0 when none
    QString aviso;         // the header's CNPJ belongs to no branch of the company
    QList<TituloSerasa> titulos;
};

// One title line of the file with a title key.
struct LinhaConciliacao {
    int titulo = 0;
    int parcela = 0;
    QString tipo;
    QString serie;
    QString dataSerasa; // "dd/mm/yyyy", "99/99/9999" or empty
};

// The file's records, checked whole before any title is looked up: nothing (concilia false)
// when the first line does not hold "CONCILIA"; else the header's CNPJ and final date and the
// lines with a title key. Throws tarvo::Error naming the line of a fault.
struct RegistrosConciliacao {
    bool concilia = false;
    QString cnpj;
    QDate dataFinal;
    QList<LinhaConciliacao> linhas;
};
RegistrosConciliacao LeRegistrosConciliacao(const QByteArray &conteudo);

// Reads the file (nothing when it does not exist). Throws tarvo::Error naming the line of a
// fault, and ErroPesquisaConciliacao "Falha ao realizar a pesquisa de Títulos para
// Conciliação!" followed by the database's message when a search fails.
LeituraConciliacao LeArquivoConciliacao(db::Database &db, int empresa, const QString &arquivo);

// "S" when the bureau's date text differs from the system's payment date as text, else "N";
// both empty count as equal.
QString DivergenciaConciliacao(const QString &dataSerasa, const QDate &dtPagto);

// The generation's period from the conciliation's final date: seven days back for a weekly
// branch ("S"), one day otherwise.
QDate InicioPeriodoConciliacao(const QDate &dataFinal, const QString &periodoArq);

} // namespace tarvo::receivables
