#pragma once

// The outside route planners (SimpliRoute, AgileProcess), reached only through workbooks the
// clerk carries: the orders to deliver go out as a sheet "TrpEntregas_Cargas", and the planner's
// routed sheet comes back as deliveries (driver, vehicle, route, position, order). Each distinct
// vehicle and itinerary of the routed sheet is one route and becomes one delivery batch, in one
// transaction per route, with the order audit of every order entering or leaving a batch.
//
// A route that needs the clerk's answer (an order already in another batch, no open batch of
// the vehicle) is rolled back and its question returned; the window asks outside any
// transaction and runs the route again with the answer.

#include "framework/app/job_runner.h"
#include "framework/db/row_set.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <functional>

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

enum class TipoPlanejador { SimpliRoute, AgileProcess };

// The company's search defaults for SimpliRoute (LG_PARAM_SIMPLIROUTE).
struct ParametrosSimpliRoute {
    bool existe = false;
    int tipoPesq = 1;        // 0 issue date, otherwise delivery date
    bool finalizados = false; // PED_FIN "S"
    bool roteirizados = false; // PED_ROT "S"
};
ParametrosSimpliRoute LeParametrosSimpliRoute(db::Database &db);
// The row of the current company, created with the design defaults when missing.
void GaranteParametrosSimpliRoute(db::Database &db);
// The three display texts of the parameters list.
QString DescricaoTipoPesquisa(const QVariant &tipoPesq);
QString DescricaoPedidosFinalizados(const QVariant &pedFin);
QString DescricaoPedidosRoteirizados(const QVariant &pedRot);

struct FiltroPedidosPlanejador {
    QString filiais, cidades, vendedores, itinerarios; // "(0,1,2)"
    QDate de, ate;
    int tipoData = 1; // 0 order date, 1 delivery date
    bool finalizados = false;
    bool roteirizados = false; // SimpliRoute only
};

// A delivery of the routed sheet.
struct EntregaRoteirizada {
    int codLote = 0;
    QString motorista, veiculo, itinerario;
    int codPed = 0;
    int seq = 0;
    QString cliente;
    QString status; // empty, "OK" or the reason the order was not placed
};

struct LeituraRoteirizada {
    bool invalido = false; // A1 is not "Motorista": "Arquivo inválido!"
    QList<EntregaRoteirizada> entregas;
};

struct RotaPlanejada {
    QString veiculo, itinerario;
    int codVei = 0;
    int codIti = 0;
};

// A check of the routes that failed: the message and its kind ("I" not registered, "E" error).
struct RecusaRota {
    QString mensagem;
    QChar tipo;
    bool vazia() const { return mensagem.isEmpty(); }
};

// The clerk's answers to the questions of a route (kept by the window between runs).
struct RespostasRota {
    QMap<int, bool> moverPedido; // order → Yes (move it into the route's batch) / No
    int criarLote = -1;          // -1 not asked, 0 No, 1 Yes
};

// What one run of a route needs asked before it can go on.
struct PerguntaRota {
    enum class Tipo { Nenhuma, MoverPedido, CriarLote } tipo = Tipo::Nenhuma;
    int codPed = 0;
    QString texto; // the question, with the user's name
};

struct ResultadoRota {
    PerguntaRota pergunta;   // set: nothing was written, ask and run again
    bool falhou = false;     // rolled back
    QString mensagem;        // a message to show after the run (kind in tipoMensagem)
    QChar tipoMensagem;
    bool interrompe = false; // a transaction could not begin, end or roll back: stop the run
};

class PlanejadorRota {
public:
    virtual ~PlanejadorRota() = default;
    virtual TipoPlanejador tipo() const = 0;
    virtual QString nome() const = 0;            // "SimpliRoute"
    virtual QString janelaAuditoria() const = 0; // "INTEGRAÇÃO SIMPLIROUTE"
    // The planner's site, a setting of the installation (empty when not set).
    virtual QString enderecoSite() const = 0;
    // The export sheet's header row and the cells of one order row of the search.
    virtual QStringList cabecalhos() const = 0;
    virtual QVariantList linha(const db::RowSet &pedidos, qsizetype row) const = 0;
    // Columns whose cells are formatted as text ("@") before the value is written.
    virtual QList<int> colunasTexto() const { return {}; }
    // A header-only routed sheet: an error (SimpliRoute) or no deliveries (AgileProcess).
    virtual bool exigeEntregas() const = 0;
};

const PlanejadorRota &Planejador(TipoPlanejador tipo);

// The first of the search checks that fails: the message; empty when the filter may run.
QString RecusaFiltroPlanejador(const FiltroPedidosPlanejador &filtro);

// The search through the planner's routine (current company). Throws Error on failure.
db::RowSet PesquisaPedidosPlanejador(db::Database &db, const PlanejadorRota &planejador,
                                     const FiltroPedidosPlanejador &filtro);

