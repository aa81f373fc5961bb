#pragma once

// The cash register record (PV_CAIXAS) of the retail back office: the checks and the save of
// the register window, its deletion and its search. The release passwords of a register are
// kept as Argon2id hashes and the SAT activation code sealed by the installation's secret
// store; none of them is ever read back, and a blank typed value leaves the stored one as it is.

#include "framework/db/row_set.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::retail {

// The register's password columns, with the longest text each takes as typed.
struct SenhaCaixa {
    const char *coluna;
    int tamanho;
};
extern const SenhaCaixa senhasCaixa[8];

// Marks the password columns and SAT_COD_ATIVACAO secret (left out of every audit image).
// Called by every function here; calling it again does nothing new.
void marcaColunasSecretasCaixa();

struct ParcelaTef {
    double valor = 0;
    int parcelas = 0;
};

// One register as the window edits it.
struct CaixaEdicao {
    int empresa = 0;
    int codigo = 0;           // 0: a new register, given its code at save
    QVariantMap campos;       // PV_CAIXAS columns by name (neither passwords nor SAT code)
    QMap<QString, QString> senhas; // password column -> typed text; blank leaves it unchanged
    std::optional<QString> codigoAtivacaoSat; // nullopt or blank: unchanged
    QList<ParcelaTef> parcelas;
    bool custoPorFilial = false; // CE_PARAMETRO.HAB_CUSTOPORFILIAL 'S'
};

// A refused save: the message and the page of the window it belongs to.
struct RecusaCaixa {
    QString mensagem;
    QString pagina; // "Geral", "ECF", "SAT", "TEF", "Comercial"
};

// The save's checks, in the window's order; nullopt when the register may be saved.
std::optional<RecusaCaixa> ValidaCaixa(db::Database &db, const CaixaEdicao &caixa);

struct ResultadoSalvaCaixa {
    std::optional<RecusaCaixa> recusa; // the checks refused it; nothing written
    int codigo = 0;                    // the saved register's code
    QString avisoKit;                  // the kit texts could not be copied (saved anyway)
};

// Checks and saves the register, its TEF instalments and (for an edited register) its audit
// record in one transaction; then copies its kit texts to every register of its company and
// branch. A database failure inside the save rolls all of it back and reaches the caller.
ResultadoSalvaCaixa SalvaCaixa(db::Database &db, CaixaEdicao &caixa, const QString &usuario);

// Empty when deleted (with its instalments and audit record, in one transaction); otherwise the
// refusal "Exclusão não permitida! Caixa já utilizado ." for a register with ECF totals.
QString ExcluiCaixa(db::Database &db, int empresa, int codigo, const QString &usuario);
// The same refusal, asked before the deletion is confirmed; empty when it may be deleted.
QString RecusaExclusaoCaixa(db::Database &db, int empresa, int codigo);

// Whether a sales order carries the register: its branch, emission type, serials, SAT code and
// integration code are then fixed.
bool CaixaUtilizadoEmPedidos(db::Database &db, int empresa, int codigo);

// The company's registers whose code or description (`porCodigo`) equals the text, or contains
// it with `semelhanca`; an empty text lists them all. Ordered by the chosen column; passwords
// and the SAT code are never selected.
db::RowSet PesquisaCaixas(db::Database &db, int empresa, bool porCodigo, const QString &texto,
                          bool semelhanca);

// The company's TEF instalments of the register.
QList<ParcelaTef> ParcelasTefCaixa(db::Database &db, int empresa, int codigo);

// One register as the window opens it: every column but the passwords and the SAT code, whose
// values are never read back; `secretasDefinidas` names those of them that hold one.
struct CaixaLido {
    QVariantMap campos;
    QStringList secretasDefinidas;
};
// COPIA_PEDIDO_PDV_FISCAL of a new register: the sales parameter's, 'N' when it is not 'S'.
QString CopiaPedidoPdvFiscalPadrao(db::Database &db);

std::optional<CaixaLido> LeCaixa(db::Database &db, int empresa, int codigo);

} // namespace tarvo::retail
