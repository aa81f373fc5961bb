/*
 * Keeps the bank files exchanged for collection, remittances and returns, in CB_AUDIT_REMRET with
 * who produced them, when and where. GravaAuditoriaRemRet stores a record and RetornoJaCapturado
 * later recognises a return that was stored before; both depend on the same digest from
 * hashArquivo. For consultation, MontaConsultaAuditoria builds the list query without the file
 * contents, LeAuditoriaRemRet reads one full record, and BaixaArquivosAuditoria writes its files
 * to a folder. PodeAbrirArquivoBaixado then decides whether a written file may be opened.
 */
#include "collection/auditoria_rem_ret.h"

#include "framework/core/caminhos.h"
#include "framework/core/environment.h"
#include "framework/core/errors.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "framework/db/transaction.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlQuery>

#include <openssl/evp.h>

using namespace Qt::StringLiterals;

namespace tarvo::collection {

namespace {

// SHA-256 by the crypto library: a remittance of thousands of titles is megabytes, and Qt's own
// digest took a tenth of the run. The same digest as ever, so returns kept before are found.
QString hashArquivo(const QByteArray &arquivo)
{
    // Room for the largest digest the library offers; tamanho receives the real length, 32 bytes
    // for SHA-256, which gives 64 hex characters.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int tamanho = 0;
    if (EVP_Digest(arquivo.constData(), size_t(arquivo.size()), digest, &tamanho, EVP_sha256(),
                   nullptr) != 1)
        throw Error(u"Não foi possível calcular o resumo do arquivo."_s);
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char *>(digest), int(tamanho)).toHex());
}

// Only a return is ever looked up by its hash (RetornoJaCapturado): a remittance of thousands
// of titles is megabytes the digest would read for nothing.
QVariant hashDoRetorno(const AuditoriaRemRet &r)
{
    // A null that still carries the string type, so the column is bound as an empty text
    // parameter.
    if (r.tipo.trimmed() != u"RET"_s)
        return QVariant(QMetaType(QMetaType::QString));
    return hashArquivo(r.arquivo);
}

// A path cut short would name another file: a text longer than its column is refused.
QVariant textoOuNulo(const QString &texto, const char *coluna, int tamanho)
{
    // Thrown while the insert's values are being built, so nothing is written: a DIR of 150
    // characters passes and one of 151 is refused.
    if (texto.size() > tamanho)
        throw Error(u"Valor longo demais para a coluna %1: %2 caracteres, o máximo é %3."_s
                        .arg(QString::fromLatin1(coluna))
                        .arg(texto.size())
                        .arg(tamanho));
    return texto.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(texto);
}

// An absent file is stored as null rather than as a value of zero bytes.
QVariant bytesOuNulo(const QByteArray &bytes)
{
    return bytes.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(bytes);
}

void gravaArquivo(const QString &caminho, const QByteArray &bytes)
{
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // write leaves an earlier file of that name as it was.
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw Error(u"Não foi possível gravar o arquivo \"%1\": %2"_s.arg(
            QDir::toNativeSeparators(caminho), f.errorString()));
}

} // namespace

// Takes the record by value because it fills in the missing fields and the new code, while the
// caller's copy stays unchanged. Only null fields get a default; an empty but non-null name is
// kept and stored as null.
qint64 GravaAuditoriaRemRet(db::Database &db, AuditoriaRemRet r)
{
    db::Transaction tr(db);
    // The workstation's own names are only a hint of who wrote the file: cut to the column.
    if (r.nomeMaq.isNull())
        r.nomeMaq = NomeComputador().left(30);
    if (r.nomeUsrWin.isNull())
        r.nomeUsrWin = UsuarioWindows().left(30);
    // The database server's clock, so records from different workstations can be put in order.
    if (r.dtHr.isNull())
        r.dtHr = db.serverDateTime();
    // Drawn inside the same transaction as the insert that uses it.
    r.codAudit = db::nextCounterValue(db, u"CB_AUDIT_REMRET"_s);
    // The values below follow the order of this column list; a column added here needs its value
    // at the same position.
    db.exec(u"INSERT INTO CB_AUDIT_REMRET (COD_AUDIT, COD_EMP, COD_DIV, COD_USR, DT_HR, DIR,"
            " NOME_MAQ, NOME_USR_WIN, QTD_BOL, TIPO, ARQUIVO, DIR_PDF, ARQUIVO_PDF, HASH_ARQUIVO)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
            {r.codAudit, r.codEmp, r.codDiv, r.codUsr, r.dtHr, textoOuNulo(r.dir, "DIR", 150),
             textoOuNulo(r.nomeMaq, "NOME_MAQ", 30), textoOuNulo(r.nomeUsrWin, "NOME_USR_WIN", 30),
             r.qtdBol, r.tipo, bytesOuNulo(r.arquivo), textoOuNulo(r.dirPdf, "DIR_PDF", 150),
             bytesOuNulo(r.arquivoPdf), hashDoRetorno(r)});
    // An exception in any step above skips this line, so the code is returned only for a committed
    // record.
    tr.commit();
    return r.codAudit;
}

