#pragma once

// The audit of the escritural centre's files (CB_AUDIT_REMRET): every remittance written and
// every return captured is kept with its bytes, who did it, where and when, and for a return the
// conference report's PDF. The writers append a row inside their own transaction, so a file the
// run did not commit leaves no record; the centre's audit page lists the rows and writes a row's
// files back to a folder, byte for byte.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantList>

namespace tarvo::db {
class Database;
}

namespace tarvo::collection {

struct AuditoriaRemRet {
    qint64 codAudit = 0;
    int codEmp = 0;
    int codDiv = 0;
    int codUsr = 0;
    QDateTime dtHr; // null when written: the server's clock
    QString dir;    // a text longer than its column (here or below) is refused naming it
    // Null when written: this workstation's name and its logged-on user, cut to 30 characters.
    QString nomeMaq;
    QString nomeUsrWin;
    int qtdBol = 0;
    QString tipo; // "REM" or "RET"
    QByteArray arquivo;
    QString dirPdf;
    QByteArray arquivoPdf;
};

// Appends the row inside the caller's transaction (its own when none is open) and returns its
// COD_AUDIT.
qint64 GravaAuditoriaRemRet(db::Database &db, AuditoriaRemRet r);

// Whether the company has kept a captured return ('RET') with exactly these bytes.
bool RetornoJaCapturado(db::Database &db, int empresa, const QByteArray &arquivo);

struct FiltroAuditoria {
    int empresa = 0;
    int filial = 0; // 0: every branch (the combo's "000")
    QDate de;
    QDateTime ate;
    enum class Tipo { Remessa, Retorno, Ambos } tipo = Tipo::Ambos;
    QString usuario; // part of the user's name; blank: any
};

struct ConsultaAuditoria {
    QString sql;
    QVariantList params;
};

// The audit list: the company's rows whose user still exists, with the user's name as NOME_USR,
// without the files' bytes. "De" narrows only when later than 01/01/2000, "Até" only when "De"
// is not after it.
ConsultaAuditoria MontaConsultaAuditoria(const FiltroAuditoria &f);

// The whole row of the company; codAudit 0 when there is none.
AuditoriaRemRet LeAuditoriaRemRet(db::Database &db, int empresa, qint64 codAudit);

// The file name after the last "\" or "/" of a stored path.
QString NomeArquivoAuditado(const QString &caminho);

struct ArquivosBaixados {
    QString arquivo; // the written paths; empty when the row has none
    QString pdf;
};

// Writes the row's file and PDF into the folder under their own names, their bytes unchanged,
// replacing files of those names. Throws Error naming the file that cannot be written.
ArquivosBaixados BaixaArquivosAuditoria(const AuditoriaRemRet &r, const QString &pasta);

// Whether a downloaded file may be handed to the desktop's default program: a PDF, or a text
// file (a bank file is plain text; anything with control bytes other than CR, LF, tab and the
// end-of-file mark is not).
bool PodeAbrirArquivoBaixado(const QString &caminho);

} // namespace tarvo::collection
