#pragma once

// What the book and report windows decide before a routine runs: the codes of their combo
// lines, the period check, the all-branches and balance choices, and the date type they pass.
// The routine itself runs as a job (progress and cancel), since a book of a busy month reads
// every item of it.

#include "framework/db/row_set.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

// The code of a combo line: its text before the first "-" ("0000-TODOS" gives "0000",
// "001-MATRIZ" "001"); the whole line when it has none.
QString CodigoDaLinha(const QString &line);
// The branch of a combo line as a number ("000-TODAS" gives 0).
int FilialDaLinha(const QString &line);

// A period is valid when its final date is not before the initial one (one day is valid).
bool PeriodoValido(const QDate &inicio, const QDate &fim);

// @PTODAS_FIL: "S" for branch 0 (every branch), "N" for one branch.
QString TodasFiliais(int branch);

// "Saldo no Período": 0 "Negativo" gives "S", 1 "Positivo" "N", 2 "Ambos" "T".
QString EscolhaSaldo(int item);

// The date type of the cancelled list: "Cancelamento" passes 2, "Emissão" the branch's own.
int TipoDataCanceladas(bool cancelamento, int tipoFilial);

// The heading of a list's date column for the passed date type: the exit-date wording only for
// type 1 (`saida`), the issue-date wording otherwise.
QString CabecalhoData(int tipoData, const QString &emissao, const QString &saida);

// The PIS/COFINS net of a period as the follow-up's summary prints it: "Crédito de 1.234,50"
// above zero, "Débito de " and the absolute value below, nothing at zero.
QString TextoDebitoCredito(double saldo);

// The message of a synthetic register whose search failed, with the failure's own text:
// "Erro ao realizar pesquisa do Livro Fiscal de Entradas Sintético! Msg. Original: …".
QString MensagemFalhaSintetico(bool entradas, const QString &original);

// A search of the books or reports on the job's connection.
using ConsultaFiscal = std::function<db::RowSet(db::Database &)>;

// Runs the search as a job titled `titulo` and returns its rows; none when the user cancelled.
// A failure throws Error with its message.
std::optional<db::RowSet> ExecutaConsultaFiscal(db::Database &db, const QString &titulo,
                                                const ConsultaFiscal &consulta);

} // namespace tarvo::invoicing
