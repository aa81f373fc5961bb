#pragma once

// The registers the point-of-sale data files carry: card acquirers with their branches, the
// branches' cash withdrawal rules and the register operators with their passwords. Each save
// and delete writes its row and its child rows in one transaction; refusals come back as the
// message (and the window page) the window shows, before anything is written.

#include "framework/db/row_set.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::retail {

struct RecusaCadastroPdv {
    QString mensagem;
    QString pagina; // the window's page the message belongs to, empty for the header
};

// ---- Card acquirers ----

struct CredenciadoraEdicao {
    int empresa = 0;
    int codigo = 0; // 0: new, numbered at save
    QString descricao;
    QString ativo = QStringLiteral("S");
    // The TEF clients' codes; an empty text (or 0 brand) stores none.
    QString codIntStarit;
    QString codFinalizadoraStarit;
    QString codIntPaygo;
    int codBandeiraPaygo = 0;
    QList<int> filiais; // the branch grid, in order
};

// Posts a branch row to the grid: when the branch is there already, its earlier row is removed
// and "Filial informada em duplicidade e será removida!" comes back; empty otherwise.
QString PostaFilialCredenciadora(QList<int> &filiais, int filial);

struct ResultadoSalvaCredenciadora {
    std::optional<RecusaCadastroPdv> recusa;
    int codigo = 0;
};
// Checks and saves the acquirer and its branch rows in one transaction; a new one takes the
// highest COD_CRED of the whole table + 1, reserved.
ResultadoSalvaCredenciadora SalvaCredenciadora(db::Database &db, CredenciadoraEdicao &c,
                                               const QString &usuario);
// Empty when deleted with its branch rows; the refusal when a payment form names it.
QString ExcluiCredenciadora(db::Database &db, int empresa, int codigo);
// The company's acquirers whose DESCRICAO equals the text (contains it with `semelhanca`); an
// empty text lists them all; ordered by DESCRICAO.
db::RowSet PesquisaCredenciadoras(db::Database &db, int empresa, const QString &texto,
                                  bool semelhanca);
std::optional<CredenciadoraEdicao> LeCredenciadora(db::Database &db, int empresa, int codigo);

// ---- Cash withdrawal rules ----

struct ControleSangriaEdicao {
    int empresa = 0;
    int filial = 0;
    bool novo = true;
    double valorInicio = 0;
    double valorBloqueio = 0;
    int tempoBloqueio = 0;
    QString ativo = QStringLiteral("S");
};

// The save's checks in the window's order; nullopt when the rule may be saved.
std::optional<QString> ValidaControleSangria(db::Database &db, const ControleSangriaEdicao &r);
// Checks and writes the rule (creation or change stamps); the refusal text, or nullopt.
std::optional<QString> SalvaControleSangria(db::Database &db, const ControleSangriaEdicao &r,
                                            const QString &usuario);
void ExcluiControleSangria(db::Database &db, int empresa, int filial);
// The company's rules with the branch's name (RAZAO_SOCIAL), by COD_DIV; `filial` equal to
// the text (or containing it with `semelhanca`), every rule for an empty text.
db::RowSet PesquisaControlesSangria(db::Database &db, int empresa, const QString &texto,
                                    bool semelhanca);

// ---- Register operators ----

// The fifteen password columns of an operator, access password first.
extern const char *const senhasUsuarioPdv[15];

struct UsuarioPdv {
    int codigo = 0;
    QString nome;
    QString tipo = QStringLiteral("C");
    QString ativo = QStringLiteral("S");
    QString codIntSap;
    QString textoUsuario;
    QString diretorioImagem;
    QString reaberturaCaixa = QStringLiteral("N");
    double percLimiteAltVrUnit = 0;
    double percLimiteDescIncond = 0;
    // Typed passwords by column; a password not typed (absent) keeps the stored hash, a blank
    // function password clears it. Never filled from the database.
    QMap<QString, QString> senhas;
    bool temSenhaAcesso = false; // the stored row has an access password (read back as a flag)
    bool novo = true;
    bool removido = false;
};

struct FilialPdvEdicao {
    int empresa = 0;
    int filial = 0;
    bool novo = true;
    QList<UsuarioPdv> usuarios;
};

// A new operator for the list: the highest code in the list (removed ones included) + 1, type
// "C", active.
UsuarioPdv NovoUsuarioPdv(const FilialPdvEdicao &f);
// The operator's checks (name, access password, the two percentages); nullopt when valid.
std::optional<RecusaCadastroPdv> ValidaUsuarioPdv(const UsuarioPdv &u);
enum class RemocaoUsuarioPdv { Removido, TemVendas };
// "Remover": an operator of a new registration (or added in this edit) leaves the list at once;
// a stored one is marked for deletion at save, unless he has register sales: then nothing
// changes and the caller asks whether to make him inactive (ativo "N") instead.
RemocaoUsuarioPdv RemoveUsuarioPdv(db::Database &db, FilialPdvEdicao &f, int indice);
// "Atribuir Senhas": the trimmed text as every one of the fifteen passwords.
void AtribuiSenhasUsuarioPdv(UsuarioPdv &u, const QString &senha);
// Whether the operator has register sales (PV_PEDIDO_AUX_CUPOM): he can then only be made
// inactive.
bool UsuarioPdvComVendas(db::Database &db, int empresa, int filial, int codigo);

struct ResultadoSalvaFilialPdv {
    std::optional<RecusaCadastroPdv> recusa;
    bool todosInativos = false; // asked first: the caller confirms and saves again
};
// Checks and saves the registration with its operators' inserts, changes and removals in one
// transaction. With every operator inactive it writes nothing and answers todosInativos unless
// `confirmaInativos`.
ResultadoSalvaFilialPdv SalvaFilialPdv(db::Database &db, FilialPdvEdicao &f,
                                       const QString &usuario, bool confirmaInativos = false);
// Empty when deleted with its operators; the refusal when an operator has register sales.
QString ExcluiFilialPdv(db::Database &db, int empresa, int filial);
// The registration's operators, passwords left out (only whether the access one is set).
QList<UsuarioPdv> UsuariosFilialPdv(db::Database &db, int empresa, int filial);
// The company's registrations with the branch's name filled from TDIVISAO when blank.
db::RowSet PesquisaFiliaisPdv(db::Database &db, int empresa, const QString &texto,
                              bool semelhanca);

// The codes by which the two TEF clients know an acquirer, its finalizer and its card brand,
// for the acquirers' pick lists, ordered by code.
enum class ListaCodigosTef { CredenciadoraStarit, FinalizadoraStarit, CredenciadoraPaygo, BandeiraPaygo };
struct CodigoTef {
    QString codigo;
    QString descricao;
};
QList<CodigoTef> CodigosTef(db::Database &db, ListaCodigosTef lista);
// The message shown when a list cannot be read, before the original one.
QString ErroCodigosTef(ListaCodigosTef lista);

} // namespace tarvo::retail
