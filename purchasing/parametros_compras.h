#pragma once

// The purchasing parameters of a company (CC_PARAMETROS, parameters 500 to 516), read through
// one typed reader, and their seeding: every company gets its row with the defaults below.

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::purchasing {

struct ParametrosCompras {
    QString obrigaPedidoNoRecebto = QStringLiteral("N"); // 500 OBG_PEDIDO_NO_RECEBTO
    int divergenciaRecebto = 0;                          // 501 DIVERGENCIA_COMPRAS_RECEBTO
    double percAceiteQtd = 0;                            // 502 PERC_ACEITE_QTD
    QString aceitaQtdInferior = QStringLiteral("N");     // 502-1 ACEITA_QTD_INF_PERC_ACEITE
    double percAceiteVlr = 0;                            // 503 PERC_ACEITE_VLR
    QString aceitaVlrInferior = QStringLiteral("N");     // 503-1 ACEITA_VLR_INF_PERC_ACEITE
    QString fornMesmaBaseCnpj = QStringLiteral("N");     // 504 PERM_FORN_MESMA_BASE_CNPJ
    QString validaFinanceiro = QStringLiteral("N");      // 505 VALIDA_FINANC_PEDIDO_RECEBTO
    int diasAceiteParcelas = 0;                          // 506 DIAS_ACEITE_PARCELAS
    int tipoValor = 0;                                   // 507 TIPO_VALOR
    QString recebtoParcialPadrao = QStringLiteral("S");  // 508 RECEBTO_PARCIAL_PADRAO
    QString consideraEmProcesso = QStringLiteral("N");   // 509 CONSIDERA_PED_EMPROCESSO
    QString situacaoItens = QStringLiteral("T");         // 510 SIT_IT_PED_COMPRA
    QString multiplasFiliaisSugestao = QStringLiteral("N"); // 511 MULT_SELECAO_FILIAL_SUG_COMP
    QString exibeEstoqueCd = QStringLiteral("N");        // 512 EXIBE_ESTOQUE_CD
    QString exibeSemEstoqueCd = QStringLiteral("N");     // 513 EXIBE_PROD_SEM_ESTOQUE_CD
    QString bloqueiaSemEstoqueCd = QStringLiteral("N");  // 514 BLOQ_PED_SEM_ESTOQUE_CD
    int maxItensPedido = 0;                              // 515 QTD_MAX_ITENS_PEDIDO (0: no limit)
    QString bloqueiaItemRepetido = QStringLiteral("N");  // 516 BLOQ_IT_REPETIDO_PD_CMP
};

// The company's row; the defaults above for a company without one, and for a null column.
ParametrosCompras LeParametrosCompras(db::Database &db, int company);

// Gives every company of TEMPRESA without a CC_PARAMETROS row its row with the defaults.
void SemeiaParametrosCompras(db::Database &db);

} // namespace tarvo::purchasing