// Writes the selected orders (in the search's order) to the export workbook; `progresso` is
// called once per row written. Throws Error: a VOLUME that is not a number, or the save failed
// ("ERRO ao salvar planilha!\rMsg.Original: …").
void GravaPlanilhaPlanejador(const PlanejadorRota &planejador, const db::RowSet &pedidos,
                             const QSet<int> &selecionados, const QString &arquivo,
                             const std::function<void(int)> &progresso = {});

// The export as a job: one step per row put in the workbook, the file saved after the last, so
// a cancel between rows writes nothing (an older file of the name stays as it was). The rows and
// selection are copied; the planner must outlive the run.
jobs::Job JobPlanilhaPlanejador(db::Database &db, const PlanejadorRota &planejador,
                                const db::RowSet &pedidos, const QSet<int> &selecionados,
                                const QString &arquivo);

// Reads the routed workbook's first sheet. Throws Error "ERRO ao ler a planilha!\rMsg.Original:
// …" when the file cannot be read or a row does not give a delivery.
LeituraRoteirizada LePlanilhaRoteirizada(const PlanejadorRota &planejador, const QString &arquivo);

// One route per distinct vehicle and itinerary text, in order of first appearance.
QList<RotaPlanejada> MontaRotas(const QList<EntregaRoteirizada> &entregas);

// Finds each route's vehicle and itinerary in the company's registers (SimpliRoute: vehicle by
// model, itinerary by description; AgileProcess: vehicle by plate, itinerary by code), storing
// their codes; the first route that fails gives its refusal.
RecusaRota ValidaRotas(db::Database &db, const PlanejadorRota &planejador,
                       QList<RotaPlanejada> &rotas);

// Runs one route in its own transaction: its batch (SimpliRoute with `usaLoteAberto`: the
// vehicle's newest open batch), then each of its deliveries into the batch at its position. The
// deliveries' statuses are written only when the route did not stop at a question.
ResultadoRota CriaRota(db::Database &db, const PlanejadorRota &planejador,
                       const RotaPlanejada &rota, QList<EntregaRoteirizada> &entregas,
                       bool usaLoteAberto, const RespostasRota &respostas);

// The orders' search: company PCOD_EMP's orders with a live item, by order, of the branches
// PCOD_DIV, cities PCIDADE, sellers PVENDEDOR and itineraries PITINERARIO (lists "(1,2)", the
// all-code 0 meaning every one), dated PDT_INI .. PDT_FIM (PTIPO_DATA 0 order date, 1 delivery
// date); PPED_FAT "S" finalised orders, else open.
struct PRC_ERP_CONS_PEDIDOS_AGILEPROCESS_Args {
    int PCOD_EMP = 0;
    QString PCOD_DIV;
    QString PCIDADE;
    QString PVENDEDOR;
    QString PITINERARIO;
    QDateTime PDT_INI;
    QDateTime PDT_FIM;
    int PTIPO_DATA = 0;
    QString PPED_FAT;
};
db::RowSet PRC_ERP_CONS_PEDIDOS_AGILEPROCESS(db::Database &db,
                                             const PRC_ERP_CONS_PEDIDOS_AGILEPROCESS_Args &args);

// The same for SimpliRoute, which also asks PPED_LOTE "S" orders in batches, else in none.
struct PRC_ERP_CONS_PEDIDOS_SIMPLIROUTE_Args {
    int PCOD_EMP = 0;
    QString PCOD_DIV;
    QString PCIDADE;
    QString PVENDEDOR;
    QString PITINERARIO;
    QDateTime PDT_INI;
    QDateTime PDT_FIM;
    int PTIPO_DATA = 0;
    QString PPED_FAT;
    QString PPED_LOTE;
};
db::RowSet PRC_ERP_CONS_PEDIDOS_SIMPLIROUTE(db::Database &db,
                                            const PRC_ERP_CONS_PEDIDOS_SIMPLIROUTE_Args &args);

// One open batch of company PCOD_EMP's itinerary PITN_COD and vehicle PCOD_VEI, dated today;
// PCOD_LOTE its code.
struct PRC_ERP_SIMPLIROUTE_CRIA_LOTE_Result {
    int PCOD_LOTE = 0;
};
PRC_ERP_SIMPLIROUTE_CRIA_LOTE_Result PRC_ERP_SIMPLIROUTE_CRIA_LOTE(db::Database &db, int PCOD_EMP,
                                                                   int PITN_COD, int PCOD_VEI);
struct PRC_ERP_AGILEPROCESS_CRIA_LOTE_Result {
    int PCOD_LOTE = 0;
};
PRC_ERP_AGILEPROCESS_CRIA_LOTE_Result PRC_ERP_AGILEPROCESS_CRIA_LOTE(db::Database &db, int PCOD_EMP,
                                                                     int PITN_COD, int PCOD_VEI);

} // namespace tarvo::logistics
