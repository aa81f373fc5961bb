#pragma once

// A handheld's own database (SQLite in memory): the configuration scripts must run on it as
// written.

#include <QByteArray>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace tarvo::salesforce::testing {

class BancoDoPda {
public:
    BancoDoPda() : nome_(QUuid::createUuid().toString())
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome_);
        db.setDatabaseName(QStringLiteral(":memory:"));
        EXPECT_TRUE(db.open());
    }
    ~BancoDoPda() { QSqlDatabase::removeDatabase(nome_); }
    BancoDoPda(const BancoDoPda &) = delete;
    BancoDoPda &operator=(const BancoDoPda &) = delete;

    // The engine's error text, empty when the statement ran.
    QString roda(const QString &sql)
    {
        QSqlQuery q(QSqlDatabase::database(nome_));
        return q.exec(sql) ? QString() : q.lastError().text();
    }
    // Every <value> of the document, in order, as the device reads it back.
    QStringList rodaDocumento(const QByteArray &documento)
    {
        QXmlStreamReader leitor(documento);
        QStringList comandos;
        while (!leitor.atEnd()) {
            if (leitor.readNext() == QXmlStreamReader::StartElement &&
                leitor.name() == QLatin1String("value")) {
                const QString sql = leitor.readElementText();
                comandos << sql;
                EXPECT_EQ(roda(sql), QString()) << sql.toStdString();
            }
        }
        EXPECT_FALSE(leitor.hasError()) << leitor.errorString().toStdString();
        return comandos;
    }
    QVariant valor(const QString &sql)
    {
        QSqlQuery q(QSqlDatabase::database(nome_));
        if (!q.exec(sql) || !q.next())
            return {};
        return q.value(0);
    }

private:
    QString nome_;
};

} // namespace tarvo::salesforce::testing
