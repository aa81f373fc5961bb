#pragma once

// The server routines of the IBPT tax-burden table update.

#include <QDateTime>
#include <QSqlQuery>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

struct SP_ERP_INSERE_REGISTRO_ATUALIZACAO_IBPTAX_Args {
    QString PESTACAO;
    QString PVERSAO_FIM;
    QString PSTATUS; // 'P', 'A' or 'E'
    int PTIPO_EXEC = 0;
    int PID_CONTROLE = 0;
};

struct SP_ERP_INSERE_REGISTRO_ATUALIZACAO_IBPTAX_Result {
    int PID_CONTROLE = 0;
};

// With PTIPO_EXEC 0 opens a control row of NF_IBPTAX_REGISTRA_ATUALIZACAO (its VERSAO_INICIAL
// the version of the table in use, its start the server's clock) and returns its number in
// PID_CONTROLE; with 1 sets the status (and the final version, when given) of the row
// PID_CONTROLE and stamps its end.
SP_ERP_INSERE_REGISTRO_ATUALIZACAO_IBPTAX_Result SP_ERP_INSERE_REGISTRO_ATUALIZACAO_IBPTAX(
    db::Database &db, const SP_ERP_INSERE_REGISTRO_ATUALIZACAO_IBPTAX_Args &args);

// One row of the load table; a field left out (nullopt, blank text, invalid date) is NULL.
struct SP_ERP_INSERE_ATUALIZACAO_IBPTAX_Args {
    int PCOD_EMP = 0;
    QString PNCM;
    std::optional<int> PEX;
    QString PTABELA;
    std::optional<double> PALIQ_NAC;
    std::optional<double> PALIQ_IMP;
    QString PVERSAO;
    QString PUSUARIO_CAD;
    QDateTime PDATA_CAD;
    QString PDESCRICAO;
    std::optional<double> PALIQ_ESTADUAL;
    std::optional<double> PALIQ_MUNICIPAL;
    QString PUF;
    QDateTime PDT_VIGENCIA_INICIO;
    QDateTime PDT_VIGENCIA_FIM;
    std::optional<int> PNUM_ROWS;
};

// One row into the load table NF_IBPTAX_CARGA.
void SP_ERP_INSERE_ATUALIZACAO_IBPTAX(db::Database &db,
                                      const SP_ERP_INSERE_ATUALIZACAO_IBPTAX_Args &args);

// Moves the loaded rows into NF_IBPTAX, replacing the rows of the same company, state and
// version, and empties the load table, all in one transaction.
void SP_ERP_INSERE_IBPTAX(db::Database &db);

// The version of the table in use: that of the rows loaded last; empty when the table is empty.
QString versaoAtualIbptax(db::Database &db);

// Writes load rows with one prepared statement, so a long load does not prepare it again for
// every row.
class IbptaxLoadWriter {
public:
    explicit IbptaxLoadWriter(db::Database &db);
    void insert(const SP_ERP_INSERE_ATUALIZACAO_IBPTAX_Args &args);

private:
    db::Database &db_;
    QSqlQuery statement_;
    int nextId_ = 0;
};

} // namespace tarvo::invoicing
