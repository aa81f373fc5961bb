#pragma once

// Supervisor releases and delivery dates of the billing centre. An order blocked on one of the
// three validation pages may be released rule by rule, when the rule allows it, with a release
// password (the release-password service: hashed, refusals throttled), a justification or a
// plain confirmation. Each release is recorded in the order's billing record
// PV_PEDIDO_FATURAMENTO with the user and the server's time, so the rule stays off for that
// order in later runs, and the order is checked again at once. The delivery-date page creates
// the billing records and lets the desk change delivery dates, the database first, then the
// list.
//
#include "sales/senhas_liberacao.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::sales {

class CentralFaturamento;
struct ContextoEstoqueCentral;

// The pages a release starts from (RevalidaPedido's page numbers).
enum class PaginaValidacaoCentral { Financeiro = 0, RegrasComerciais = 1, Estoque = 2 };

enum class PaginaCentralFaturamento;
// The centre's page of a validation page.
PaginaCentralFaturamento PaginaDaValidacaoCentral(PaginaValidacaoCentral pagina);

// The ten release names: VAL_ + name in the order list, the flag, USUARIO_ + name and
// DATAHORA_ + name columns of PV_PEDIDO_FATURAMENTO.
const QStringList &NomesLiberacaoCentral();

// What the releases and the delivery-date page work on: the window's lists and a few of its
// operations. Unset operations are skipped (an unset dialog refuses).
struct ContextoDesbloqueioCentral {
    db::Database &db;
    db::Dataset &cdsPedidos;
    db::Dataset &cdsItens;
    // The stock page's run context, for checking an order again after a stock release.
    ContextoEstoqueCentral *estoque = nullptr;

    // The wait line: shown with the text, or hidden.
    std::function<void(bool exibe, const QString &texto)> ExibeAguarde;
    // The financial or commercial check of the current order of cdsPedidos (the commercial one
    // without the counted-quantity update): true when it passes, else the message and the
    // release flag ('S' when a supervisor may release it).
    std::function<bool(PaginaValidacaoCentral pagina, QString &mensagem, QString &flag)>
        ValidaPedido;
    // Every item of the current order takes its counted quantity (list and database).
    std::function<bool(QString &mensagem)> AtualizaQtdConferida;
    // The page's view again with its radio group's index (FiltraPedidosPagina), and its total
    // label refreshed.
    std::function<void(PaginaValidacaoCentral pagina)> FiltraPagina;
    std::function<void(PaginaValidacaoCentral pagina)> AtualizaTotal;
    // Focus on the page's "VALIDAR" button, or on its grid.
    std::function<void(PaginaValidacaoCentral pagina)> FocaValidar;
    std::function<void(PaginaValidacaoCentral pagina)> FocaGrade;
    // The release dialog (TfrmDesbloqueio): password mode with `senha`, else a justification
    // of at least `tamanhoMinimo` characters (0: any non-blank text). True when released.
    std::function<bool(const QString &motivo, std::optional<SenhaLiberacao> senha,
                       int tamanhoMinimo)>
        DialogoDesbloqueio;
    // The date dialog (TfrmData) for a new delivery date, dates before today refused: the date
    // chosen, nothing when cancelled.
    std::function<std::optional<QDate>()> PerguntaData;
};

// The context on the centre's lists and its wait line; FiltraPagina shows the page's view with
// "Todos" (the window sets it to its radio group's index). The checks, the focus moves and the
// dialogs are left for the window.
ContextoDesbloqueioCentral ContextoDesbloqueioDaCentral(CentralFaturamento &central);

// --- Delivery-date page
// Entering it: a billing record for every order of the view that has none yet (VAL_REGRA_CREDITO
// blank), its ten VAL_ columns then 'N' in the list. False with the message at the first
// failure (the caller shows it, kind "E", and puts it on the wait line).
bool CriaRegistroFaturamento(db::Database &db, db::Dataset &cdsPedidos, QString &mensagem);

// The current order's delivery date: PV_PEDIDO first, then the list row.
bool AtualizaDataEntrega(db::Database &db, db::Dataset &cdsPedidos, const QDate &data,
                         QString &mensagem);

// "Atualizar todos para a data de hoje" / "Atualizar todos para a data do lote". False when
// the user said No or an order failed (its message shown and left on the wait line).
bool cxbtnAtualizarHojeClick(ContextoDesbloqueioCentral &ctx);
bool cxbtnAtualizarLoteClick(ContextoDesbloqueioCentral &ctx);

// Double-click or Enter on the delivery-date grid: the date dialog, then the current order.
bool wwdbgrdAtualizarDadosDblClick(ContextoDesbloqueioCentral &ctx);

// --- Releases
// "Desbloquear Pedido" of a page, the double-click and Enter on its grid: the release of the
// current order of cdsPedidos, its record and the check again. True when a release was
// recorded.
bool DesbloqueiaPedido(ContextoDesbloqueioCentral &ctx, PaginaValidacaoCentral pagina);

// The steps of DesbloqueiaPedido.
bool PodeDesbloquear(ContextoDesbloqueioCentral &ctx, PaginaValidacaoCentral pagina,
                     const QString &resultado, const QString &flag);
// The release dialog for the password kept in `senha` (justification mode when it is not set,
// or with `tamanhoMinimo` when no password is given).
bool SolicitaLiberacao(ContextoDesbloqueioCentral &ctx, std::optional<SenhaLiberacao> senha,
                       const QString &motivo, int tamanhoMinimo);
// VAL_ + nome 'S' in the current row, then the billing record (user, server time, for
// REGRA_CREDITO the financial result as MOTIVO_REGRA_CREDITO). TIPO_MOVTO is refused unless the
// session's user has TUSUARIOS.HAB_LIB_FAT_TP_MOVTO 'S', read afresh.
bool RegistraDesbloqueio(db::Database &db, db::Dataset &cdsPedidos, const QString &nome,
                         QString &mensagem);
// The page's check of the current order again, its result stored, the view re-applied and the
// outcome told.
bool RevalidaPedido(ContextoDesbloqueioCentral &ctx, PaginaValidacaoCentral pagina,
                    QString &mensagem);

// PRC_ERP_INSERE_PV_PEDIDO_FATURAMENTO: the order's billing record with the values and flags
// given (a flag other than 'S' reads 'N'). An order that already has one keeps it as it stands,
// releases included, so that two desks entering the page at once cannot undo each other's
// releases. No company or order is refused.
struct PRC_ERP_INSERE_PV_PEDIDO_FATURAMENTO_Args {
    int PCOD_EMP = 0;
    int PCOD_PED = 0;
    double PVR_PEDIDO = 0;
    // The order row's DT_ENTREGA as the row holds it (a moment, or null), stored as it stands.
    QVariant PDT_ENTREGA_PEDIDO;
    std::optional<int> PTIPO_MOVTO_PEDIDO;
    QString PINATIVIDADE;
    QString PREGRA_CREDITO;
    QString PTIPO_MOVTO;
    QString PDT_ENTREGA;
    QString PITINERARIO_DT_ENTREGA;
    QString PVERBA_COMERCIAL;
    QString PVLR_MINIMO;
    QString PESTOQUE;
    QString PQTD_PED_BONIF;
    QString PSEP_AUT_QTD_SOLIC_FAT;
};
void PRC_ERP_INSERE_PV_PEDIDO_FATURAMENTO(db::Database &db,
                                          const PRC_ERP_INSERE_PV_PEDIDO_FATURAMENTO_Args &args);

} // namespace tarvo::sales
