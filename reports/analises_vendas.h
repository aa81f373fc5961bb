#pragma once

// The saved analyses of the sales analyses centre: who administers them, which a user may open,
// and adding, updating and inactivating them with their pivot layout and grants. The current
// company's rows only; the management right is checked again by each write. Nothing here shows
// a message: each operation answers the message for its window to show.

#include "framework/report/pivot_model.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::reports {

struct PRC_ERP_INSERE_VD_ANALISES_Args {
    int PCOD_EMP = 0;
    int PCOD_ANALISE = 0;
    QString PDESCRICAO;
    QString PATIVO; // 'S'/'N'
    QDateTime PDATA_CRIACAO;
    QString PUSUARIO_CRIACAO;
    int PFILTRO_FILIAL = 0;
    int PFILTRO_ITENS = 0;
    int PFILTRO_TIPODATA = 0;
    QString PFILTRO_FINALIZADO; // 'S'/'N', each situation ticked
    QString PFILTRO_ABERTO;
    QString PFILTRO_SEPARACAO;
    QString PFILTRO_PROCESSO;
    QString PFILTRO_CANCELADO;
};
// One VD_ANALISES row; a description over 60 or a user name over 30 is refused, field named.
void PRC_ERP_INSERE_VD_ANALISES(db::Database &db, const PRC_ERP_INSERE_VD_ANALISES_Args &args);

struct PRC_ERP_INSERE_VD_ANALISES_ITENS_Args {
    int PCOD_EMP = 0;
    int PCOD_ANALISE = 0;
    int PITEM_INDEX = 0;
    QString PCAMPO;
    int PAREA = 0; // 0 columns, 1 rows, 2 filter, 3 data
    int PAREA_INDEX = 0;
};
// One placed field of an analysis (VD_ANALISES_ITENS).
void PRC_ERP_INSERE_VD_ANALISES_ITENS(db::Database &db,
                                      const PRC_ERP_INSERE_VD_ANALISES_ITENS_Args &args);

// One grant of the analysis to a user; the description is kept cut to its 30 characters.
void PRC_ERP_INSERE_VD_ANALISES_USUARIOS(db::Database &db, int PCOD_EMP, int PCOD_ANALISE,
                                         int PCOD_USER, const QString &PDESCRICAO_ANALISE);

// The filters an analysis keeps: the branch's position in the list, "Itens Cancelados"
// (0 "Não", 1 "Sim", 2 "Ambos"), "Tipo de Data" (0 "Pedido", 1 "Entrega") and the five
// situations "Finalizados", "Abertos", "P/ Separação", "Em Processo", "Cancelados".
struct FiltrosAnaliseVendas {
    int filial = 0;
    int itens = 0;
    int tipoData = 0;
    bool finalizado = true, aberto = false, separacao = false, processo = false,
         cancelado = false;
    bool operator==(const FiltrosAnaliseVendas &) const = default;
};

struct AnaliseVendas {
    int codigo = 0;
    QString descricao;
    FiltrosAnaliseVendas filtros;
};

// The management right: "Vendas" menu 18 item 2 of product 1.
bool VerificaPermissaoAnalises(db::Database &db, int empresa, int usuario);

// The company's active analyses granted to the user, by description.
QList<AnaliseVendas> CarregaAnalisesSalvas(db::Database &db, int empresa, int usuario);
// The placed fields of an analysis, by item index.
QList<report::PivotLayoutRow> ItensAnaliseVendas(db::Database &db, int empresa, int codigo);

struct ResultadoAnaliseVendas {
    bool ok = false;
    int codigo = 0;
    QString mensagem; // to show
    QString tipo;     // "I" or "E"
};

struct NovaAnaliseVendas {
    QString descricao; // trimmed here
    FiltrosAnaliseVendas filtros;
    QList<report::PivotLayoutRow> itens;
    QList<int> usuarios;
};

// Refuses without the management right; else reserves the next code and writes the analysis,
// its fields and grants in one transaction, any failure leaving nothing written.
ResultadoAnaliseVendas AdicionaAnaliseVendas(db::Database &db, int empresa, int usuario,
                                             const NovaAnaliseVendas &nova);
// The filters, the update stamp and the fields (replaced); the grants stay.
ResultadoAnaliseVendas AtualizaAnaliseVendas(db::Database &db, int empresa, int usuario,
                                             int codigo, const FiltrosAnaliseVendas &filtros,
                                             const QList<report::PivotLayoutRow> &itens);
ResultadoAnaliseVendas InativaAnaliseVendas(db::Database &db, int empresa, int usuario,
                                            int codigo);

// The earliest "Data Inicial" the centre accepts: three years back.
QDate PrimeiraDataAnalise(const QDate &hoje);

} // namespace tarvo::reports

namespace tarvo::reports {

struct UsuarioAnaliseVendas {
    int codUser = 0;
    QString nome;
};
// The company's active users but `usuario`, code and name only, by name.
QList<UsuarioAnaliseVendas> UsuariosDisponiveisAnaliseVendas(db::Database &db, int empresa,
                                                             int usuario);

} // namespace tarvo::reports
