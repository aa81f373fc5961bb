#pragma once

// The audit trail of register changes: who changed which table, from which routine and
// workstation, when, with which action, and the record's image before and after. Records are
// written by the server routine PRC_ERP_INSERE_LOG_CADASTRO into TLOG_CADASTRO, with a
// scrambled summary also kept in TMESTREENTRADASAIDA.
//
// Images are kept whole, however long, and never hold secret columns (passwords and the like):
// those are left out when the image is built.

#include <QDateTime>
#include <QString>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::app {

// Columns never written into a record image: SENHA, EMAIL_SENHA, SENHA_CONTROLE_RY,
// SENHA_CERTIFICADO_DIGITAL, SENHA_ALTERACOES, ID_AUTENTICACAO_CLI, the branch database's
// BD_USUARIO and BD_SENHA, and those marked with marcaColunaSecreta. Names compare without regard to case.
void marcaColunaSecreta(const QString &column);
bool colunaSecreta(const QString &column);

// The record image of the dataset's current record: one "NAME: value|" entry per data field
// (calculated and lookup fields skipped; secret columns left out), in field order. Mode "OV":
// the fields whose value differs from the value read (compared as texts), with the value read;
// "VA": every field with its current value; any other mode (lower case too): empty. Null gives
// an empty value; numbers and dates are written as the screens show them.
void MontaImagemRegistro(const db::Dataset &dataset, const QString &mode, QString &image);
// The same for a client (in-memory) dataset.
void MontaImagemRegistroCDS(const db::Dataset &dataset, const QString &mode, QString &image);

// The key the audit summary is scrambled with (CriptografaTexto, mode "E"); one fixed
// character, so that any summary can be read back with it.
QString chaveResumoAuditoria();

// Writes one audit record: routine, table, user (the user record's name), action ("SALVAR",
// "EXCLUIR", "GRAVAR", "PROCESSAR", "REPROCESSAR"), the server date and time given, and the two
// images, whole. When the server routine fails, shows "Erro ao gravar LOG da tabela: <table>.
// Msg Orig.: <error>" (kind "E") and returns: the caller's own change stays, and inside the
// caller's transaction the failure is rolled back to a savepoint so the transaction goes on. A
// failure of the summary row reaches the caller.
void GravaLogTabela(db::Database &db, const QString &routine, const QString &table,
                    const QString &user, const QString &action, const QDateTime &dateTime,
                    const QString &beforeImage, const QString &afterImage);

// The same, for a change that must not stand without its record: a failing server routine
// reaches the caller (after the savepoint's rollback) instead of a message.
void GravaLogTabelaObrigatorio(db::Database &db, const QString &routine, const QString &table,
                               const QString &user, const QString &action,
                               const QDateTime &dateTime, const QString &beforeImage,
                               const QString &afterImage);

// One TLOG_CADASTRO row. PDATA is "yyyy-mm-dd hh:mm:ss"; each image travels in two parts
// (the second takes all past the first's length) and is stored joined again; routine, table,
// user, workstation and action are kept to their columns' widths. The company is the context's
// current one when GravaLogTabela writes it.
struct PRC_ERP_INSERE_LOG_CADASTRO_Args {
    QString PROTINA;
    QString PTABELA;
    QString PUSUARIO;
    QString PESTACAO;
    QString PDATA;
    QString PACAO;
    QString PFLASH_REG_1_ANT;
    QString PFLASH_REG_2_ANT;
    QString PFLASH_REG_1_ATUAL;
    QString PFLASH_REG_2_ATUAL;
    QString PREGISTRO;
    int PCOD_EMP = 0; // the company whose register changed
};
void PRC_ERP_INSERE_LOG_CADASTRO(db::Database &db, const PRC_ERP_INSERE_LOG_CADASTRO_Args &args);

// Nothing left to register; its calls go with the last registered routine.
inline void registerAuditRoutines() {}

} // namespace tarvo::app
