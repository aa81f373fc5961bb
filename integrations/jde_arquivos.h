#pragma once

// The JDE sell-out files: the month's sales (preview or closing), the customer register and
// the daily stock, ";" between fields, CR LF, Windows-1252, no header; the sales and stock
// files end with a "RESUMO;" trailer counting this file's lines. Amounts are written sign
// first and zero-filled to ten ("-000012.50"); a value wider than its field ends the file with
// the row's message and nothing is left. Each file is written under a temporary name and
// renamed when complete.

#include "framework/app/job_runner.h"
#include "framework/app/stored_code_lists.h"
#include "framework/records/delimited_record.h"

#include <QDate>
#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::integrations {

struct VendaJde {
    QString FILIAL_DISTRIBUIDOR;
    QDate DATA_FATURAMENTO;
    QString CNPJ;
    QString EAN;
    QString UNIDADE_VENDA;
    double QTD = 0;
    double VR_TOTAL = 0;
    double IPI_TOTAL = 0;
    double PIS_TOTAL = 0;
    double COFINS_TOTAL = 0;
    double ICMS_TOTAL = 0;
    double ICMS_ST_TOTAL = 0;
    QString CFOP;
};

struct ClienteJde {
    QString CNPJ_DISTRIBUIDOR;
    QString CNPJ;
    QString RAZAO_SOCIAL;
    QString ATIVIDADE;
    QString REDE;
    QString CEP;
    QString ENDERECO;
    QString NUMERO;
    QString NOME_VENDEDOR;
    QString NOME_SUPERVISOR;
    QString NOME_GERENTE;
    QString ATIVO;
};

struct EstoqueJde {
    QString CNPJ_DISTRIBUIDOR;
    QString EAN;
    int CODIGO_INTERNO = 0;
    QString UNIDADE_PADRAO;
    int COD_FIL = 0;
};

// An amount as the files write it: two decimals with ".", the sign first and zeros up to ten
// (1234.5 "0001234.50", -12.5 "-000012.50"). Wider than ten: throws Error.
QString ValorJde(double valor);

// "VENDA_<filial>_<YYYYMM of today>_PREVIA|FECHAMENTO.txt".
QString NomeArquivoVendasJde(const QString &filial, const QDate &hoje, bool fechamento);

// The files' contents; a refused value throws Error with the Part's row message. None of the
// rows: throws Error "Não há dados para geração!".
records::DelimitedFile ArquivoVendasJde(const QList<VendaJde> &linhas,
                                        jobs::JobControl *controle = nullptr);
records::DelimitedFile ArquivoClientesJde(const QList<ClienteJde> &linhas,
                                          jobs::JobControl *controle = nullptr);
// One line per product and day from `inicio` to `fim`, each product's days in order, the
// balances of all of them read at once (stock::SaldosDiariosProdutos).
records::DelimitedFile ArquivoEstoqueJde(db::Database &db, int empresa,
                                         const QList<EstoqueJde> &linhas, const QDate &inicio,
                                         const QDate &fim, jobs::JobControl *controle = nullptr);

enum class TipoArquivoJde { Vendas, Clientes, Estoque };
struct PedidoArquivoJde {
    int empresa = 0;
    QString pasta; // DIR_ARQ_SERV as stored
    TipoArquivoJde tipo = TipoArquivoJde::Vendas;
    bool fechamento = false;
    QDate inicio;
    QDate fim;
    QDate hoje;
    QList<VendaJde> vendas;
    QList<ClienteJde> clientes;
    QList<EstoqueJde> estoques;
};
// The file's name inside the stored folder (joined with one separator).
QString CaminhoArquivoJde(const PedidoArquivoJde &pedido);
// The file of the request written through jobs::runJob at CaminhoArquivoJde.
jobs::JobOutcome GeraArquivoJde(db::Database &db, const PedidoArquivoJde &pedido);

// A run of the generation window: the choices made there.
struct GeracaoJde {
    int empresa = 0;
    QList<int> filiais;
    int fabricante = 0;
    TipoArquivoJde tipo = TipoArquivoJde::Vendas;
    bool fechamento = false;
    QDate inicio;
    QDate fim;
    QDate hoje;
};
// The rows of the kind read and the file written as one job, with the company's parameters as
// the window read them (kelloggs_parametros.h). A failure to read gives "Erro ao carregar
// Arquivo de Vendas|Estoques|Clientes. Msg Org: …"; no rows "Não há dados para geração!" and
// no file.
struct ParametrosArquivosFabricante;
jobs::JobOutcome ExecutaGeracaoJde(db::Database &db, const ParametrosArquivosFabricante &par,
                                   const GeracaoJde &g);

// PRC_ERP_CONS_ESTOQUES_JDE: for each branch of the bound list (empty: none), in code order,
// the current company's products of the maker (active only when `ativos`, that is without a
// deactivation date), in code order: the branch's CNPJ, the bar code, the code, the unit.
QList<EstoqueJde> PRC_ERP_CONS_ESTOQUES_JDE(db::Database &db, int PCOD_EMP,
                                            const QList<int> &PCOD_DIV, bool PATIVOS,
                                            int PCOD_FABRIC);

// PRC_ERP_CONS_VENDAS_JDE: the items of the maker's products sold in the period by the bound
// branches (integrations/vendas_fabricante.h: invoices when PTIPO_GER is 1, orders when 0), of
// the movement types of the four lists (their union; none: no rows): the branch's CNPJ, the
// date, the customer's CNPJ, the bar code and unit, the quantity, the item's total less its
// discount and its IPI, PIS, COFINS, ICMS (the book value) and ICMS ST (none from orders), the
// item's CFOP. Returns (the return list) are written negative so that the month nets them.
QList<VendaJde> PRC_ERP_CONS_VENDAS_JDE(db::Database &db, int PCOD_EMP, const QList<int> &PCOD_DIV,
                                        QDate PDATA_INI, QDate PDATA_FIM, int PCOD_FABRIC,
                                        const app::ListasTiposMovimento &PTIPOS_MOVTO,
                                        int PTIPO_GER);

// PRC_ERP_CONS_CLIENTES_JDE: the customers who bought the maker's products in the period from
// the bound branches, by the same basis and any movement type; one row per branch and
// customer in code order, active only when `PATIVOS`. ATIVIDADE is the activity's description
// (PSETOR "1") or the customer's classification code (otherwise); REDE the retail network;
// the seller and his sales supervisor by name; no manager is kept, so NOME_GERENTE is empty;
// ATIVO "S" or "N".
QList<ClienteJde> PRC_ERP_CONS_CLIENTES_JDE(db::Database &db, int PCOD_EMP,
                                            const QList<int> &PCOD_DIV, bool PATIVOS,
                                            QDate PDATA_INI, QDate PDATA_FIM, int PCOD_FABRIC,
                                            int PTIPO_GER, const QString &PSETOR);

} // namespace tarvo::integrations
