#pragma once

// The adjustment indexes of the handheld orders' values per price list: a free percentage
// (type 1) or the IPI of a fiscal treatment (type 0, kept in PDA_INDICE_REAJ_AFV_IPI). The index
// and its IPI detail are saved and deleted together in one transaction; codes run over every
// company and are taken inside the save. Only the current company's indexes are listed and
// written; an index keeps the company it was created in.

#include "framework/db/dataset.h"
#include "salesforce/cadastro_comercial.h"

#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::salesforce {

struct IndiceReajAfv {
    int ID_INDICE = 0; // 0: a new index
    QString DESCRICAO;
    QString COD_LSTPRC;
    std::optional<int> COD_TIPO; // 0 "0 - IPI", 1 "1 - Índice Livre"
    std::optional<double> INDICE_LIVRE;
    std::optional<int> COD_TRAT_FISC; // type 0
};

// "0 - IPI", "1 - Índice Livre"; empty for anything else.
QString TextoTipoIndice(const QVariant &codTipo);

// The checks of a save in the window's order, each of kind "E" naming its field.
std::optional<RecusaComercial> ValidaIndiceReajAfv(const IndiceReajAfv &indice);

struct ResultadoGravaIndice {
    std::optional<RecusaComercial> recusa;
    int ID_INDICE = 0;
};
// Saves the index and its IPI detail (created or updated for type 0, removed for type 1) in
// one transaction; the right of "Índice de Reajuste" is checked first.
ResultadoGravaIndice GravaIndiceReajAfv(db::Database &db, const IndiceReajAfv &indice);
// Deletes the current company's index with its IPI detail; false when there is none.
bool ExcluiIndiceReajAfv(db::Database &db, int idIndice);
// The stored index of the current company (ID_INDICE 0 when none).
IndiceReajAfv LeIndiceReajAfv(db::Database &db, int idIndice);

// Inserts the IPI detail row of an index under the company's next ID_REAJUSTE.
void PRC_ERP_INSERE_PDA_INDICE_REAJ_AFV_IPI(db::Database &db, int PCOD_EMP, int PID_INDICE,
                                            int PCOD_TRAT_FISCAL);

// The current company's indexes, by description ("Por Semelhança": containing the text).
void DeclaraListaIndicesReajAfv(db::Dataset &lista);
void PesquisaIndicesReajAfv(db::Dataset &lista, const PesquisaComercial &p);

} // namespace tarvo::salesforce
