#pragma once

// The load jobs' additional parameters (the definitions of the load process's external
// dataset and the job's values, stored at once, apart from the job's save) and the lookups
// of the job register that follow a chosen process: its external dataset and the web stores
// of a branch.

#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::salesforce {

// The external dataset a load or integration process runs; absent fields read as empty.
struct DatasetExterno {
    int ID_DATASETEXT = 0;
    int TIPO_DATASETEXTERNO = 0;
    QString COMANDOEXECUCAO;
    bool obrigaFilial = false; // OBRIGA_FILIAL 'S' (null is 'N')
};
std::optional<DatasetExterno> DatasetDoProcessoCarga(db::Database &db, int idProcesso);
std::optional<DatasetExterno> DatasetDaIntegracao(db::Database &db, int idIntegracao);

struct DefinicaoParametro {
    QString PARAM_NAME;
    QString TIPO; // '1' a single value, '2' a table of values
    bool obrigatorio = false;
};
// The active definitions of the dataset of that type ("1" or "2"), by name.
QList<DefinicaoParametro> DefinicoesParametros(db::Database &db, int idDatasetExt,
                                               const QString &tipo);

struct ValorParametro {
    int ID_DATASETEXT = 0;
    QString COMANDOEXECUCAO;
    int ID_JOB = 0;
    QString TIPO;
    int ID_REG = 0;
    QString PARAM_NAME;
    QString PARAM_VALUE;
};
// The job's value rows of the dataset: type '1' all of them, type '2' those of one parameter,
// by ID_REG.
QList<ValorParametro> ValoresParametros(db::Database &db, int idJob, const DatasetExterno &ds,
                                        const QString &tipo, const QString &paramName = {});

struct RecusaParametro {
    QString mensagem;
    bool valorRepetido = false; // the new row is dropped and the single-value page shown
};
// Stores one value row (ID_REG the parameter's highest + 1) under the job's row lock. Needs
// the "Jobs" change right; a name or value that is empty, repeated as a single value or longer
// than its column is refused and nothing is written.
std::optional<RecusaParametro> IncluiValorParametro(db::Database &db, const ValorParametro &v);
void ExcluiValorParametro(db::Database &db, const ValorParametro &v);

// The first active mandatory definition of the dataset with no stored value for the job.
std::optional<DefinicaoParametro> ParametroObrigatorioSemValor(db::Database &db, int idJob,
                                                               const DatasetExterno &ds);
QString mensagemParametroObrigatorio(const QString &nome);

struct LojaIntegracao {
    int ID_LOJA = 0;
    QString NOME_LOJA;
    QString API_URL;
    QString ATIVO;
};
// The web stores of the current company's branch, ordered by branch and store.
QList<LojaIntegracao> LojasIntegracao(db::Database &db, int codDiv);

} // namespace tarvo::salesforce
