#pragma once

// The Kelloggs sell-out files: sales ("SELLOUT_V1_"), daily stock ("ESTOQUE_V1_") and
// customers ("PAINEL_V1_") + "YYYYMMDDhhmm.txt", a header line of column names, "|" between
// fields, CR LF, Windows-1252. Texts are trimmed and cut to their field; numbers never lose
// a digit (a number too wide ends the file with the row's message). Each file is written
// under a temporary name and renamed when complete, through jobs::runJob.

#include "framework/app/job_runner.h"
#include "framework/app/stored_code_lists.h"
#include "framework/records/delimited_record.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::integrations {

struct VendaKelloggs {
    QString FILIAL_DISTRIBUIDOR, CNPJ_INDUSTRIA;
    QDate DT_EMISSAO;
    QString NF, NFE_CHAVEACESSO, EAN, COD_INTERNO, NOME_PRODUTO, UNIDADE_VENDA;
    double FATOR_PARA_PACOTE = 0;
    QString TIPO_DOCUMENTO, TIPO_ENVIO;
    double VENDA_VALOR_BRUTA = 0, VENDA_VALOR_LIQUIDA = 0, VENDA_UNIDADES = 0, PRECO_SKU_NF = 0;
    QString CANAL_VENDA, VENDEDOR, COD_FISCAL_VENDEDOR, CNPJ_PDV, FORMATO_LOJA, RAZAO_SOCIAL, UF,
        MUNICIPIO, CEP, ENDERECO, NUMERO;
};

struct EstoqueKelloggs {
    QString CNPJ_DISTRIBUIDOR, CNPJ_INDUSTRIA, EAN, DUM;
    int CODIGO_INTERNO = 0;
    int COD_FIL = 0;
    qint64 COD_LOTE = 0;
    QDate DATA_VALIDADE;
    QString NOME_PRODUTO, UNIDADE_VENDA;
    double FATOR_PARA_PACOTE = 0;
    double ESTOQUE_TRANSITO = 0, ESTOQUE_FATURADO = 0, ESTOQUE_AVARIADO = 0,
           ESTOQUE_RESERVADO = 0;
};

struct ClienteKelloggs {
    QString FILIAL_DISTRIBUIDOR, CNPJ_INDUSTRIA, DIVISAO_IND, CNPJ;
    // Levels 1 to 3: code, name, fiscal code, e-mail, mobile.
    QString niveis[3][5];
};

// "########.00" with the decimal comma: no digit before it below one (0.5 ",50"); wider than
// `largura`: throws Error.
QString DecimalKelloggs(double valor, int largura = 15);
// "12345678" → "12345-678"; an empty CEP "-".
QString CepKelloggs(const QString &cep);
// prefix + "YYYYMMDDhhmm.txt".
QString NomeArquivoKelloggs(const QString &prefixo, const QDateTime &agora);

// The files' contents; no rows: throws Error "Não há dados para geração!".
records::DelimitedFile ArquivoVendasKelloggs(const QList<VendaKelloggs> &linhas,
                                             jobs::JobControl *controle = nullptr);
// One line per product and day, each product's days in order, the balances of all of them
// read at once (stock::SaldosDiariosProdutos).
records::DelimitedFile ArquivoEstoqueKelloggs(db::Database &db, int empresa,
                                              const QList<EstoqueKelloggs> &linhas,
                                              const QDate &inicio, const QDate &fim,
                                              jobs::JobControl *controle = nullptr);
records::DelimitedFile ArquivoClientesKelloggs(const QList<ClienteKelloggs> &linhas,
                                               jobs::JobControl *controle = nullptr);

enum class TipoArquivoKelloggs { Vendas, Estoque, Clientes };
struct PedidoArquivoKelloggs {
    int empresa = 0;
    QString pasta; // DIR_ARQ_SERV as stored
    TipoArquivoKelloggs tipo = TipoArquivoKelloggs::Vendas;
    QDate inicio;
    QDate fim;
    QDateTime agora;
    QList<VendaKelloggs> vendas;
    QList<EstoqueKelloggs> estoques;
    QList<ClienteKelloggs> clientes;
};
// The file written through jobs::runJob in the stored folder (joined with one separator).
jobs::JobOutcome GeraArquivoKelloggs(db::Database &db, const PedidoArquivoKelloggs &pedido);

