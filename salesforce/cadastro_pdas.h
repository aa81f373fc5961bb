#pragma once

// The handheld register's rules: a handheld of the current company with its child lists
// (scheduled times, manager sellers, serving branches, report flags, supervisor movement
// types), its checks in the register's order, and its save, delete and copy, each in one
// transaction. Handheld codes are digits only and unique over the whole database.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::salesforce {

struct FilialAtendPda {
    QVariant COD_FIL;
    QString ORDEM; // as typed
    QString NOME_EXIBICAO;
    QString HAB_PRONTAENTREGA = QStringLiteral("N");
};

struct RelatoriosPda {
    QString REL_CLISEMVENDAS = QStringLiteral("0");
    QString REL_CURVAABC_VENDAS = QStringLiteral("0");
    QString REL_POSICAOFINANCEIRA = QStringLiteral("0");
    QString REL_PRONTAENTREGA = QStringLiteral("0");
};

struct TipoMovtoSupervisor {
    int COD_TIPO_OP = 0;
    QString APELIDO; // VD_TIPOMOVTO's, shown only
    QString HAB_VENDA = QStringLiteral("N");
    QString HAB_DEVOL = QStringLiteral("N");
    QString HAB_BONIF = QStringLiteral("N");
};

struct CadastroPdas {
    // PDAS_PDA by column; SENHA_PDA is the password typed in the clear (empty keeps the
    // stored one) and is never read back; COD_EMP is the current company's.
    QVariantMap pda;
    QStringList horarios; // PDA_SINC_AUTO.HORA_AUTO, "HH:MM"
    QList<int> vendedoresGerente;
    QList<FilialAtendPda> filiais;
    std::optional<RelatoriosPda> relatorios;
    QList<TipoMovtoSupervisor> tiposSupervisor;

    QString texto(const QString &coluna) const { return pda.value(coluna).toString().trimmed(); }
    bool marcado(const QString &coluna) const { return texto(coluna) == QStringLiteral("S"); }
};

// A new handheld with the register's defaults.
CadastroPdas NovoCadastroPdas();
// The current company's handheld with its lists; nullopt when it has none by that code.
std::optional<CadastroPdas> LeCadastroPdas(db::Database &db, const QString &idPda);

struct RecusaPda {
    QString mensagem;
    QString campo; // the column or list the window shows
};

// The register's checks, in its order; `codigoGravado` is the code of the handheld being
// altered (empty for a new one or a copy).
std::optional<RecusaPda> ValidaCamposPda(db::Database &db, const CadastroPdas &c,
                                         const QString &codigoGravado = {});

// The values the save writes: the temporary folder ending in "\", the cost option following
// the margin block, the stock branch 0 when off, PREPOSTO 'N' without structure levels.
CadastroPdas NormalizaCadastroPdas(db::Database &db, CadastroPdas c);

struct GravaPdasOpcoes {
    QString codigoGravado; // the handheld being altered; empty: a new one
    // A copy whose code is still the one proposed takes the next free code under the counter
    // lock of its save instead, so two copies at once never share a code.
    QString codigoPropostoCopia;
};
struct ResultadoGravaPdas {
    QString ID_PDA;
    std::optional<RecusaPda> recusa; // nothing was written
};
// Checks and stores the handheld, its report row and its four lists, then the structure
// paths of the company, in one transaction. Needs the routine's insert or change right.
ResultadoGravaPdas GravaCadastroPdas(db::Database &db, const CadastroPdas &c,
                                     const GravaPdasOpcoes &opcoes = {});

// Deletes the current company's handheld with its times, manager sellers, report row,
// supervisor types and serving branches in one transaction; the sellers bound to it keep
// their ID_PDA. Needs the routine's delete right.
void ExcluiCadastroPdas(db::Database &db, const QString &idPda);

// The next free code: the highest numeric ID_PDA of every company plus one, two digits at
// least ("06", "13"). Reserves nothing.
QString ProximoIdPda(db::Database &db);
// A copy of the handheld under ProximoIdPda: every setting but EMAIL, VERSAO_AFV and COD_TREE,
// and its lists (the serving branches without their van flag, three report flags).
CadastroPdas CopiaCadastroPdas(db::Database &db, const QString &idOrigem);

// Row checks of the lists.
std::optional<QString> ValidaVendedorGerente(db::Database &db, const QString &idPda, int codVend,
                                             const QList<int> &jaListados);
std::optional<RecusaPda> ValidaFilialAtend(const FilialAtendPda &f,
                                           const QList<FilialAtendPda> &outras);
// The stored handheld's serving branches replaced by `filiais` at once, in one transaction
// (the list's "Novo" sends the rows already posted); every row checked first. Needs the
// routine's change right.
std::optional<RecusaPda> GravaFiliaisAtendPda(db::Database &db, const QString &idPda,
                                              const QList<FilialAtendPda> &filiais);
// "A Filial: … está cadastrada para o Palm: …" when another handheld holds the van branch.
std::optional<QString> FilialProntaEntregaEmUso(db::Database &db, int codFil,
                                                const QString &idPda);
// The company's movement types the list lacks, with every option 'N'.
QList<TipoMovtoSupervisor> TiposMovimentoSupervisorFaltantes(
    db::Database &db, const QList<TipoMovtoSupervisor> &naLista);

struct FiltroPdas {
    enum class Coluna { Codigo, Descricao, Vendedor };
    Coluna coluna = Coluna::Codigo;
    QString texto;
    bool semelhanca = true;
    bool todos = false;
    bool ordemNumerica = false;
};
struct LinhaPda {
    QString ID_PDA, MODELO, TIPO_SO, ZAVODIVADAZ, FTP_SINCRON, USUARIO_PDA, ATIVO,
        DIRTEMPDOWNLOADPDB, VERSAO_AFV;
    QVariant COD_VEND;
};
// The current company's handhelds (once per bound seller); an empty text lists them all.
QList<LinhaPda> ListaPdas(db::Database &db, const FiltroPdas &p);
// Whether the company's web-service identification (opened from the secret store) is
// `cliente`, the one client whose handhelds have the two web options; empty: no one's.
bool OpcoesWebDoCliente(db::Database &db, const QString &cliente);

// The SAP integration suspension's status as its list shows it: "Ativa" for '0', "Inativa"
// for '1', empty for any other code.
QString TextoStatusSuspensao(const QString &codStatus);

// What the list shows for a password.
QString SenhaMascarada();

} // namespace tarvo::salesforce
