#pragma once

// The company's handheld configuration (PDAS_CONFIG, one row per company) and the sales
// parameter kept beside it (VD_PARAMETRO.HAB_TIPO_BONIFICACAO): the columns a window binds,
// the checks before a save, the save and the deletion, and the contingency codes.
//
// The passwords (SENHA, SAP_PASSWORD, DBPASSWORD_SAPB1, EMPPASSWORD_SAPB1) and the ZavOdivadaz
// user, password and database name (BD_STRINGCONEXAO) are sealed by the installation's secret
// store. They are never read back into the configuration's values: a reader learns only
// whether one is stored, and a save keeps the stored one unless a new one is typed.

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::salesforce {

QString SistemaAdmAfv();          // "Administração AFV"
QString RotinaConfiguracaoPdas(); // "Configuração PDAs"

// The handheld-settings key of the scrambled FTP_SINCRON and USUARIO, shared by every reader
// of these columns.
QString ChaveConfiguracaoPda();
// FTP_SINCRON or USUARIO in the clear: kept scrambled under that key; a value without the
// key's mark is an older clear one and reads as it is (trimmed).
QString DesembaralhaConfigPda(const QString &guardado);

enum class TipoColunaPdas { Texto, Inteiro, Flag, Decimal };

// How the window edits a column.
enum class ControlePdas {
    Edit,      // a line edit (masked when `mascarado`)
    Check,     // a check box, 'S' ticked
    SimNao,    // a combo "Sim" / "Não" holding 'S' / 'N'
    NaoSim01,  // a combo "Não" / "Sim" holding 0 / 1
    Lista,     // a combo of fixed texts, the value the text shown
    Opcoes,    // a combo of fixed texts, the value `primeiraOpcao` + the index
    Pagamento, // a payment term of TCPG
    Filial,    // a branch of the company
    Entidade,  // a branch of the company the user may see
    Nenhum,    // kept as it is (another window edits it)
};

struct ColunaConfigPdas {
    const char *nome;
    TipoColunaPdas tipo;
    int largura; // characters of a text; 0 otherwise
    const char *rotulo;
    ControlePdas controle = ControlePdas::Edit;
    const char *pagina = ""; // the page's object name, "" for none
    QStringList opcoes = {};
    int primeiraOpcao = 0;
    bool mascarado = false;
};
// Every column of PDAS_CONFIG but the key and the sealed ones, in the table's order.
const QList<ColunaConfigPdas> &ColunasConfigPdas();
// The sealed columns, which no list or dataset of the configuration selects.
const QStringList &ColunasSeladasConfigPdas();

// Typed secrets; an empty one keeps what is stored.
struct SegredosConfigPdas {
    QString senhaFtp;         // SENHA, 20 characters
    QString sapPassword;      // SAP_PASSWORD, 50
    QString dbPasswordSapB1;  // DBPASSWORD_SAPB1, 100
    QString empPasswordSapB1; // EMPPASSWORD_SAPB1, 100
    QString usuarioBD;        // the ZavOdivadaz connection, all three or none
    QString senhaBD;
    QString bancoBD;
};

// Which secrets are stored, never their values.
struct SegredosGuardados {
    bool senhaFtp = false;
    bool sapPassword = false;
    bool dbPasswordSapB1 = false;
    bool empPasswordSapB1 = false;
    bool conexaoBD = false;
};

struct ConfiguracaoPdas {
    // By column name (ColunasConfigPdas); FTP_SINCRON and USUARIO in the clear.
    QHash<QString, QVariant> valores;
    SegredosConfigPdas segredos;
    int habTipoBonificacao = 0; // VD_PARAMETRO
};

struct ConfiguracaoPdasLida {
    bool existe = false;
    QHash<QString, QVariant> valores;
    SegredosGuardados guardados;
    int habTipoBonificacao = 0;
};

// The company's row. Values older versions kept otherwise (a scrambled FTP password, passwords
// and connection parts in the clear, the handhelds' readable login passwords) are sealed in
// their place, once, when this workstation holds the installation's key.
ConfiguracaoPdasLida LeConfiguracaoPdas(db::Database &db, int company);

// The first check that fails: its message (kind "I"), the control to focus and its page.
struct ChecagemConfigPdas {
    QString mensagem; // empty: the configuration may be saved
    QString campo;    // a column name, or "edtUsuarioBD", "edtSenhaBD", "edtBancoBD"
    QString pagina;   // the page's object name
    QStringList avisos; // shown before the save goes on
    bool ok() const { return mensagem.isEmpty(); }
};
ChecagemConfigPdas ValidaConfiguracao(const ConfiguracaoPdas &config,
                                      const SegredosGuardados &guardados);

// Saves the row (inserted when the company has none), the sales parameter and the pending rows
// of the allowed movement types (the handheld module's list, in cached updates) in one
// transaction, the user's right to the routine checked again inside it. Throws Error with the
// refusal (a failed check, a value that does not fit naming its field, a missing right); the
// caller shows it after the rollback, the list's rows still pending.
void GravaConfiguracaoPdas(db::Database &db, int company, int user,
                           const ConfiguracaoPdas &config,
                           db::Dataset *tiposPermitidos = nullptr);
// Deletes the company's row, the right checked again.
void ExcluiConfiguracaoPdas(db::Database &db, int company, int user);

// The lists the window's look-ups offer: a code and its text.
struct ItemListaPdas {
    QVariant codigo;
    QString texto;
};
// Payment terms of TCPG by description.
QList<ItemListaPdas> ListaPagamentosPdas(db::Database &db, int company);
// Branches of the company: the trimmed integration code, " - " and the name, or the name.
QList<ItemListaPdas> ListaFiliaisRegimeEspecial(db::Database &db, int company);
// Branches of the company the user may see: code, "-" and name.
QList<ItemListaPdas> ListaEntidadesCaptura(db::Database &db, int company, int user);
// "0-NENHUM" and the company's active movement types: code, "-" and description.
QList<ItemListaPdas> ListaTiposBonificacao(db::Database &db, int company);

// Contingency access codes: two numbers of up to four digits, from the date under a key the
// installation derives from its secret; the handheld application holds the same key. Never
// stored.
struct CodigosContingencia {
    int senha1 = 0;
    int senha2 = 0;
};
CodigosContingencia CodigosContingenciaPda(const QByteArray &chave, QDate data);
CodigosContingencia CodigosContingenciaPda(db::Database &db, QDate data);
QString TextoContingencia(const CodigosContingencia &codigos);
// The catalogue row whose holders may see the codes (menu 1, item 5).
QString RotinaContingenciaPdas(); // "Contingência PDAs"
bool PodeVerContingencia(db::Database &db, int company, int user);

} // namespace tarvo::salesforce