// PRC_ERP_CONS_ESTOQUES_KELLOGGS: for each branch of the bound list (empty: none), in code
// order, the current company's products of the maker (active only when `ativos`: without a
// deactivation date), in code order: the branch's and the maker's CNPJs, bar code, name, unit
// and package factor (1 when unset); no lot, validity, transit, invoiced, damaged or reserved
// stock is kept here, so those go empty or 0.
QList<EstoqueKelloggs> PRC_ERP_CONS_ESTOQUES_KELLOGGS(db::Database &db, int PCOD_EMP,
                                                      const QList<int> &PCOD_DIV, bool PATIVOS,
                                                      int PCOD_FABRIC);

// A run of the generation window: the choices made there.
struct GeracaoKelloggs {
    int empresa = 0;
    QList<int> filiais;
    int fabricante = 0;
    TipoArquivoKelloggs tipo = TipoArquivoKelloggs::Vendas;
    QDate inicio;
    QDate fim;
    QDateTime agora;
};
// The rows of the kind read and the file written as one job, with the company's parameters as
// the window read them (ParametrosArquivosFabricante of kelloggs_parametros.h: the folder,
// the four lists, the active-only choices and the sales basis). A failure to read gives "Erro
// ao carregar Arquivo de Vendas|Estoques|Clientes. Msg Org: …"; no rows "Não há dados para
// geração!" and no file.
struct ParametrosArquivosFabricante;
jobs::JobOutcome ExecutaGeracaoKelloggs(db::Database &db, const ParametrosArquivosFabricante &par,
                                        const GeracaoKelloggs &g);

// PRC_ERP_CONS_VENDAS_KELLOGGS: the items of the maker's products sold in the period by the
// bound branches (integrations/vendas_fabricante.h: by the invoices when PTIPO_GER is 1, the
// orders when 0), of the movement types of the four lists (their union; none: no rows). Per
// item: the branch's and the maker's CNPJs, the date, the invoice number (order code) and key,
// the product's bar code, code, name, unit and package factor; TIPO_DOCUMENTO "V" sale, "B"
// bonus, "D" return, "T" transfer (the first list holding the type); TIPO_ENVIO "F" from the
// invoices, "P" from the orders; gross value the item's total, net the total less its
// discount, the quantity and unit price; CANAL_VENDA "D" (sold by the distributor); the seller
// (the order's) with his CPF; the customer's CNPJ, name, state, city, CEP, address and number;
// no store format is kept, so FORMATO_LOJA is empty.
QList<VendaKelloggs> PRC_ERP_CONS_VENDAS_KELLOGGS(db::Database &db, int PCOD_EMP,
                                                  const QList<int> &PCOD_DIV, QDate PDATA_INI,
                                                  QDate PDATA_FIM, int PCOD_FABRIC,
                                                  const app::ListasTiposMovimento &PTIPOS_MOVTO,
                                                  int PTIPO_GER);

// PRC_ERP_CONS_CLIENTES_KELLOGGS: the customers who bought the maker's products in the period
// from any branch of the company, by the same basis (invoices when PTIPO_GER is 1, orders when
// 0) and any movement type; one row per branch and customer, in branch and customer code order,
// active customers only when `PATIVOS`. The branch's and the maker's CNPJs, no industry
// division, the customer's CNPJ; level 1 the customer's seller (code, name, CPF, e-mail,
// mobile), level 2 the seller's sales supervisor (code and name); level 3 is not kept here.
QList<ClienteKelloggs> PRC_ERP_CONS_CLIENTES_KELLOGGS(db::Database &db, int PCOD_EMP,
                                                      QDate PDATA_INI, QDate PDATA_FIM,
                                                      bool PATIVOS, int PCOD_FABRIC,
                                                      int PTIPO_GER);

} // namespace tarvo::integrations
