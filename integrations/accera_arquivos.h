#pragma once

// The Accera files: products ("ACC_CADPROD_"), distribution centres and stores
// ("ACC_CADSITE_"), daily stock ("ACC_POSESTQ_"), sell-out ("ACC_SELLOUT_") and points of sale
// ("ACC_PDVS_") + "YYYYMMDD". A header "H;" + the head office's CNPJ + its dates, one record a
// row (a row and day for the stock), a trailer "E"; ";" between fields, CR LF, Windows-1252.
// Texts are trimmed and cut to their field; the whole numbers of the sell-out are truncated
// toward zero and never cut (too wide: the row's message, no file). The rows are read and the
// file written as jobs; the file under a temporary name, renamed when complete.
//
// The selections (current company, every value bound, branch and movement-type lists bound as
// integers, an empty list meaning none). TIPO_REG is "D" in every record.
// - PRC_ERP_CONS_PRODUTOS_ACCERA: the maker's products (active only, without a deactivation
//   date, when `PCOD_ENV_PRODS` is 1) in code order: the maker's CNPJ and name, the product's
//   code and name, its group, class (family) and brand (sub-family) with their names, "E"
//   with its bar code (none: both empty), its packing's name, unit, package quantity (1 when
//   unset), "S"/"N" active and its registration date.
// - PRC_ERP_CONS_CDLOJA_ACCERA: the bound branches in code order, "A" (active).
// - PRC_ERP_CONS_ESTOQUES_ACCERA: for each bound branch, the maker's active products in code
//   order: the branch's and the maker's CNPJs, the bar code, no lot, "PROPRIO" own stock.
// - PRC_ERP_CONS_VENDAS_ACCERA: the items of the maker's products on the bound branches'
//   invoices of the period of the four lists' movement types (integrations/vendas_fabricante.h):
//   "VENDA", "BONIF", "DEVOL" (written negative) or "TRANSF"; quantity and total less discount;
//   "BRL"; the invoice's number, date and CFOP; with `PDESTACA_CLI` 'S' the customer ("1" a
//   CNPJ, "2" a CPF, its name, CEP), otherwise none; its activity and seller; the free field
//   of the row's movement type (or the one for the others) when the company uses it.
// - PRC_ERP_CONS_CLIENTES_ACCERA: `PCOD_PES_CLI` "1" the customers of the maker's invoices of
//   the period (any branch and movement type), otherwise every customer of the company, in
//   code order: CNPJ, names, "BRA", no region (none is kept), state, city, district, address
//   and number, network, activity, seller, registration date (its "dd/mm/yyyy" text), CEP,
//   e-mail, "S"/"N" active.

#include "framework/app/job_runner.h"
#include "framework/app/stored_code_lists.h"
#include "framework/records/delimited_record.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::integrations {

struct ProdutoAccera {
    QString TIPO_REG, COD_FABRIC, DESC_FABRI;
    int COD_PROD = 0;
    QString DESC_PROD, COD_GRUPO, DESC_GRUPO, COD_FAMILIA, DESC_FAMILIA, COD_SUBFAMILIA,
        DESC_SUBFAMILIA, TIPO_COD_BARRAS, NUM_CODBAR, DESC_EMB, UNID;
    double VOL_EMB_VEND = 0;
    QString ATIVO;
    QDateTime DT_CADASTRO; // null: the row's message
};

struct CdLojaAccera {
    QString TIPO_REG, CNPJ, RAZAO_SOCIAL, UF, CIDADE, BAIRRO, CEP, STATUS;
};

struct EstoqueAccera {
    QString TIPO_REG, COD_CDLOJA, COD_FORN, NUM_CODBAR, NUM_LOTE, DT_VALID_LOTE, TIPO_ESTOQUE;
    int COD_DIV = 0;
    int COD_PROD = 0;
};

struct VendaAccera {
    QString TIPO_REG, COD_CDLOJA, FABRIC_CNPJ, COD_BAR, NUM_LOTE, DT_VALID_LOTE;
    double QTD = 0, VL_LIQ_TOT = 0;
    QString MOEDA;
    qint64 NF = 0;
    QDate DT_EMISSAO;
    QString TIPO_TRANS, CFOP, TIPO_IDENT_PDV, IDENT_PDV, RAZAO_SOCIAL, CEP, CLASS_PDV, VENDEDOR,
        IDENT_CAMPO_LIVRE, CAMPO_LIVRE;
};

struct ClienteAccera {
    QString TIPO_REG, CNPJ, RAZAO_SOCIAL, NOME_FANTASIA, PAIS, REGIAO, UF, CIDADE, BAIRRO,
        ENDERECO, GRUPO, CLASS_PDV, VENDEDOR;
    QString DT_CADASTRO; // "dd/mm/yyyy"; not a date: the row's message
    QString CEP, EMAIL, ATIVO;
};

