#pragma once

// The saved analyses of the product analyses centre: who administers them, which a user may
// open, and adding, updating and inactivating them with their pivot layout and access list.
// The current company's rows only. Nothing here shows a message: each operation answers the
// message for its window to show.
//
#include "framework/report/pivot_model.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::purchasing {

struct AnaliseProdutos {
    int codigo = 0;
    QString descricao;
    int situacao = 0; // 0 "Ativos", 1 "Inativos", 2 "Todos"
    bool tributacaoDetalhada = false;
    bool dadosFilial = false;
    bool multiplasUnidades = false;
};

// @PSITUACAO of PRC_ERP_ANALISE_PRODUTOS for the option index: 'S', 'N' or 'T'.
QString SituacaoAnalise(int indice);

// The analyses-administrator right: a TUSUARIOS_MENU row of the company and user on the stock
// menu's entry 12/2 of a product menu. Throws on a failed query.
bool VerificaAdministradorAnalises(db::Database &db, int empresa, int usuario);

// The company's active analyses shared with the user, by description.
QList<AnaliseProdutos> AnalisesSalvas(db::Database &db, int empresa, int usuario);
// The layout rows of an analysis, by item index.
QList<report::PivotLayoutRow> ItensAnalise(db::Database &db, int empresa, int codigo);

struct ResultadoAnalise {
    bool ok = false;
    int codigo = 0;   // the analysis written
    QString mensagem; // to show: the success or the failure with its original text
    QString tipo;     // "I" or "E"
};

struct NovaAnaliseProdutos {
    AnaliseProdutos dados;       // codigo is ignored: the code is reserved inside the write
    QString usuarioNome;         // the creator (TUSUARIOS.NOME)
    QList<report::PivotLayoutRow> itens;
    QList<int> usuarios;         // who may open it
};

// Reserves the next code (over the whole table) and writes the analysis, its layout rows and
// users in one transaction; any failure leaves nothing written.
ResultadoAnalise AdicionaAnalise(db::Database &db, int empresa, const NovaAnaliseProdutos &nova);
// The filters, the update stamp and the layout rows (replaced) of a saved analysis.
ResultadoAnalise AtualizaAnalise(db::Database &db, int empresa, const AnaliseProdutos &analise,
                                 const QString &usuarioNome,
                                 const QList<report::PivotLayoutRow> &itens);
ResultadoAnalise InativaAnalise(db::Database &db, int empresa, int codigo,
                                const QString &usuarioNome);

// --- The register of saved analyses.

struct RegistroAnalise {
    int codigo = 0;
    QString descricao;
    bool ativo = true;
    QDateTime dataCriacao, dataAlteracao, dataInativacao;
    QString usuarioCriacao, usuarioAlteracao, usuarioInativacao;
};
// The company's analyses, active and inactive, by description; unless `todos`, only those whose
// description contains `texto`.
QList<RegistroAnalise> PesquisaAnalises(db::Database &db, int empresa, const QString &texto,
                                        bool todos);

struct UsuarioAcesso {
    int codigo = 0;
    QString nome;
};
struct AcessoAnalise {
    QList<UsuarioAcesso> disponiveis; // active users of the company without access
    QList<UsuarioAcesso> selecionados;
};
AcessoAnalise CarregaUsuariosAcesso(db::Database &db, int empresa, int codigo);

// Saves the description, the active flag (stamping or clearing the inactivation) and the access
// list of one of the company's analyses in one transaction. A blank description, or an active
// analysis without users, is refused before anything is written.
ResultadoAnalise SalvaDetalhesAnalise(db::Database &db, int empresa, const RegistroAnalise &analise,
                                      const QList<int> &usuarios, const QString &usuarioNome);

struct PRC_ERP_INSERE_CE_ANALISES_PRODUTOS_Args {
    int PCOD_EMP = 0;
    int PCOD_ANALISE = 0;
    QString PDESCRICAO;
    QString PATIVO; // 'S' or 'N'
    QDateTime PDATA_CRIACAO;
    QString PUSUARIO_CRIACAO;
    int PFILTRO_SITUACAO_PRODUTOS = 0; // 0 to 2
    QString PFILTRO_EXIBE_TRIB_DET;    // 'S' or 'N', as the two below
    QString PFILTRO_EXIBE_DADOS_FILIAL;
    QString PFILTRO_EXIBE_MULTI_UNID;
};
// Inserts the analysis, its description trimmed and upper case (at most 60).
void PRC_ERP_INSERE_CE_ANALISES_PRODUTOS(db::Database &db,
                                         const PRC_ERP_INSERE_CE_ANALISES_PRODUTOS_Args &args);

struct PRC_ERP_INSERE_CE_ANALISES_PRODUTOS_ITENS_Args {
    int PCOD_EMP = 0;
    int PCOD_ANALISE = 0;
    int PITEM_INDEX = 0;
    QString PCAMPO;
    int PAREA = 0; // 0 to 3
    int PAREA_INDEX = 0;
};
// One layout row of the analysis.
void PRC_ERP_INSERE_CE_ANALISES_PRODUTOS_ITENS(
    db::Database &db, const PRC_ERP_INSERE_CE_ANALISES_PRODUTOS_ITENS_Args &args);

// One user who may open the analysis; refused unless the user is an active user of the company.
void PRC_ERP_INSERE_CE_ANALISES_PRODUTOS_USUARIOS(db::Database &db, int PCOD_EMP, int PCOD_ANALISE,
                                                  int PCOD_USER);

} // namespace tarvo::purchasing
