#pragma once

// Sales positivation: among each seller's active customers, those who bought in a period, with
// their orders, value and net weight; per seller, per activity or per city.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::reports {

// What the three routines share. Counted customers: the company's active ones (ATIVO not 'N')
// of the listed sellers (their VENDEDOR; "(000)" every seller; with PHAB_VIS_SUP "S" only the
// sellers of the user's supervisors); PCLIATIVOS 1: only those registered (DT_CADASTRO
// "dd/mm/yyyy") in the period. Counted orders: the customers' orders not cancelled (SITUACAO
// 'C') whose order date (PTIPO_DATA 0) or delivery date (1) falls in the period, of the branch
// and movement type (0: every one), with a live item of a listed manufacturer's product of the
// class (0: every class); the value and net weight are those items' VR_TOTAL and QTD times the
// product's PESO_LIQ. A customer is positivated with one counted order. PPOSITIVADOS 0 keeps
// the positivated lines, 1 the others, 2 both (a seller's or activity's line is positivated
// with one positivated customer). PTIPO_NOME 1 names customers by RAZAO_SOCIAL.
struct SP_ERP_POSITIVACAO_VENDAS_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    QString PCOD_VEND = QStringLiteral("(000)");
    QString PCOD_FABRIC = QStringLiteral("(000)");
    QDate PDT_INI;
    QDate PDT_FINAL;
    int PTIPO = 0; // 0 a line per customer, 1 a line per seller
    int PTIPO_DATA = 0;
    int PTIPO_MOVTO = 0;
    int PCLASSE = 0;
    int PCLIATIVOS = 0;
    int PPOSITIVADOS = 0;
    int PTIPO_NOME = 0;
    QString PHAB_VIS_SUP = QStringLiteral("N");
    int PCOD_USER = 0;
};
// Columns NOME (the seller), CLIENTE (empty for PTIPO 1), QTD_CLI_ATIVOS, QTD_CLI_POSITIVADOS,
// QTD_PEDIDOS, VR_TOTAL, PESO_LIQUIDO; by seller name and customer name.
db::RowSet SP_ERP_POSITIVACAO_VENDAS(db::Database &db, const SP_ERP_POSITIVACAO_VENDAS_Args &a);

struct PRC_ERP_POSITIVACAO_VENDAS_ATIVIDADE_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    QString PCOD_VEND = QStringLiteral("(000)");
    QString PCOD_FABRIC = QStringLiteral("(000)");
    QDate PDT_INI;
    QDate PDT_FINAL;
    int PTIPO_DATA = 0;
    int PTIPO_MOVTO = 0;
    int PCLASSE = 0;
    int PCLIATIVOS = 0;
    int PPOSITIVADOS = 0;
    int PATIVIDADE = 0; // 0: every activity
    QString PHAB_VIS_SUP = QStringLiteral("N");
    int PCOD_USER = 0;
};
// A line per customers' activity: DESCRICAO, QTD_CLI_ATIVOS, QTD_CLI_POSITIVADOS, QTD_PEDIDOS,
// VR_TOTAL, PESO_LIQUIDO; by description.
db::RowSet PRC_ERP_POSITIVACAO_VENDAS_ATIVIDADE(db::Database &db,
                                                const PRC_ERP_POSITIVACAO_VENDAS_ATIVIDADE_Args &a);

struct SP_ERP_POSITIVACAO_VENDAS_SINTII_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    QString PCOD_VEND = QStringLiteral("(000)");
    QString PCOD_FABRIC = QStringLiteral("(000)");
    int PCOD_CIDADE = 0; // 0: every city
    int PTIPO_EXIB_REL = 0;
    QDate PDT_INI;
    QDate PDT_FINAL;
    int PTIPO_DATA = 0;
    int PTIPO_MOVTO = 0;
    int PCLASSE = 0;
    int PCLIATIVOS = 0;
    int PPOSITIVADOS = 0;
    int PTIPO_NOME = 0;
    QString PHAB_VIS_SUP = QStringLiteral("N");
    int PCOD_USER = 0;
};
// A line per customer: COD_VEND, NOME_VEND, COD_CLI, NOME_CLI, COD_CID, CID_DESCRICAO,
// QTD_CLI_ATIVOS (1), QTD_PEDS, QTD_CLI_POSITIVADOS (0 or 1), PESO_LIQ, VLR_TOTAL; by seller,
// city and customer, or by city first when one city is asked.
db::RowSet SP_ERP_POSITIVACAO_VENDAS_SINTII(db::Database &db,
                                            const SP_ERP_POSITIVACAO_VENDAS_SINTII_Args &a);

enum class LayoutPositivacao {
    Analitico,
    SinteticoVendedor,
    SinteticoAtividade,
    SintIIVendedor,       // every city: seller, then city lines
    SintIIVendedorCidade, // one city: city, then seller lines
    SintIICidade,         // every city: seller, city, customer lines
    SintIICidadeCidade,   // one city, the same with the city in the header
};

struct CabecalhoPositivacaoVendas {
    QString tipo;       // "Tipo: Analítico"...
    QStringList linhas; // the header's captions, in order
    QDateTime emissao;
};

report::Document DesenhaPositivacao(const db::RowSet &rows, LayoutPositivacao layout,
                                    const CabecalhoPositivacaoVendas &cab);

} // namespace tarvo::reports
