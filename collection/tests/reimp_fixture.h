#pragma once

// The issue company with issued boletos to reprint: document "1520/3" was issued as boleto 99
// (cancelled, no instalment since) and again as 100 (instalment 3 of title 1520, wallet 18,
// issued to the payer's old address "RUA ANTIGA"); boleto 101 belongs to an instalment whose
// title is gone. Wallet 18 writes its e-mail files into the fixture's folder "boletos".

#include "framework/db/database.h"
#include "framework/db/installation_secrets.h"
#include "collection/tests/emissao_fixture.h"

#include <QDir>
#include <QSqlQuery>
#include <QSqlRecord>

#include <map>

namespace reimp_fixture {

struct ReimpFixture : emissao_fixture::EmissaoFixture {
    QString pastaBoletos;

    explicit ReimpFixture(bool gravadores = true) : EmissaoFixture(gravadores)
    {
        pastaBoletos = pasta.filePath(QStringLiteral("boletos"));
        QDir().mkpath(pastaBoletos);
        db.exec(QStringLiteral("UPDATE CB_CARCOB SET DIRARQBOLETOSHTML = ?, VLR_JUROS = 3"
                               " WHERE COD_CAR = '18'"),
                {pastaBoletos + QStringLiteral("/")});
        boleto(99, QStringLiteral("2"));
        boleto(100, QStringLiteral("0"));
        boleto(101, QStringLiteral("0"));
        db.exec(QStringLiteral("UPDATE CB_BOLETOCOBRANCA SET SEUNUMERO = '1700/1'"
                               " WHERE NOSSONUMERO = 101"));
        db.exec(QStringLiteral("UPDATE CR_PARCELAS SET BOLID = 100 WHERE TITULO = 1520 AND"
                               " PARCELA = 3"));
        db.exec(QStringLiteral("UPDATE CR_PARCELAS SET BOLID = NULL WHERE BOLID = 99"));
        parcela(1700, 1, QDate(2024, 5, 10));
        db.exec(QStringLiteral("UPDATE CR_PARCELAS SET BOLID = 101 WHERE TITULO = 1700"));
    }

    void boleto(int nosso, const QString &flag)
    {
        db.exec(QStringLiteral(
                    "INSERT INTO CB_BOLETOCOBRANCA (COD_EMP, NOSSONUMERO, BOLID, SEUNUMERO, FLAG,"
                    " COD_FIL, COD_CLI, COD_BAN, COD_CAR, DT_EMISSAO, DT_VENCTO, VLR_BOLETO,"
                    " PRAZO_PROTESTO, TEXTO_DEMONSTRATIVO, CLI_CPFCNPJ, CLI_RAZAOSOCIAL,"
                    " CLI_ENDERECO, CLI_BAIRRO, CLI_CIDADE, CLI_CEP, CLI_UF) VALUES (1, ?, ?,"
                    " '1520/3', ?, 1, 10, '001', '18', '2024-02-09 00:00:00',"
                    " '2024-05-10 00:00:00', 100.00, 5, 'Titulo 1520 parcela 3',"
                    " '11444777000161', 'MERCADO BOM PRECO', 'RUA ANTIGA', 'BATEL', 'CURITIBA',"
                    " '80020000', 'PR')"),
                {nosso, nosso, flag});
    }
    // The NF-e area's mail settings (not loaded by this company): branch 1 mails through
    // 127.0.0.1 at `porta` as vendas@exemplo.com.br, its password sealed.
    void parametrosEmailNFe(int porta)
    {
        db.exec(QStringLiteral(
            "CREATE TABLE NFE_PARAMETROS (NFE_COD_DIV INTEGER NOT NULL, HOST VARCHAR(100),"
            " USUARIO VARCHAR(100), PASSWORD VARCHAR(250), PORTA_EMAIL INTEGER,"
            " EMAIL_CRIPTOGRAFIA VARCHAR(10))"));
        db.exec(QStringLiteral("CREATE TABLE NFE_STATUS (COD_DIV_PADRAO INTEGER)"));
        db.exec(QStringLiteral("INSERT INTO NFE_PARAMETROS VALUES (1, '127.0.0.1',"
                               " 'vendas@exemplo.com.br', ?, ?, 'TLS')"),
                {tarvo::db::sealCredential(db, QStringLiteral("s3nha-secreta")), porta});
    }
    void carteira18(const QString &set)
    {
        db.exec(QStringLiteral("UPDATE CB_CARCOB SET ") + set +
                QStringLiteral(" WHERE COD_EMP = 1 AND COD_BAN = '001' AND COD_CAR = '18'"));
    }

    // Every row of every table, to show that a reprint wrote nothing.
    std::map<QString, QStringList> conteudo()
    {
        std::map<QString, QStringList> tabelas;
        for (const QString &t : db.qt().tables()) {
            QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM ") + t);
            QStringList linhas;
            while (q.next()) {
                QStringList valores;
                for (int c = 0; c < q.record().count(); ++c)
                    valores << q.value(c).toString();
                linhas << valores.join(QLatin1Char('|'));
            }
            linhas.sort();
            tabelas[t.toUpper()] = linhas;
        }
        return tabelas;
    }
};

} // namespace reimp_fixture
