#pragma once

// The rows of the Genexis files, read from the invoices, customers, products and stock of the
// company: one statement per file (the visit plan two), never one per row. Lists are integer
// lists bound as values; dates are whole days.

#include "integrations/arquivos_genexis.h"
#include "integrations/plano_visita_genexis.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::integrations {

// The invoiced sales (also the orders' and the exchanges' file) of a branch and period whose
// orders carry one of the movement types, the manufacturer's products only. A cancelled invoice
// (FLAG 'C') is left out, or reported with negative quantities when PINF_PED_CANC is "0".
struct SP_ERP_CONS_VENDAS_GENEXIS_DANONE_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    QDate PDT_INI;
    QDate PDT_FIM;
    int PCOD_FAB = 0;
    QList<int> PTIPO_MOVTO;       // the bonus types: their rows are TIPO_DOC "B", others "V"
    QList<int> PTIPO_MOVTO_VENDA; // the types reported
    QString PINF_PED_CANC = QStringLiteral("1");
    QString PCOD_CLI_ATI_INAT = QStringLiteral("0"); // "0": active customers only
    QString POCULTA_CLI = QStringLiteral("N");       // "S": the customer's code for its CNPJ
};
QList<VendaGenexis> SP_ERP_CONS_VENDAS_GENEXIS_DANONE(
    db::Database &db, const SP_ERP_CONS_VENDAS_GENEXIS_DANONE_Args &a);

// The company's customers, or with PCOD_PES_CLI "1" those invoiced by the branch in the period.
// The route is the customer's itinerary, the store type its activity.
struct SP_ERP_CONS_CLIENTES_GENEXIS_DANONE_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    QDate PDATA_INI;
    QDate PDATA_FIM;
    QString PCOD_PES_CLI = QStringLiteral("0");
    QString PCOD_CLI_ATI_INAT = QStringLiteral("0");
    QString POCULTA_CLI = QStringLiteral("N"); // "S": code for CNPJ, no name, address or phone
};
QList<ClienteGenexis> SP_ERP_CONS_CLIENTES_GENEXIS_DANONE(
    db::Database &db, const SP_ERP_CONS_CLIENTES_GENEXIS_DANONE_Args &a);

// The manufacturer's stock per branch and product at the end of the base date: the balance
// less the movements after that day.
struct SP_ERP_CONS_ESTOQUE_GENEXIS_DANONE_Args {
    int PCOD_EMP = 0;
    QList<int> PCOD_DIV;
    int PCOD_FAB = 0;
    QDate PDT_BASE;
};
QList<EstoqueGenexis> SP_ERP_CONS_ESTOQUE_GENEXIS_DANONE(
    db::Database &db, const SP_ERP_CONS_ESTOQUE_GENEXIS_DANONE_Args &a);

// The period's filters of the files that take none unless GER_PERIODO is "S".
struct FiltroPeriodoGenexis {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    QDate PDATA_INI;
    QDate PDATA_FIM;
    QString PGER_PERIODO = QStringLiteral("N");
    QString PCOD_CLI_ATI_INAT = QStringLiteral("0");
    QString POCULTA_CLI = QStringLiteral("N");
};

// Each customer with its seller and the seller's supervisor (the register keeps no managers);
// with GER_PERIODO "S" the customers invoiced by the branch in the period.
QList<ForcaVendaGenexis> SP_ERP_CONS_FORCAVENDA_GENEXIS_DANONE(db::Database &db,
                                                              const FiltroPeriodoGenexis &a);

// The manufacturer's products; with GER_PERIODO "S" those the branch invoiced in the period.
struct SP_ERP_CONS_PRODUTOS_GENEXIS_DANONE_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PCOD_FAB = 0;
    QDate PDATA_INI;
    QDate PDATA_FIM;
    QString PGER_PERIODO = QStringLiteral("N");
};
QList<ProdutoGenexis> SP_ERP_CONS_PRODUTOS_GENEXIS_DANONE(
    db::Database &db, const SP_ERP_CONS_PRODUTOS_GENEXIS_DANONE_Args &a);

// The exchanges: the sales rows of the exchange types (none when the list is empty).
QList<VendaGenexis> SP_ERP_CONS_TROCAS_GENEXIS_DANONE(db::Database &db, int PCOD_EMP,
                                                      int PCOD_DIV, QDate PDT_INI, QDate PDT_FIM,
                                                      int PCOD_FAB, const QList<int> &PTIPO_MOVTO);

// The register keeps no display equipment lent to customers: no rows.
QList<EquipamentoGenexis> SP_ERP_CONS_EQUIPEXP_GENEXIS_DANONE(db::Database &db,
                                                             const FiltroPeriodoGenexis &a);

// The sellers' goals per class (VD_METAS_DANONE), for the month of the period's end.
QList<ObjetivoVendedorGenexis>
SP_ERP_CONS_OBJETIVOS_VENDEDOR_GENEXIS_DANONE(db::Database &db, const FiltroPeriodoGenexis &a);

// Each customer's payment term in days (the term's interval; 0 without a term).
QList<PrazoGenexis> SP_ERP_CONS_PRAZOS_CLIENTES_GENEXIS_DANONE(db::Database &db,
                                                               const FiltroPeriodoGenexis &a);

// Each invoice of the period and sales types with its payment term in days.
QList<PrazoGenexis> SP_ERP_CONS_PRAZOS_VENDAS_GENEXIS_DANONE(db::Database &db, int PCOD_EMP,
                                                             int PCOD_DIV, QDate PDT_INI,
                                                             QDate PDT_FIM, int PCOD_FAB,
                                                             const QList<int> &PTIPO_MOVTO);

// One invoice item of the manufacturer's products with its invoice, order and customer, read
// table by table by their keys (the Genexis sales files' road, also the Leão Jr. movement).
struct ItemFaturadoFabricante {
    QString nf;
    int cliente = 0;
    QDate dia;
    bool cancelada = false;
    int produto = 0;
    double qtd = 0;
    double total = 0;
    QString vendedor;
    int tipo = 0;
    QString cnpjCliente;
    QString unid;
};
// `tipos`: the orders' movement types taken; nullopt, every type.
QList<ItemFaturadoFabricante> ItensFaturadosFabricante(db::Database &db, int empresa, int filial,
                                                      const QDate &ini, const QDate &fim,
                                                      int fabricante,
                                                      const std::optional<QList<int>> &tipos,
                                                      bool canceladas);

// The visit routes (TROTEIRO_VISITA) of these customers as weekday rules, one statement for
// all of them; the result holds one entry per customer, in the order given.
QList<ClientePlanoGenexis> SP_ERP_CONS_PLANO_DE_VISITACAO_GENEXIS_DANONE(
    db::Database &db, int PCOD_EMP, const QList<ClienteGenexis> &clientes);

} // namespace tarvo::integrations
