#include "invoicing/register_rows.h"

#include "framework/db/database.h"
#include "framework/core/errors.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace tarvo::invoicing {

namespace {

void confere(const TabelaRegistro &tabela, const QVariantMap &linha)
{
    for (auto it = linha.constBegin(); it != linha.constEnd(); ++it)
        if (!tabela.colunas.contains(it.key()))
            throw Error(QStringLiteral("Campo '%1' não encontrado.").arg(it.key()));
}

QString texto(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

} // namespace

void insereRegistro(db::Database &db, const TabelaRegistro &tabela, const QVariantMap &linha)
{
    confere(tabela, linha);
    QStringList nomes, marcas;
    QVariantList valores;
    for (const QString &c : tabela.colunas) {
        if (!linha.contains(c))
            continue;
        nomes << c;
        marcas << QStringLiteral("?");
        valores << linha.value(c);
    }
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(tabela.nome, nomes.join(u", "), marcas.join(u", ")),
            valores);
}

int atualizaRegistro(db::Database &db, const TabelaRegistro &tabela, const QVariantMap &linha)
{
    confere(tabela, linha);
    QStringList sets, onde;
    QVariantList valores;
    for (const QString &c : tabela.colunas) {
        if (tabela.chave.contains(c) || !linha.contains(c))
            continue;
        sets << c + QStringLiteral(" = ?");
        valores << linha.value(c);
    }
    for (const QString &c : tabela.chave) {
        onde << c + QStringLiteral(" = ?");
        valores << linha.value(c);
    }
    if (sets.isEmpty())
        return 0;
    QSqlQuery q = db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                              .arg(tabela.nome, sets.join(u", "), onde.join(u" AND ")),
                          valores);
    return q.numRowsAffected();
}

QVariantMap leRegistro(db::Database &db, const TabelaRegistro &tabela, const QVariantMap &chave)
{
    QStringList onde;
    QVariantList valores;
    for (const QString &c : tabela.chave) {
        onde << c + QStringLiteral(" = ?");
        valores << chave.value(c);
    }
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                              .arg(tabela.colunas.join(u", "), tabela.nome, onde.join(u" AND ")),
                          valores);
    QVariantMap linha;
    if (q.next())
        for (int i = 0; i < tabela.colunas.size(); ++i)
            linha.insert(tabela.colunas.at(i), q.value(i));
    return linha;
}

QString imagemRegistro(const TabelaRegistro &tabela, const QVariantMap &linha,
                       const QVariantMap &antes)
{
    QString imagem;
    for (const QString &c : tabela.colunas) {
        if (!linha.contains(c))
            continue;
        if (antes.isEmpty()) {
            imagem += c + QStringLiteral(": ") + texto(linha.value(c)) + u'|';
        } else if (texto(antes.value(c)) != texto(linha.value(c))) {
            imagem += c + QStringLiteral(": ") + texto(antes.value(c)) + u'|';
        }
    }
    return imagem;
}

QString soDigitos(const QString &text)
{
    QString d;
    for (const QChar ch : text)
        if (ch.isDigit())
            d += ch;
    return d;
}

} // namespace tarvo::invoicing
