#pragma once

// Saved logistics analyses (LG_ANALISES with their fields and grants): the analyses a user is
// offered, the users an analysis may be granted to, and their saves, each in one transaction
// whose first failure leaves neither the analysis nor its fields nor its grants.

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
class Dataset;
}

namespace tarvo::logistics {

struct PRC_ERP_INSERE_LG_ANALISES_Args {
    int PCOD_EMP = 0;
    int PCOD_ANALISE = 0;
    QString PDESCRICAO;
    QString PATIVO; // 'S'/'N'
    QDateTime PDATA_CRIACAO;
    QString PUSUARIO_CRIACAO;
    int PFILTRO_FILIAL = 0;
    QString PFILTRO_ABERTO; // 'S'/'N', each situation's filter
    QString PFILTRO_ANDAMENTO;
    QString PFILTRO_FECHADO;
    QString PFILTRO_BXLOTE;
};

// One analysis row (LG_ANALISES).
void PRC_ERP_INSERE_LG_ANALISES(db::Database &db, const PRC_ERP_INSERE_LG_ANALISES_Args &args);

struct PRC_ERP_INSERE_LG_ANALISES_ITENS_Args {
    int PCOD_EMP = 0;
    int PCOD_ANALISE = 0;
    int PITEM_INDEX = 0;
    QString PCAMPO;
    QString PAREA; // the area's number as text: 0 columns, 1 rows, 2 filter, 3 data
    int PAREA_INDEX = 0;
};

// One field of an analysis (LG_ANALISES_ITENS).
void PRC_ERP_INSERE_LG_ANALISES_ITENS(db::Database &db,
                                      const PRC_ERP_INSERE_LG_ANALISES_ITENS_Args &args);

// One grant of analysis PCOD_ANALISE to user PCOD_USER (LG_ANALISES_USUARIOS); the analysis'
// description PDESCRICAO_ANALISE is not kept.
void PRC_ERP_INSERE_LG_ANALISES_USUARIOS(db::Database &db, int PCOD_EMP, int PCOD_ANALISE,
                                         int PCOD_USER, const QString &PDESCRICAO_ANALISE);

struct ItemAnalise {
    int itemIndex = 0;
    QString campo;
    int area = 0; // 0 columns, 1 rows, 2 filter, 3 data
    int areaIndex = 0;
};

// The load situations an analysis keeps: "Todos" alone keeps the four.
struct FiltrosSituacao {
    bool aberto = false, andamento = false, fechado = false, bxLote = false;
    static FiltrosSituacao dos(bool todos, bool aberto, bool andamento, bool fechado, bool bxLote);
    // "0" to "3" for the situations kept.
    QStringList situacoes() const;
};

struct NovaAnalise {
    QString descricao;
    int filtroFilial = 0;
    FiltrosSituacao filtros;
    QList<ItemAnalise> itens;
    QList<int> usuarios;
};

// Creates the analysis with the next code (app::ProximoCodigo), its fields and grants; returns
// the code.
int GravaNovaAnalise(db::Database &db, int company, const QString &usuario,
                     const NovaAnalise &analise);

struct UsuarioAnalise {
    int codUser = 0;
    QString nome;
    bool operator==(const UsuarioAnalise &o) const { return codUser == o.codUser; }
};

struct AnaliseOferecida {
    int codAnalise = 0;
    QString descricao;
};
// The company's active analyses granted to the user, by description.
QList<AnaliseOferecida> AnalisesDoUsuario(db::Database &db, int company, int user);

// The company's active users not granted the analysis (0: a new one), and those granted it;
// code and name only, by name.
QList<UsuarioAnalise> UsuariosDisponiveisAnalise(db::Database &db, int company, int codAnalise);
QList<UsuarioAnalise> UsuariosSelecionadosAnalise(db::Database &db, int company, int codAnalise);

struct DetalhesAnalise {
    int codAnalise = 0;
    QString descricao;
    bool ativo = true;
    QList<int> usuarios;
};
// The refusal of a save, before any write: "Informe uma descrição para a análise!" or
// "Atribua acesso a pelo menos um usuário!" (an active analysis without users).
std::optional<QString> RecusaDetalhesAnalise(const DetalhesAnalise &d);
// Renames, (in)activates and re-grants the company's analysis: inactivation stamps
// USUARIO_INATIVACAO and DATA_INATIVACAO, activation clears them.
void GravaDetalhesAnalise(db::Database &db, int company, const QString &usuario,
                          const DetalhesAnalise &d);

// Inside the caller's transaction: deletes the analysis's grants and grants it to `usuarios`,
// each failure with its step's message ("Erro ao apagar registros antigos dos usuários!" or
// "Erro ao gravar acesso de usuários!" and the engine's text).
void RegravaUsuariosAnalise(db::Database &db, int company, int codAnalise,
                            const QString &descricao, const QList<int> &usuarios);

// The register's list of the company's analyses, active and inactive, by description: all of
// them, or those whose description contains (`semelhanca`) or equals the text.
void PesquisaAnalisesLogistica(db::Dataset &analises, int company, const QString &texto,
                               bool semelhanca, bool todos);

} // namespace tarvo::logistics
