#pragma once

// The rules of the buyer and authoriser registers without their windows: the field checks, the
// one-row-per-user check, and the save, which gives a new row its code (table-wide, from the one
// allocator) and stores the password's credential, never the password, in one transaction.
//
// The two registers differ only in their table, code column, texts and which limits they
// require, so one description of each drives the same rules.

#include <QString>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::purchasing {

enum class TipoCadastro { Comprador, Autorizador };

// The field a refusal points at.
enum class CampoCadastro { Nenhum, Nome, Usuario, Senha, AlcadaPedido, AlcadaMes };

struct RecusaCadastro {
    QString mensagem;
    CampoCadastro campo = CampoCadastro::Nenhum;
    explicit operator bool() const { return !mensagem.isEmpty(); }
};

QString tabelaCadastro(TipoCadastro tipo);       // CC_COMPRADOR, CC_AUTORIZADOR
QString colunaCodigoCadastro(TipoCadastro tipo); // COD_COMPRADOR, COD_AUTORIZ

// The first empty required field of the row being saved (`senha` as typed; required only when
// inserting), in the registers' order; empty when they pass.
RecusaCadastro ValidaCampos(TipoCadastro tipo, const db::Dataset &pessoa, const QString &senha,
                            bool inserindo);

// Whether another row of the company is tied to the user (inserting: any row; editing: a row
// with another code). Its message when so.
RecusaCadastro VerificaUsuarioVinculado(db::Database &db, TipoCadastro tipo, int company,
                                        int user, bool inserindo, int codigo);

// Saves the row being inserted or edited in `pessoa` (a dataset of Tdm_compras2 that writes its
// table by key): the checks above again, inside the transaction under a lock per company, a new
// row's COD_EMP and code, the post, and SENHA := GeraCredencialSenha(senha) when a password was
// typed (an empty one keeps the stored credential). Returns the refusal, if any (nothing
// written, the row still in insert or edit); throws on a database failure (rolled back, the row
// as it was).
RecusaCadastro GravaCadastro(db::Database &db, TipoCadastro tipo, db::Dataset &pessoa,
                             const QString &senha, int company);

// "Autorizador já utilizado dentro do módulo de Compras!\nExclusão não permitida!" when a
// requisition of the company names the authoriser; empty when it may be deleted.
QString VerificaUsoAutorizador(db::Database &db, int company, int codigo);

// Whether the typed password matches the stored credential of the company's row.
bool ConfereSenhaCadastro(db::Database &db, TipoCadastro tipo, int company, int codigo,
                          const QString &senha);

} // namespace tarvo::purchasing
