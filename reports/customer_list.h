#pragma once

// The customer list by seller, city, payment condition, situation, discount, credit control and
// registration period.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::reports {

struct SP_ERP_CONS_CLIENTESPORVENDEDOR_Args {
    int PCOD_EMP = 0;
    int PCOD_VEND = 0;                                   // 0: every seller
    int PCOD_CID = 0;                                    // 0: every city
    QString PSITUACAO = QStringLiteral("T");             // "T" both, "S" active, "N" inactive
    QString PDESCONTO = QStringLiteral("N");             // "S": only customers with a discount
    QString PSEM_CONTROLE_CREDITO = QStringLiteral("N"); // "S": only those without control
    int PORDEM = 1;      // 1 customer, 2 seller, 3 city, 4 payment condition
    int PCOND_PAGTO = 0; // 0: every condition
    int PORDEM_CLI = 0;  // the user's TIPO_EXIBICAO: 1 corporate name, else trade name
    QDate PDT_INI;
    QDate PDT_FINAL;
    int PCLIATIVOS = 0; // 1: only customers registered in the period
};
// The company's customers. Active means ATIVO not 'N' (SITUACAO "ATIVO", else "INATIVO"); with a
// discount, DESCONTO above zero; without credit control, FLAG not 'S'. PCLIATIVOS 1 keeps the
// customers whose DT_CADASTRO ("dd/mm/yyyy") falls in the period; an empty or short one is
// left out. Ordered by the name PORDEM_CLI prints (after the seller's name, the city or the
// condition for PORDEM 2, 3, 4), then the code. Columns COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA,
// CNPJ, IE, ENDERECO, NUMERO, COMPLEMENTO, CEP, BAIRRO, CIDADE, UF, TELEFONES, FAX, CELULAR,
// COND_PAGTO, DESCONTO, NOME (the seller), SITUACAO.
db::RowSet SP_ERP_CONS_CLIENTESPORVENDEDOR(db::Database &db,
                                           const SP_ERP_CONS_CLIENTESPORVENDEDOR_Args &a);

// Refuses (Error naming the value) a ten-character DT_CADASTRO of the company's customers that
// is not a date "dd/mm/yyyy", such as 31/02/2024: the registration period reads them all.
void ConfereDatasCadastro(db::Database &db, int PCOD_EMP);

struct CabecalhoRelacaoClientes {
    QString vendedor; // the seller combo's text
    QString periodo;  // "Período : ..."
    QString cidade;   // the rows' city, or "Todas"
    QString situacao; // "Ambos", "Ativos", "Inativos"
    QString filtros;  // "Com Desconto e Sem Controle de Crédito"...
    QString condicao; // the condition combo's text
    QString ordem;    // "Por Cliente"...
    bool mostraVendedor = true;
    bool mostraSituacao = true;
    bool razaoSocial = false; // TIPO_EXIBICAO 1 prints RAZAO_SOCIAL
    QDateTime emissao;
};

// Landscape: three lines per customer, "Total de Registros:" with the running count at the foot
// of every page.
report::Document DesenhaRelacaoClientes(const db::RowSet &rows,
                                        const CabecalhoRelacaoClientes &cab);

} // namespace tarvo::reports
