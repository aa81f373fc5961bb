#pragma once

// The fiscal treatments register (NF_TRAT_FISC) behind the treatments window: a new row's
// defaults, the checks before a save, the save (a new row's code reserved from the whole
// table), the refusal to delete a treatment an invoice or a voided invoice uses, and the
// search. Rows are column → value maps; the window shows the refusals the rules return.

#include "invoicing/register_rows.h"

#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

const TabelaRegistro &TabelaTratFisc();

// Why a row cannot be saved: the message (kind "I"), the column to focus and its page.
struct RecusaRegistro {
    QString mensagem;
    QString campo;
    QString pagina;
    bool vazia() const { return mensagem.isEmpty(); }
};

// The values of a new treatment of the company.
QVariantMap NovoTratamentoFiscal(int company);

// The checks of the save, in the window's order; empty when the row may be saved.
RecusaRegistro ValidaTratamentoFiscal(const QVariantMap &linha);

// Saves the row of the company in one transaction: a row without COD_TRAT_FISC is new and gets
// the table's next code. ATIVO, ICMS, IPI and RED_BAS_CALC_FE are never left empty. An
// alteration writes its audit row ("SALVAR") after the commit; a new row writes none. Returns
// the row's code. Throws the check's message when ValidaTratamentoFiscal refuses the row.
int GravaTratamentoFiscal(db::Database &db, int company, QVariantMap linha, const QString &user);

// "Exclusão não permitida! …" when an invoice or a voided invoice of the company uses it.
QString RecusaExclusaoTratamentoFiscal(db::Database &db, int company, int code);
// Deletes the row (after the refusal above) and writes its audit row ("EXCLUIR").
void ExcluiTratamentoFiscal(db::Database &db, int company, int code, const QString &user);

enum class OpcaoPesquisaTratFisc { Codigo, Descricao, CFOP };

struct ConsultaRegistro {
    QString sql;
    QVariantList params;
};

// The list's query: the company's treatments, filtered by the option's column equal to the text
// or containing it ("Por Semelhança"); "Todos os registros" drops the filter, never the company.
ConsultaRegistro PesquisaTratamentosFiscais(int company, OpcaoPesquisaTratFisc opcao,
                                            const QString &texto, bool semelhanca, bool todos);

} // namespace tarvo::invoicing
