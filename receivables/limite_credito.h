#pragma once

// The customers' credit-limit bulk update: the customers search (SP_ERP_PESQCLI_CONTROLECREDITO)
// and the one-transaction write of the new validity date and/or value.

#include "framework/db/row_set.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::receivables {

// The customer register's credit right, asked when the window opens and again at the write.
void exigeDireitoLimiteCredito(db::Database &db, int company, int user);

// "1234,5", "1234.5" and "1.234,50" are 1234,50: the last comma or point is the decimal
// separator. Nothing when the text is no number.
std::optional<double> LeValorLimite(const QString &text);

// What the update writes: 0 the validity date, 1 the value, 2 both.
struct AtualizacaoLimite {
    int escolha = 2;
    QDate data;
    double valor = 0.0;
};

// Writes the limit of every customer of the search (COD_CLI column) in one transaction, after
// checking the right; `antesDoCliente` runs before each customer's write (progress). Any
// failure rolls every customer back and is thrown. Returns the customers as they were before
// the write (COD_CLI, RAZAO_SOCIAL, CLIVLRLIMCRD, CLIDATVLDLIMCRD), read under lock.
db::RowSet AtualizaLimiteCredito(db::Database &db, int company, int user,
                                 const db::RowSet &clientes, const AtualizacaoLimite &novo,
                                 const std::function<void(int cliente)> &antesDoCliente = {});

// The credit control's customer search (the selection rule at its body). The lists are code
// lists "(1,2)" ("(0)" all), PCLASSIFICACAO a text list; PESTADO, PTIPO_PESSOA and
// PSITUACAO_CLI quoted texts ("'XX'", "'T'": all).
struct SP_ERP_PESQCLI_CONTROLECREDITO_Args {
    int PCOD_EMP = 0;
    QString PCOD_VEND;
    QString PCOD_CODPAGTO;
    QString PCOD_CIDADE;
    QString PCOD_ITINERARIO;
    QString PESTADO;
    QString PCLASSIFICACAO;
    int PCOD_REDE = 0;
    int PATIVIDADE = 0;
    QString PTIPO_PESSOA;
    QString PSITUACAO_CLI;
    int PVALIDACAO_VALORCR = 0;
    int PVALIDACAO_DATA = 0;
    QDate PDT_INI;
    QDate PDT_FIM;
};
db::RowSet SP_ERP_PESQCLI_CONTROLECREDITO(db::Database &db,
                                          const SP_ERP_PESQCLI_CONTROLECREDITO_Args &args);

} // namespace tarvo::receivables
