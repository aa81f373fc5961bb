#pragma once

// The e-commerce integration management of a branch: the branches with active store
// parameters, the store's sales figures for the first page, the integration processes of each
// job kind, the jobs of the branch and their check, and the job write.
//
// Jobs are shared by the installation (AFVC_JOB has no company); an e-commerce job (type 5)
// belongs to the company whose branch COD_DIV_INTEG is. The jobs are written through the
// automatic services' rules (salesforce/jobs_integracao.h).

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::integrations {

// The kind words of the five job pages, in the wizard's order: "categoria", "produto",
// "estoque", "pedido", "notafiscal".
const QStringList &TiposJobEcommerce();

struct FilialEcommerce {
    int COD_DIV = 0;
    QString RAZAO_SOCIAL;
    QString texto() const; // "007-FILIAL CENTRO"
};
// The company's branches with an active row (ATIVO 'S') in TCONFIG_ECOMM, by code; a user
// whose HABVISFIL is "S" gets only the branches listed for him. No item for all branches.
QList<FilialEcommerce> FiliaisEcommerce(db::Database &db, int empresa, int usuario);
// The branch of an item: the trimmed text before its first "-" (0 when none).
int FilialDoItem(const QString &item);

struct ParametroGerenciamento {
    int COD_DIV = 0;
    int COD_PROVEDOR = 0;
    int TIPO_INTEGRACAO = 0;
};
inline constexpr int kProvedorTray = 1;
// The branch's parameter row; none when the company has no row for it.
std::optional<ParametroGerenciamento> LeParametroGerenciamento(db::Database &db, int empresa,
                                                               int filial);

// The store's first page: the branch's orders (not cancelled) of the last 7 and the last 30
// days, both ending on the server's date: their value, the products sold and the customers
// who bought.
struct DadosVendasEcommerce {
    double VLRVDA_7 = 0, VLRVDA_30 = 0;
    qint64 PRODPSTV_7 = 0, PRODPSTV_30 = 0;
    qint64 CLIPSTV_7 = 0, CLIPSTV_30 = 0;
};
DadosVendasEcommerce PRC_EC_GET_DASHDADOSVENDAS(db::Database &db, int empresa, int filial);

// One row per day of the last 30 (the server's date last), oldest first: DIA "dd/MM/yyyy" and
// the value of the branch's orders of that day (0 for a day without any).
struct VendaDiaEcommerce {
    QString DIA;
    double VLR = 0;
};
QList<VendaDiaEcommerce> PRC_EC_GET_DASHGRAF_EVOL_VDAS30(db::Database &db, int empresa,
                                                         int filial);

// The integration processes of a kind: those of execution type `tipoExecucao` (the branch's
// TIPO_INTEGRACAO) whose external dataset's PARAMETROADICIONAL is the kind word, by
// ID_INTEGRACAO.
struct ProcessoIntegracaoEcommerce {
    QString NOME_DATASET, COMANDOEXECUCAO, PARAMETROADICIONAL, NOME_PROCINT;
    int ID_INTEGRACAO = 0;
};
QList<ProcessoIntegracaoEcommerce> PRC_ECTRAY_GETDADOS_GERENC(db::Database &db, int tipoExecucao,
                                                              const QString &tipoJob);

// The check page: one row per integration process of the kind (the branch's integration type)
// with whether the branch has an active e-commerce job for it (JOB_FLAG) and whether that job
// has a schedule that will run (AGEND_FLAG); "N" is missing. A kind without any process gives
// one row with both flags "N". The branch must be one of the company's.
struct ValidacaoJobEcommerce {
    int ID_INTEGRACAO = 0;
    QString NOME;
    int TIPO_EXEC = 0;
    int ID_DATASETEXT = 0;
    int TIPO_DATASETEXTERNO = 0;
    QString COMANDOEXECUCAO, PARAMETROADICIONAL, SITUACAO_JOB;
    QString JOB_FLAG, AGEND_FLAG; // "S" or "N"
    QString JOB_MSG;              // up to 26
    QString AGEND_MSG;            // up to 34
};
QList<ValidacaoJobEcommerce> PRC_EC_VALIDA_JOBS_OBG(db::Database &db, int empresa, int filial,
                                                    const QString &tipoJob);

} // namespace tarvo::integrations
