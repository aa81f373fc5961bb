#pragma once

// The fiscal operation codes register (TCFO): each company's CFOPs with the flags that tell
// invoices, stock and purchasing what an operation does. A code is unique within its company;
// a code that customers or product tax rows use is neither renumbered nor deleted.

#include "admin/cadastro_usuario.h"

#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::admin {

// A row as "Novo" starts it: an entry that moves stock and counts as fiscal entry.
struct CadastroCFO {
    std::optional<int> codCfo; // empty: a new row, numbered at the save
    QString codFiscal;
    QString descricao;
    QString est = QStringLiteral("E");
    QString contas = QStringLiteral("N");
    QString estorno = QStringLiteral("N");
    QString foraEstado = QStringLiteral("N");
    QString devolucaoPedVda = QStringLiteral("N");
    QString transferencia = QStringLiteral("N");
    QString codFiscalCpTransf;
    QString codFiscalDevol;
    QString movEstoque = QStringLiteral("S");
    QString habDevTotalNf = QStringLiteral("N");
    QString habPrecificacao = QStringLiteral("N");
    QString habCompras = QStringLiteral("N");
    QString habImportacao = QStringLiteral("N");
    QString habExportacao = QStringLiteral("N");
    QString lancamentoFiscal = QStringLiteral("S");
    QString consideraApuracaoCredito = QStringLiteral("N");
    QString codContaContabil;
};

// The main tree's "CFO" row.
app::MenuRoutine DireitoCadastroCFO();

// Exactly four digits ("0512" is one, "512" and "51A2" are not), spaces around ignored.
bool ValidaCodFiscal(const QString &codFiscal);

// The company's row of that key; nullopt when there is none.
std::optional<CadastroCFO> LeCadastroCFO(db::Database &db, int empresa, int codCfo);

// Saves the row in the company and returns its COD_CFO (a new one the next of the whole
// table). Refusals, in the window's order: "Cód. Fiscal já cadastrado em outro registro!",
// a renumbered code that product tax rows use, "Código Fiscal inserido não é válido!", then
// required fields and widths. An altered row gets its audit row in the same transaction.
// Throws tarvo::Error with the refusal.
int GravaCFO(db::Database &db, const CadastroCFO &cfo, int empresa, const AutorCadastro &autor);

// Deletes the company's row with its audit row, unless a customer or a product tax row of the
// company uses it. Throws tarvo::Error with the refusal.
void ExcluiCadastroCFO(db::Database &db, int empresa, int codCfo, const AutorCadastro &autor);

} // namespace tarvo::admin
