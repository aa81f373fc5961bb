#pragma once

// The credit bureau's data-reciprocity file: the title instalments of a branch and period (or
// the titles of a conciliation answer), recorded in CR_SERASA_TITULOS_REMESSA, the customers
// sent for the first time recorded in CR_SERASA_CLIENTES_ENVIO, and the 129-character file
// written in the branch's remittance folder. Rows and file are one change: the file takes its
// name only after the commit, and a failure anywhere leaves neither.

#include "framework/core/errors.h"
#include "framework/db/row_set.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

namespace tarvo::db {
class Database;
}

namespace tarvo::receivables {

// The normal remittance's instalments of the branch in PDT_INICIAL..PDT_FINAL (whole days).
db::RowSet PRC_ERP_BUSCA_TITULOS_CR_REMNORMAL(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                              const QDate &PDT_INICIAL, const QDate &PDT_FINAL);

// The instalment PPARCELA of title PTITULO, type PTIPO and series PSERIE of the branch.
struct PRC_ERP_BUSCA_TITULOS_CR_CONCILIA_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PTITULO = 0;
    QString PSERIE;
    QString PTIPO;
    int PPARCELA = 0;
};
db::RowSet PRC_ERP_BUSCA_TITULOS_CR_CONCILIA(db::Database &db,
                                             const PRC_ERP_BUSCA_TITULOS_CR_CONCILIA_Args &args);

// The branch's row of CR_PARAMETROS_SERASA; `existe` false when there is none.
struct ParametroSerasa {
    bool existe = false;
    QString dirArqRemessa;
    QString periodoArq; // "D" or "S"
    QString tipoCli;    // "F" or "R"
    QString dirArqConc;
};
ParametroSerasa LeParametroSerasa(db::Database &db, int empresa, int filial);

// TDIVISAO.CNPJ of the branch, trimmed.
QString CnpjFilial(db::Database &db, int empresa, int filial);

// Whether the company already has a parameter row for the branch.
bool FilialSemParametro(db::Database &db, int empresa, int filial);

// One row of the wizard's title list.
struct TituloSerasa {
    int codEmp = 0;
    int codDiv = 0;
    int codCli = 0;
    QString cnpjCliente; // TCLIENTES.CNPJ, trimmed
    QString nomeCliente; // trade or corporate name, by the branch's TIPO_CLI
    int titulo = 0;
    int parcela = 0;
    QString tipo;
    QString serie;
    double vrTitulo = 0;
    QDate dtEmissao;
    QDate dtVencimento;
    QDate dtPagto; // null while unpaid
    QDate dtCadCli;
    QString flagRemessa;
    // Conciliation only: the bureau's payment date (null when none or "99999999") and "S" when
    // it differs from the system's.
    QDate dtPgtoSerasa;
    QString divergente;
};

// The branch's titles of the period: open ones by issue date, paid ones by payment date.
// Throws "Falha ao realizar a pesquisa de Títulos!" followed by the database's message.
QList<TituloSerasa> BuscaTitulosRemessaNormal(db::Database &db, int empresa, int filial,
                                              const QDate &inicio, const QDate &fim,
                                              const QString &tipoCli);

// The titles of the company and branch with that key; `serie` as the series' number text.
QList<TituloSerasa> BuscaTitulosConciliacao(db::Database &db, int empresa, int filial, int titulo,
                                            const QString &serie, const QString &tipo, int parcela,
                                            const QString &tipoCli);

// Where the generation stands or failed: opening the transaction, recording the rows, writing
// the file, committing.
enum class PassoSerasa { Transacao, Gravacao, Arquivo, Conclusao };

struct GeracaoSerasa {
    int empresa = 0;
    int filial = 0; // the combo's branch; in a conciliation, the branch of the loaded titles
    bool conciliacao = false;
    QDate inicio; // period; a conciliation writes "CONCILIA" and `fim`
    QDate fim;
    int usuario = 0;
    QString apelido;
    QDateTime agora; // the workstation's date and time: stamps and the file's name
    // Called when the rows are recorded (Gravacao) and when the file is written (Arquivo),
    // before the commit: the wizard's log and pauses.
    std::function<void(PassoSerasa)> passoConcluido;
};

// A failure of the generation: the wizard's message and the step it happened in.
class ErroGeracaoSerasa : public Error {
public:
    ErroGeracaoSerasa(QString message, PassoSerasa passo) : Error(std::move(message)), passo_(passo)
    {
    }
    PassoSerasa passo() const { return passo_; }

private:
    PassoSerasa passo_;
};

struct ResultadoSerasa {
    bool semDiretorio = false; // "Impossível gerar Arquivo! Diretório Padrão não especificado!"
    QString arquivo;           // the file written
    int idRem = 0;
    int clientes = 0; // relationship records written
    int titulos = 0;  // title records written
};

QString msgSemDiretorio();

// Records the titles (and, in a normal remittance, the customers sent for the first time) and
// writes the file, in one transaction. Throws ErroGeracaoSerasa with the wizard's message; the
// user must hold the right to add in "Serasa - Relato Reciprocidade".
ResultadoSerasa GeraArquivoSerasa(db::Database &db, const GeracaoSerasa &g,
                                  const QList<TituloSerasa> &titulos);

// Throws the rights message when the user may not generate reciprocity files.
void ExigeDireitoSerasa(db::Database &db, int empresa, int usuario);

// The file's records, header to trailer, as the generation writes them (without line ends).
struct ClienteRelacionamento {
    QString cnpj;
    QString ativo;
    QDate dtCadCli;
};
struct RegistrosSerasa {
    QList<QByteArray> registros;
    int clientes = 0; // relationship records
    int titulos = 0;  // title records
};
RegistrosSerasa MontaRegistrosSerasa(const GeracaoSerasa &g, const QString &cnpjFilial,
                                     const QString &periodoArq,
                                     const QList<ClienteRelacionamento> &clientes,
                                     const QList<TituloSerasa> &titulos);

// Positions 19-28 and 68-99 of a title record.
QString NumeroTituloSerasa(const QList<TituloSerasa> &titulos, qsizetype linha);
QString ChaveTituloSerasa(const TituloSerasa &t);

// "RemessaNormal_29_12_26_10_30_00.txt" or "Conciliacao_…" in the folder.
QString NomeArquivoSerasa(const QString &pasta, bool conciliacao, const QDateTime &agora);

} // namespace tarvo::receivables
