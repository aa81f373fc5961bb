/*
 * Turns table rows into audit text and gives the registers their codes and length check.
 * LeImagemLinha reads a row into pairs of name and text, ImagemAtual and ImagemAnterior write the
 * pairs as one string, and GravaAuditoriaPcp hands the strings to the log. For an update the
 * caller reads one image before the change and one after it, in the same transaction.
 */
#include "production/pcp_comum.h"

#include "framework/app/audit_log.h"
#include "framework/core/errors.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace tarvo::production {

using namespace Qt::StringLiterals;

namespace {

// A timestamp at midnight is shown as a plain date: 5 March 2024 00:00 gives "05/03/2024", while
// 14:30 gives "05/03/2024 14:30:00". Null becomes empty text, so a change between null and an
// empty string does not show in the audit.
QString texto(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDateTime) {
        const QDateTime d = v.toDateTime();
        return d.time() == QTime(0, 0) ? d.toString(u"dd/MM/yyyy"_s)
                                       : d.toString(u"dd/MM/yyyy hh:mm:ss"_s);
    }
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(u"dd/MM/yyyy"_s);
    return v.toString();
}

} // namespace

QString SistemaPcp()
{
    return u"PCP"_s;
}

ImagemLinha LeImagemLinha(db::Database &db, const QString &select, const QVariantList &params)
{
    QSqlQuery q = db.exec(select, params);
    ImagemLinha linha;
    if (!q.next())
        return linha;
    const QSqlRecord r = q.record();
    // Upper case makes the names independent of how the driver reports them; ImagemAnterior
    // compares them exactly.
    for (int i = 0; i < r.count(); ++i)
        linha.append({r.fieldName(i).toUpper(), texto(q.value(i))});
    return linha;
}

QString ImagemAtual(const ImagemLinha &linha)
{
    QString out;
    for (const auto &[nome, valor] : linha)
        out += nome + u": "_s + valor + u'|';
    return out;
}

QString ImagemAnterior(const ImagemLinha &antes, const ImagemLinha &depois)
{
    QString out;
    // Columns are paired by name, not position. If A goes from 5 to 8 and B stays 2, the result is
    // "A: 5|". An empty image on either side gives an empty string.
    for (const auto &[nome, valor] : antes)
        for (const auto &[nomeDepois, valorDepois] : depois)
            if (nomeDepois == nome && valorDepois != valor)
                out += nome + u": "_s + valor + u'|';
    return out;
}

void GravaAuditoriaPcp(db::Database &db, const QString &rotina, const QString &tabela,
                       const QString &usuario, const QString &acao, const QString &anterior,
                       const QString &atual)
{
    app::GravaLogTabelaObrigatorio(db, rotina, tabela, usuario, acao, db.serverDateTime(),
                                   anterior, atual);
}

int ProximoCodigoPcp(db::Database &db, const QString &tabela, const QString &coluna, int empresa)
{
    // Names of tables and columns cannot be bound as parameters, so both go into the text and must
    // be fixed names from the code. With no rows MAX is null and maior becomes 0.
    const qint64 maior =
        db.scalar(u"SELECT MAX(%1) FROM %2 WHERE COD_EMP = ?"_s.arg(coluna, tabela), {empresa})
            .toLongLong();
    // The counter is kept per table, column and company, so each company has its own numbering.
    return int(db::nextCounterValue(db, tabela + u'.' + coluna, QString::number(empresa), maior));
}

void ExigeTamanho(const QString &campo, const QString &texto, int tamanho)
{
    // A text of exactly tamanho passes. The size counts UTF-16 units, not bytes.
    if (texto.size() > tamanho)
        throw Error(u"O campo %1 aceita até %2 caracteres (informados %3)."_s.arg(campo)
                        .arg(tamanho)
                        .arg(texto.size()));
}

} // namespace tarvo::production