bool RetornoJaCapturado(db::Database &db, int empresa, const QByteArray &arquivo)
{
    // The hash finds the candidates through the index; the bytes decide.
    QSqlQuery q = db.exec(u"SELECT ARQUIVO FROM CB_AUDIT_REMRET WHERE COD_EMP = ? AND TIPO = 'RET'"
                          " AND HASH_ARQUIVO = ?"_s,
                          {empresa, hashArquivo(arquivo)});
    while (q.next()) {
        if (q.value(0).toByteArray() == arquivo)
            return true;
    }
    return false;
}

// Each condition is added to the text together with its value, so the question marks and the
// parameters stay in the same order.
ConsultaAuditoria MontaConsultaAuditoria(const FiltroAuditoria &f)
{
    ConsultaAuditoria c;
    // The inner join shows only records whose user exists in the same company. The two file
    // columns are left out, as they would load megabytes for a mere list.
    c.sql = u"SELECT A.COD_AUDIT, A.DT_HR, U.NOME AS NOME_USR, A.COD_DIV, A.QTD_BOL, A.TIPO,"
            " A.NOME_MAQ, A.NOME_USR_WIN, A.COD_USR, A.DIR, A.DIR_PDF"
            " FROM CB_AUDIT_REMRET A"
            " JOIN TUSUARIOS U ON U.COD_EMPRESA = A.COD_EMP AND U.COD_USER = A.COD_USR"
            " WHERE A.COD_EMP = ?"_s;
    c.params = {f.empresa};
    // Branch 0 means no restriction by branch.
    if (f.filial != 0) {
        c.sql += u" AND A.COD_DIV = ?"_s;
        c.params << f.filial;
    }
    // A start of 1 January 2000 or earlier counts as no lower limit; 2 January 2000 is the first
    // that filters.
    if (f.de.isValid() && f.de > QDate(2000, 1, 1)) {
        c.sql += u" AND A.DT_HR >= ?"_s;
        c.params << QDateTime(f.de, QTime(0, 0));
    }
    // The upper limit needs a valid start that is not after it. With a start of 10 March and an
    // end of 5 March, only the lower limit is applied. The end is used with its time as given.
    if (f.de.isValid() && f.ate.isValid() && f.de <= f.ate.date()) {
        c.sql += u" AND A.DT_HR <= ?"_s;
        c.params << f.ate;
    }
    switch (f.tipo) {
    case FiltroAuditoria::Tipo::Remessa:
        c.sql += u" AND A.TIPO = 'REM'"_s;
        break;
    case FiltroAuditoria::Tipo::Retorno:
        c.sql += u" AND A.TIPO = 'RET'"_s;
        break;
    case FiltroAuditoria::Tipo::Ambos:
        break;
    }
    // Both sides are put in capitals, so the search for part of a name ignores case.
    if (!f.usuario.trimmed().isEmpty()) {
        c.sql += u" AND UPPER(U.NOME)"_s + db::likeOperator();
        c.params << db::likeContains(f.usuario.trimmed().toUpper());
    }
    return c;
}

