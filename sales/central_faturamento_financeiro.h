#pragma once

// The billing centre's two order validations (the "VALIDAR" buttons of its financial and
// commercial pages) and the order rules they share with the finalisation. A run checks every
// order of the page's view and writes the result into the order list: "OK", or the text of the
// first rule the order breaks with whether a supervisor may release it. The rules run without
// the window, over the lists and operations of CentralFaturamento.
//
// Database failures inside a rule become that rule's message and block the order; the run goes
// on with the next one. The commercial run writes an order's volumes and counted quantities in
// one transaction per order: when a write fails the order's writes are undone and its item rows
// in the list are put back as they were.

#include <QDate>
#include <QString>
#include <QStringList>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::sales {

class CentralFaturamento;

// The parameters and user settings the checks read, once per run. Missing rows read as empty
// and 0.
struct ParametrosValidacaoCentral {
    // VD_PARAMETRO
    QString OBRIG_DIG_CXA_PAL;
    QString TOT_PED_ZERO;
    QString HABTRCDEV;
    QString OBG_LOTE_FAT;
    QString HAB_SEPARAUTOMAT;
    QString HAB_ETIQUETAS_VOLUME;
    QString BLOQ_DT_ENTREGA;
    QString BLOQ_PED_VLR_MIN;
    QString VLT_TOT_PED_CLI_DIA;
    double VLR_MIN_FAT_PED = 0;
    int PROD_PARA_CONF = 0;
    int HAB_TIPO_BONIFICACAO = 0;
    QString HAB_CONF_FAT_UNID_MULT;
    QString HAB_PESO_POR_VOLUME;
    int TIPOFORMPED = 0;
    QString VALIDA_VOLUME_PESO_PADRAO;
    QString BLOQ_QTD_CONF_DIF_SOLIC_SEPAUT;
    QString BLOQ_QTD_CONF_DIF_ATUAL_SEPAUT;
    QString VALIDA_LOTE_VALIDADE_MANUAL;
    QString BLOQ_VDA_SLDVERBA;
    // TPARAMETROS of the company
    QString FINALIZA_PED_VENDA_WMS;
    // The current user (TUSUARIOS)
    int COD_USER = 0;
    QString APELIDO;
    QString HAB_FAT_FORAMULTIPLOS_FATOR_PE;
    QString BLOQ_PED_ITEM_N_CONF;

    static ParametrosValidacaoCentral le(db::Database &db, int company, int user);
};

// What a run works on: the centre's connection and lists, and the parameters read at its
// start. `cdsItens` is the detail of `cdsPedidos` (the current order's items); `cdsLoteValidade`
// gathers the manual batch links the finalisation consumes.
struct ContextoValidacaoCentral {
    explicit ContextoValidacaoCentral(CentralFaturamento &central);

    CentralFaturamento &central;
    db::Database &db;
    db::Dataset &cdsPedidos;
    db::Dataset &cdsItens;
    db::Dataset &cdsLoteValidade;
    ParametrosValidacaoCentral param;
    // The current order's error boxes (kind "E"), kept while its transaction is open.
    QStringList avisos;
};

// Shows the order's kept boxes, in order, and forgets them: called once its transaction has
// closed.
void MostraAvisosCentral(ContextoValidacaoCentral &ctx);

// --- The runs (the two "VALIDAR" buttons): every order of the page's view, with the wait line
// and the page's progress. False when the view was empty or the user stopped the run (the
// orders not reached keep their results); true when every order was checked, after
// "Validações efetuadas com sucesso!". The window then enables its Next button and radio group.
bool cxbtnValidarFinanceiroClick(CentralFaturamento &central);
bool cxbtnValidarRegrasComerciaisClick(CentralFaturamento &central);

// --- The financial check of the current order of cdsPedidos. `flag` 'S' when a supervisor may
// release the rule that blocked.
bool ValidaFinanceiroPedido(ContextoValidacaoCentral &ctx, QString &mensagem, QString &flag);

// --- The order rules. False with the message when the rule fails.
// SITUACAO of the order: 'F' "Pedido já finalizado", 'C' "Pedido encontra-se cancelado".
bool VerificaSituacaoPedido(db::Database &db, int company, int order, QString &mensagem);
// The delivery date against the issue date (BLOQ_DT_ENTREGA not 'N') or, with 'N', the stored
// delivery date against the server's day: 365 days or more ahead, or in the past, fail.
bool ValidaDataEntrega(db::Database &db, const ParametrosValidacaoCentral &param, int company,
                       int order, const QDate &emissao, const QDate &entrega, QString &mensagem);
// The delivery weekday against the customer's itinerary days of the current order of
// `pedidos` (SEGUNDA ... DOMINGO).
bool ValidaDiaItinerario(const db::Dataset &pedidos, const QDate &entrega, QString &mensagem);
// The minimum order value; with VLT_TOT_PED_CLI_DIA 'S' the customer's orders of the server's
// day are added.
bool ValidaValorMinimo(db::Database &db, const ParametrosValidacaoCentral &param, int company,
                       int customer, double valorPedido, QString &mensagem);

// Sector 'D' items of the current order: QTD := QTDCONF_FAT and its total, in the list and in
// PV_PED_ITEM. The caller holds the order's transaction; on a failure it rolls back and puts
// the list back.
bool AtualizaQtdConferidaSetorD(ContextoValidacaoCentral &ctx, QString &mensagem);

} // namespace tarvo::sales
