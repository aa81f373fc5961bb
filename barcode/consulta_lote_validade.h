#pragma once

// The validity lots that entry movements made (CE_LOTEVALIDADE with its movement CE_MOVIM), for
// the label issue to take a lot's dates and supplier lot into the label being edited.

#include "framework/db/row_set.h"

#include <QDate>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::barcode {

struct PRC_ERP_CODEBAR_CONSLOTEVALIDADE_Args {
    int PCOD_EMP = 0;
    int PCOD_USER = 0;
    std::optional<int> PPRODUTO;
    std::optional<int> PLANC;
    std::optional<QDate> PDT_FABRICACAO_INI;
    std::optional<QDate> PDT_FABRICACAO_FIM;
    std::optional<QDate> PDT_VALIDADE_INI;
    std::optional<QDate> PDT_VALIDADE_FIM;
    std::optional<QDate> PDT_CADASTRO_INI;
    std::optional<QDate> PDT_CADASTRO_FIM;
    std::optional<int> PLANC_DOC;
    QString PTIPO_FORN; // 'F' supplier, 'C' customer, empty none
    std::optional<int> PCOD_FORN;
};
// The company's validity lots of entry movements, filtered by what is given (dates whole days),
// newest validity first: COD_FIL, COD_PROD, DESCRICAO, DT_VALIDADE, DT_FABRICACAO, LANC, DOC,
// LOTE_FORNECEDOR, SLD_INICIAL, SAIDAS, SLD_FINAL, NUM_LOTE, DT_CADASTRO, VR_PRODUTOS,
// USUARIO_INC, DATA_INC, COD_FORN, COD_FORN_DESC, ID_LOTEVALIDADE.
db::RowSet PRC_ERP_CODEBAR_CONSLOTEVALIDADE(db::Database &db, const PRC_ERP_CODEBAR_CONSLOTEVALIDADE_Args &args);

// The partner of the query: the supplier when one is given, else the customer, else none.
void ParceiroConsultaLoteValidade(PRC_ERP_CODEBAR_CONSLOTEVALIDADE_Args &args, std::optional<int> fornecedor,
                                  std::optional<int> cliente);

// A period given with its start after its end, in the order the window checks them; empty when
// none is.
QString RecusaPeriodosLoteValidade(const PRC_ERP_CODEBAR_CONSLOTEVALIDADE_Args &args);

} // namespace tarvo::barcode