AuditoriaRemRet LeAuditoriaRemRet(db::Database &db, int empresa, qint64 codAudit)
{
    AuditoriaRemRet r;
    QSqlQuery q = db.exec(u"SELECT COD_AUDIT, COD_EMP, COD_DIV, COD_USR, DT_HR, DIR, NOME_MAQ,"
                          " NOME_USR_WIN, QTD_BOL, TIPO, ARQUIVO, DIR_PDF, ARQUIVO_PDF"
                          " FROM CB_AUDIT_REMRET WHERE COD_EMP = ? AND COD_AUDIT = ?"_s,
                          {empresa, codAudit});
    // An unknown code, or one of another company, gives back the record with no field filled in.
    if (!q.next())
        return r;
    r.codAudit = q.value(0).toLongLong();
    r.codEmp = q.value(1).toInt();
    r.codDiv = q.value(2).toInt();
    r.codUsr = q.value(3).toInt();
    r.dtHr = q.value(4).toDateTime();
    r.dir = q.value(5).toString();
    r.nomeMaq = q.value(6).toString();
    r.nomeUsrWin = q.value(7).toString();
    r.qtdBol = q.value(8).toInt();
    // Trimmed so that a value padded to the column's width still compares equal to "RET".
    r.tipo = q.value(9).toString().trimmed();
    r.arquivo = q.value(10).toByteArray();
    r.dirPdf = q.value(11).toString();
    r.arquivoPdf = q.value(12).toByteArray();
    return r;
}

QString NomeArquivoAuditado(const QString &caminho)
{
    return SeparaDiretorioArquivo(caminho).at(1).trimmed();
}

// The two files are handled separately, and a path in the result stays empty when that file was
// not written. A failed write throws, so an error on the PDF leaves the first file already in the
// folder.
ArquivosBaixados BaixaArquivosAuditoria(const AuditoriaRemRet &r, const QString &pasta)
{
    ArquivosBaixados b;
    const QDir dir(pasta);
    const QString nomeArquivo = NomeArquivoAuditado(r.dir);
    const QString nomePdf = NomeArquivoAuditado(r.dirPdf);
    // Only a name: a stored path cannot lead the download out of the chosen folder.
    if (!r.dir.trimmed().isEmpty() && !nomeArquivo.isEmpty() && nomeArquivo != u".."_s) {
        b.arquivo = dir.filePath(nomeArquivo);
        gravaArquivo(b.arquivo, r.arquivo);
    }
    if (!r.dirPdf.trimmed().isEmpty() && !nomePdf.isEmpty() && nomePdf != u".."_s) {
        b.pdf = dir.filePath(nomePdf);
        gravaArquivo(b.pdf, r.arquivoPdf);
    }
    return b;
}

bool PodeAbrirArquivoBaixado(const QString &caminho)
{
    const QFileInfo info(caminho);
    // suffix() takes only what follows the last dot, so "nota.pdf.exe" is judged as exe.
    const QString sufixo = info.suffix().toLower();
    // Accepted before the content test, which the binary bytes of a PDF could fail.
    if (sufixo == u"pdf"_s)
        return true;
    // Kinds a desktop would run rather than show.
    static const QStringList executaveis = {
        u"desktop"_s, u"sh"_s, u"bash"_s, u"exe"_s, u"bat"_s, u"cmd"_s, u"com"_s, u"scr"_s,
        u"js"_s, u"vbs"_s, u"ps1"_s, u"py"_s, u"pl"_s, u"jar"_s, u"appimage"_s, u"run"_s,
        u"bin"_s, u"msi"_s, u"lnk"_s, u"html"_s, u"htm"_s, u"svg"_s};
    if (executaveis.contains(sufixo))
        return false;
    // Other suffixes are judged by content: a file that cannot be read is refused, and an empty
    // one passes.
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    for (const char c : f.readAll()) {
        // The unsigned value matters for accented letters: byte 0xC7 is 199 and passes, but as a
        // signed char it would be -57 and fall below 0x20.
        const auto b = static_cast<unsigned char>(c);
        // Control bytes mark the file as something other than plain text; a single zero byte is
        // enough to refuse it.
        if (b < 0x20 && b != '\r' && b != '\n' && b != '\t' && b != 0x1A)
            return false;
    }
    return true;
}

} // namespace tarvo::collection