enum class TipoArquivoAccera { Produtos, CentroDistribuicao, Estoque, Vendas, Clientes };

// The company's row as the window reads it; none: the lists empty, "1" and "S".
struct ParametrosAccera {
    QString TIPO_MOVTO_VENDA, TIPO_MOVTO_BONIFICACAO, TIPO_MOVTO_DEVOLUCAO,
        TIPO_MOVTO_TRANSFERENCIA;
    QString PARAM_INT_CLI = QStringLiteral("1");
    QString PARAM_ENV_PRODS;
    QString PARAM_DESTACA_CLI = QStringLiteral("S");
    QString PARAM_USA_CAMPO_LIVRE, IDENT_CAMPO_LIVRE, CAMPO_LIVRE_DEMAISMOVIM;

    bool semTiposMovto() const;
    app::ListasTiposMovimento tiposMovto() const;
};
ParametrosAccera LeParametrosAccera(db::Database &db, int empresa);

// The makers offered (current company, HAB_PARA_INTG_ACCERA 'S'), by description:
// "code-description".
QStringList FabricantesAccera(db::Database &db, int empresa);

// The CNPJ of the company's head office (TDIVISAO MATRIZ 'S'); empty when none is marked.
QString CnpjMatrizAccera(db::Database &db, int empresa);

// "ACC_…_" + today's "YYYYMMDD".
QString NomeArquivoAccera(TipoArquivoAccera tipo, const QDate &hoje);

// The sell-out's whole numbers: truncated toward zero (3.999 "3", -2.5 "-2"); wider than 15:
// throws Error.
QString InteiroAccera(double valor);

QList<ProdutoAccera> PRC_ERP_CONS_PRODUTOS_ACCERA(db::Database &db, int PCOD_EMP,
                                                  int PCOD_ENV_PRODS, int PCOD_FABRIC);
QList<CdLojaAccera> PRC_ERP_CONS_CDLOJA_ACCERA(db::Database &db, int PCOD_EMP,
                                               const QList<int> &PCOD_DIV);
QList<EstoqueAccera> PRC_ERP_CONS_ESTOQUES_ACCERA(db::Database &db, int PCOD_EMP,
                                                  const QList<int> &PCOD_DIV, int PCOD_FABRIC);
QList<VendaAccera> PRC_ERP_CONS_VENDAS_ACCERA(db::Database &db, int PCOD_EMP,
                                              const QList<int> &PCOD_DIV, QDate PDATA_INI,
                                              QDate PDATA_FIM,
                                              const app::ListasTiposMovimento &PTIPOS_MOVTO,
                                              const QString &PDESTACA_CLI, int PCOD_FABRIC,
                                              const ParametrosAccera &campoLivre);
QList<ClienteAccera> PRC_ERP_CONS_CLIENTES_ACCERA(db::Database &db, int PCOD_EMP,
                                                  QDate PDATA_INI, QDate PDATA_FIM,
                                                  const QString &PCOD_PES_CLI,
                                                  const QString &PDESTACA_CLI, int PCOD_FABRIC);

// The rows of one run, of the kind asked.
struct LinhasAccera {
    TipoArquivoAccera tipo = TipoArquivoAccera::Produtos;
    QList<ProdutoAccera> produtos;
    QList<CdLojaAccera> lojas;
    QList<EstoqueAccera> estoques;
    QList<VendaAccera> vendas;
    QList<ClienteAccera> clientes;
    qsizetype tamanho() const;
};

// The file's lines: header, records, "E". A refused value throws Error with the row's message.
records::DelimitedFile ArquivoAccera(db::Database &db, int empresa, const QString &cnpjMatriz,
                                     const LinhasAccera &linhas, const QDate &inicio,
                                     const QDate &fim, const QDate &hoje,
                                     jobs::JobControl *controle = nullptr);

// A run of the window.
struct GeracaoAccera {
    int empresa = 0;
    QList<int> filiais;
    int fabricante = 0;
    TipoArquivoAccera tipo = TipoArquivoAccera::Produtos;
    QDate inicio;
    QDate fim;
    QDate hoje;
};
// Reads the run's rows as a job (`linhas` filled when it ends well). A failure gives "Erro ao
// carregar Arquivo de <kind>. Msg Org: …"; no rows "Não há dados para geração!". The free
// field settings, PARAM_INT_CLI and PARAM_DESTACA_CLI are read again here.
jobs::JobOutcome LeLinhasAccera(db::Database &db, const ParametrosAccera &par,
                                const GeracaoAccera &g, LinhasAccera &linhas);
// Writes the rows' file at `caminho` as a job.
jobs::JobOutcome GravaArquivoAccera(db::Database &db, const GeracaoAccera &g,
                                    const LinhasAccera &linhas, const QString &caminho);

} // namespace tarvo::integrations
