#pragma once

// The server routines of the IBPT tax-burden table update:
//
// - SP_ERP_INSERE_REGISTRO_ATUALIZACAO_IBPTAX (@PESTACAO, @PVERSAO_FIM, @PSTATUS, @PTIPO_EXEC,
//   @PID_CONTROLE in/out): with @PTIPO_EXEC 0 opens a control row of NF_IBPTAX_REGISTRA_ATUALIZACAO
//   (its VERSAO_INICIAL the version of the table in use, its start the server's clock) and
//   returns its number in @PID_CONTROLE; with 1 sets the status (and the final version, when
//   given) of the row @PID_CONTROLE and stamps its end.
// - SP_ERP_INSERE_ATUALIZACAO_IBPTAX (@PCOD_EMP, @PNCM, @PEX, @PTABELA, @PALIQ_NAC, @PALIQ_IMP,
//   @PVERSAO, @PUSUARIO_CAD, @PDATA_CAD, @PDESCRICAO, @PALIQ_ESTADUAL, @PALIQ_MUNICIPAL, @PUF,
//   @PDT_VIGENCIA_INICIO, @PDT_VIGENCIA_FIM, @PNUM_ROWS): one row into the load table
//   NF_IBPTAX_CARGA.
// - SP_ERP_INSERE_IBPTAX: moves the loaded rows into NF_IBPTAX, replacing the rows of the same
//   company, state and version, and empties the load table, all in one transaction.

#include <QSqlQuery>
#include <QString>
#include <QVariantMap>

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

// Registers the routines above (again: replaces them).
void registerIbptRoutines();

// The version of the table in use: that of the rows loaded last; empty when the table is empty.
QString versaoAtualIbptax(db::Database &db);

// Writes load rows with one prepared statement, so a long load does not prepare it again for
// every row. Takes the values by the load routine's parameter names; a missing one is null.
class IbptaxLoadWriter {
public:
    explicit IbptaxLoadWriter(db::Database &db);
    void insert(const QVariantMap &parameters);

private:
    db::Database &db_;
    QSqlQuery statement_;
    int nextId_ = 0;
};

} // namespace tarvo::invoicing
