#pragma once

// The expense groups and expense accounts registers' writes, and who may see a restricted
// account. Codes run over the whole table (every company), reserved; each write checks the
// user's right again ("Contas a Pagar", menu 1: item 5 groups, item 1 accounts) and runs in one
// transaction. A refusal raises tarvo::Error with the text to show.

#include "framework/db/row_set.h"

#include <QString>
#include <QVariantList>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::payables {

struct GrupoDespesa {
    int codigo = 0; // 0: a new group
    QString nome;   // required, up to 40
};

// Saves the company's group; a new one takes the table's highest COD_GRUPO plus one. Returns
// its code. An empty name: "Descrição deve ser preenchido(a) !".
int GravaGrupoDespesa(db::Database &db, int empresa, int usuario, const GrupoDespesa &g);

struct ContaDespesa {
    int codigo = 0;    // 0: a new account
    QString descricao; // required, up to 30
    QString codIntCtb; // COD_INTCTB, up to 15
    std::optional<int> grupo;
    std::optional<int> contaResultadoRed;
    std::optional<int> histPadrao;
    std::optional<int> rateioCusto; // months, 1 to 12
    QString habVisulPorUsuario = QStringLiteral("N");
};

// Saves the company's account; a new one takes the table's highest COD_CONTA plus one.
int GravaContaDespesa(db::Database &db, int empresa, int usuario, const ContaDespesa &c);

// Deletes the company's account with its user links. An account any expense title (of any
// company) points to: "Não é possível excluir uma despesa que gerou títulos!", nothing deleted.
void ExcluiContaDespesa(db::Database &db, int empresa, int usuario, int conta);
// Whether an expense title of any company points to the account (the window asks nothing then).
bool ContaDespesaGerouTitulos(db::Database &db, int conta);

// The company's users without, and with, a link to the account: COD_USER, NOME, by name.
db::RowSet UsuariosSemPermissaoConta(db::Database &db, int empresa, int conta);
db::RowSet UsuariosComPermissaoConta(db::Database &db, int empresa, int conta);

// The links, written at once. "All" adds every user of the company that has no link to this
// account code in any company, and removes every link of the company's account.
void IncluiUsuarioConta(db::Database &db, int empresa, int usuario, int conta, int codUser);
void IncluiTodosUsuariosConta(db::Database &db, int empresa, int usuario, int conta);
void RemoveUsuarioConta(db::Database &db, int empresa, int usuario, int conta, int codUser);
void RemoveTodosUsuariosConta(db::Database &db, int empresa, int usuario, int conta);

// Deletes the company's group (an account of it keeps its code and shows no group name).
void ExcluiGrupoDespesa(db::Database &db, int empresa, int usuario, int grupo);

// The registers' list queries, always on the current company: the option's column equal to the
// text or, "Por Semelhança", containing it; "Todos os registros" drops the filter.
enum class OpcaoPesquisaDespesa { Codigo, Descricao, Grupo };
struct ConsultaDespesas {
    QString sql;
    QVariantList params;
};
ConsultaDespesas PesquisaGruposDespesas(int empresa, OpcaoPesquisaDespesa opcao,
                                        const QString &texto, bool semelhanca, bool todos);
ConsultaDespesas PesquisaContasDespesas(int empresa, OpcaoPesquisaDespesa opcao,
                                        const QString &texto, bool semelhanca, bool todos);

// The account's lookups, of the current company: the analytic result accounts (COD_REDUZIDO,
// COD_CONTA, DESCRICAO) by account number, and the standard histories (COD_HIST, APELIDO,
// DESCRICAO) by code.
db::RowSet ContasResultadoAnaliticas(db::Database &db, int empresa);
db::RowSet HistoricosPadrao(db::Database &db, int empresa);

// The quick search by typed digits: the first of those rows whose code begins with them (the
// first row for no digits); nothing found, or a text other than digits: empty.
std::optional<int> ContaResultadoPorDigitos(db::Database &db, int empresa, const QString &digitos);
std::optional<int> HistoricoPorDigitos(db::Database &db, int empresa, const QString &digitos);

} // namespace tarvo::payables
