/*
 * Builds the database and the output folder a remittance test runs on, and reads back what the run
 * changed. The constructor loads companies, branches and customers first, then portfolios through
 * carteira and their instalments through parcela. A test may add options with opcao, passes the
 * request from pedido to the code under test, and compares the sequence, sent instalments, audit
 * rows and files afterwards. A run changes these same rows and this same folder, so a test that
 * needs the starting state builds a new fixture.
 */
#pragma once

// The company of the escritural remittance tests: company 1 (state SP) with branches 1 and 2
// (one CNPJ) and 3 (another); customer 5, a legal person, whose CNPJ company 2 also has as a
// natural person (customer 1, read first by a lookup of any company). Instalments on portfolios
// and marked for a remittance, boleto = instalment's BOLID:
//   033/101 (own engine, Santander CNAB 400, SEQ_REMESSA 7): boleto 501 = title 10 instalments
//     1 and 2 (branch 1), boleto 502 = title 11 (branch 2);
//   033/102 (own engine, FEBRABAN 240, SEQ_REMESSA 3): boleto 505 = title 14;
//   707/112 (own engine, Daycoval CNAB 400, SEQ_REMESSA 0): boleto 504 = title 13;
//   237/009 (pack, Bradesco CNAB 400, SEQ_REMESSA 7): boletos 503 = title 12 (branch 1) and
//     506 = title 15 (branch 2).
// The server clock reads 28/12/2026 10:00.

#include "collection/collection_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "collection/corrida_remessa.h"
#include "receivables/receivables_schema.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace tarvo::receivables::testing {

// Derived fixtures can add portfolios and instalments with the same two helpers, since their
// constructors run after this one has loaded its rows.
struct RemessaFixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    collection::registerCollectionSchema,
                                    invoicing::registerInvoicingSchema,
                                    receivables::registerReceivablesSchema}};
    // Refers into the test database declared just above. Members are initialised in declaration
    // order, so this one has to stay below it.
    db::Database &db = t.db();
    // Deleted with its contents when the fixture goes, so a path taken from pedido or from a run's
    // result is good only while the fixture lives.
    QTemporaryDir pasta;

    RemessaFixture()
    {
        // Fixed before the rows are loaded and before any run, so file names built from the day
        // come out the same: 28/12 gives the 2812 in a name such as CB28121A.REM.
        db.setFixedClock(QDateTime(QDate(2026, 12, 28), QTime(10, 0)));
        // The sales orders' columns a settlement writes (the return capture's).
        db.exec(QStringLiteral(
            "CREATE TABLE PV_PEDIDO (COD_EMP INTEGER NOT NULL, COD_PED INTEGER NOT NULL,"
            " COD_FIL_NF INTEGER, NF INTEGER, SERIE VARCHAR(3), DT_PG TIMESTAMP,"
            " DT_BX TIMESTAMP, PRIMARY KEY (COD_EMP, COD_PED))"));
        db.exec(QStringLiteral(
            "CREATE INDEX PV_PEDIDO_EMP_NF ON PV_PEDIDO (COD_EMP, NF, SERIE, COD_FIL_NF)"));
        db.exec(QStringLiteral("CREATE INDEX PV_PEDIDO_PED ON PV_PEDIDO (COD_PED)"));
        db.exec(QStringLiteral("CREATE INDEX PV_PEDIDO_NF ON PV_PEDIDO (NF)"));
        db.exec(QStringLiteral(
            "INSERT INTO TEMPRESA (COD_EMP, RAZAO_SOCIAL, UF) VALUES (1, 'DISTRIBUIDORA', 'SP'),"
            " (2, 'OUTRA', 'RJ')"));
        // Branches 1 and 2 share a CNPJ and branch 3 has its own, so a choice of branches by CNPJ
        // takes the first two together and leaves the third out.
        db.exec(QStringLiteral("INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, CNPJ) VALUES"
                               " (1, 1, 'DISTRIBUIDORA EXEMPLO LTDA', '11222333000181'),"
                               " (1, 2, 'DISTRIBUIDORA FILIAL', '11222333000181'), (1, 3, 'OUTRA', "
                               "'99888777000166')"));
        db.exec(QStringLiteral("INSERT INTO CR_PARAMETROS (DATA_EMISSAO_BOLETO) VALUES (0)"));
        db.exec(QStringLiteral("INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES"
                               " (1, 10, 'CAMPINAS', 'SP')"));
        // The two customers have the same CNPJ but differ in company and in PESSOA_FJ. A lookup
        // that forgets the company can pick up company 2's row, with its blank address and 'F',
        // and the file's bytes then differ.
        db.exec(QStringLiteral(
            "INSERT INTO TCLIENTES (COD_EMP, COD_CLI, PESSOA_FJ, RAZAO_SOCIAL, CNPJ, ENDERECO,"
            " NUMERO, BAIRRO, CIDADE, UF, CEP) VALUES"
            " (2, 1, 'F', 'OUTRO CADASTRO', '11444777000161', '', '', '', 10, 'RJ', ''),"
            " (1, 5, 'J', 'MERCADO SAO JOAO LTDA', '11444777000161', 'RUA DAS FLORES', '100',"
            "  'CENTRO', 10, 'SP', '13010100')"));
        // The COD_TIPO values 1, 2 and 3 are the ones the carteira calls below pass as tipo;
        // renumbering a row here means changing those calls as well.
        db.exec(QStringLiteral(
            "INSERT INTO CB_ACBR_TIPO_COBRANCA (COD_TIPO, COD_EMP, COD_BAN, TIPO_COBRANCA,"
            " DIG_BANCO) VALUES (1, 1, '033', 'RycobSantander', 7),"
            " (2, 1, '707', 'cobDaycovalItau', 2), (3, 1, '237', 'cobBradesco', 2)"));
        carteira("033", "101", "Ry", 1, "CNAB400", 7);
        carteira("033", "102", "Ry", 1, "FEBRABAN240", 3);
        carteira("707", "112", "Ry", 2, "CNAB400", 0);
        carteira("237", "009", "ACBR", 3, "CNAB400", 7);
        // Two instalments on one boleto: 150.00 + 150.00 makes the 300.00 that parcela writes on
        // boleto 501. Instalment 1 has to come first, because the first call creates the boleto
        // row.
        parcela(1, 10, 1, 501, "033", "101", 150.00);
        parcela(1, 10, 2, 501, "033", "101", 150.00);
        parcela(2, 11, 1, 502, "033", "101", 123.45);
        parcela(1, 14, 1, 505, "033", "102", 80.00);
        parcela(1, 13, 1, 504, "707", "112", 99.90);
        parcela(1, 12, 1, 503, "237", "009", 210.00);
        parcela(2, 15, 1, 506, "237", "009", 45.00);
    }

    // Adds a portfolio of company 1. The arguments are what differs between the tests' portfolios;
    // the rest is constant, so CARTEIRA and MODALIDADE hold '101' even for 237/009. seq is the
    // stored SEQ_REMESSA before a run, which a successful run raises by one.
    void carteira(const char *banco, const char *car, const char *impressao, int tipo,
                  const char *layout, int seq)
    {
        // The list binds by position: bank, portfolio, printing, type, account, layout, sequence.
        // The branch's check digit is stored as ' 5 ' with blanks around it, so a reader that does
        // not trim it carries the blanks along.
        db.exec(QStringLiteral(
                    "INSERT INTO CB_CARCOB (COD_EMP, COD_BAN, COD_CAR, DESCRICAO, TIPO_IMPRESSAO,"
                    " COD_TIPO_COBRANCA, AGENCIA, DIGITO_AGENCIA, CONTACORRENTE, DIGITO_CONTA,"
                    " COD_CEDENTE, CODIGO_TRANSMISSAO, MODALIDADE, LAYOUT_ARQ_REM, SEQ_REMESSA,"
                    " COD_FIL_COBRANCA, CARTEIRA, VLR_MULTA, VLR_JUROS, TIPODOCCOB, ACEITE,"
                    " DIAS_PROTESTO, DIAS_BAIXA_DEVOL, TEXTOINSTCAIXA, CARAC_TITULO,"
                    " TIPO_CARTEIRA, PARAM_BOL_NF) VALUES (1, ?, ?, 'COBRANCA', ?, ?, '1234',"
                    " ' 5 ', ?, '6', '1234567', '123400001234567', '101', ?, ?, 0,"
                    " '101', 2, 3, 'DM', 'N', 5, 30, 'PAGAVEL EM QUALQUER BANCO', 'tcSimples',"
                    " 'tctRegistrada', 'N')"),
                {QString::fromLatin1(banco), QString::fromLatin1(car),
                 QString::fromLatin1(impressao), tipo, contaDoBanco(banco),
                 QString::fromLatin1(layout), seq});
    }

    // The account as the bank's boleto field takes it: Daycoval's has five digits.
    static QString contaDoBanco(const char *banco)
    {
        // Compares the characters, not the pointers: qstrcmp gives 0 for equal strings. Banks
        // other than 707 get the nine-digit account.
        return qstrcmp(banco, "707") == 0 ? QStringLiteral("13001") : QStringLiteral("130012345");
    }

    // Adds one instalment together with the title and the boleto it belongs to, creating those two
    // if they are not there yet. Calls that repeat titulo or bolid therefore add further
    // instalments to the same title or boleto.
    void parcela(int div, int titulo, int numero, int bolid, const char *banco, const char *car,
                 double valor)
    {
        const QDateTime emissao(QDate(2026, 12, 1), QTime(0, 0));
        // The existence test looks at company and title number without the branch, so a title
        // number stands for one title across the branches here. The second call for title 10 finds
        // the row and inserts nothing.
        db.exec(QStringLiteral(
                    "INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI, DATA)"
                    " SELECT 1, ?, ?, 'NF', '1', 5, ? WHERE NOT EXISTS (SELECT 1 FROM CR_TITULO"
                    " WHERE COD_EMP = 1 AND TITULO = ?)"),
                {div, titulo, emissao, titulo});
        // The due date is day 10 + numero of January 2027: instalment 1 falls on the 11th,
        // instalment 2 on the 12th. Above 21 the date would be invalid. DT_GER_ARQ_REM is left
        // out, as it is the column remetidas reads to tell what was sent.
        db.exec(QStringLiteral(
                    "INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA,"
                    " DT_VECTO, VR_PAR, BOLID, BANCOB, CARCOB, DT_CMP_CAR) VALUES (1, ?, ?, 'NF',"
                    " '1', ?, ?, ?, ?, ?, ?, ?)"),
                {div, titulo, numero, QDateTime(QDate(2027, 1, 10 + numero), QTime(0, 0)), valor,
                 bolid, QString::fromLatin1(banco), QString::fromLatin1(car), emissao});
        // The first call for a boleto fixes its number and value. For 501 that is title 10,
        // instalment 1: SEUNUMERO becomes 10/1 and the value 300.00, the total of both
        // instalments, which this call cannot know from valor. The call for instalment 2 then
        // leaves the row alone. Other boletos take the valor of their first call, so a new one
        // with several instalments needs its total set here too.
        db.exec(QStringLiteral(
                    "INSERT INTO CB_BOLETOCOBRANCA (COD_EMP, NOSSONUMERO, SEUNUMERO, COD_BAN,"
                    " COD_CAR, DT_EMISSAO, VLR_BOLETO) SELECT 1, ?, ?, ?, ?, ?, ? WHERE NOT EXISTS"
                    " (SELECT 1 FROM CB_BOLETOCOBRANCA WHERE COD_EMP = 1 AND NOSSONUMERO = ?)"),
                {bolid, QStringLiteral("%1/%2").arg(titulo).arg(numero), QString::fromLatin1(banco),
                 QString::fromLatin1(car), emissao, numero == 1 && titulo == 10 ? 300.00 : valor,
                 bolid});
    }

    // Adds one configuration entry to a portfolio of company 1. It has to be called before the run
    // that should see it.
    void opcao(const char *banco, const char *car, const QString &entrada)
    {
        db.exec(QStringLiteral("INSERT INTO CB_CONFIG_ADIC (COD_EMP, COD_BAN, COD_CAR, DADO_CONFIG)"
                               " VALUES (1, ?, ?, ?)"),
                {QString::fromLatin1(banco), QString::fromLatin1(car), entrada});
    }

    // The request as the screen would fill it in, for user 9 of company 1. Branch 3 is outside the
    // default list; a test that wants other branches passes its own.
    PedidoRemessaEscritural pedido(const char *banco, const char *car,
                                   QList<int> filiais = {1, 2}) const
    {
        PedidoRemessaEscritural p;
        p.empresa = 1;
        p.usuario = 9;
        p.filiais = std::move(filiais);
        // Bank and portfolio go in as shown text, code first: 033 becomes "033 - BANCO". The run
        // has to take the code from the front of it.
        p.bancoTexto = QString::fromLatin1(banco) + QStringLiteral(" - BANCO");
        p.carteiraTexto = QString::fromLatin1(car) + QStringLiteral(" - COBRANCA");
        // Joined with a backslash although QTemporaryDir gives its path with forward slashes, so
        // the run receives a path with mixed separators and has to find the folder in it.
        p.caminho = pasta.path() + QStringLiteral("\\REMESSA.txt");
        p.nomeAvalista = QStringLiteral("DISTRIBUIDORA EXEMPLO LTDA");
        p.filialAuditoria = 1;
        return p;
    }

    // Reads the stored value on each call, so it can be compared before and after a run.
    int seqRemessa(const char *banco, const char *car)
    {
        return db
            .scalar(QStringLiteral("SELECT SEQ_REMESSA FROM CB_CARCOB WHERE COD_EMP = 1 AND"
                                   " COD_BAN = ? AND COD_CAR = ?"),
                    {QString::fromLatin1(banco), QString::fromLatin1(car)})
            .toInt();
    }
    // Instalments of the boleto with a remittance date.
    int remetidas(int bolid)
    {
        // Counts instalments, not boletos: once 501 has been sent whole the answer is 2, while 502
        // gives 1.
        return db
            .scalar(QStringLiteral("SELECT COUNT(*) FROM CR_PARCELAS WHERE COD_EMP = 1 AND"
                                   " BOLID = ? AND DT_GER_ARQ_REM IS NOT NULL"),
                    {bolid})
            .toInt();
    }
    // Counts the whole table, whatever the company or portfolio. The fixture puts no row in it, so
    // 0 means that no run has recorded an audit.
    int auditorias()
    {
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM CB_AUDIT_REMRET")).toInt();
    }
    // The files (hidden ones too) the remittance folder holds.
    QStringList arquivos() const
    {
        // Folders are listed too, so a temporary folder left behind by a run shows up in the
        // comparison. Sorting by name keeps the order fixed; the contents of subfolders are not
        // listed.
        return QDir(pasta.path())
            .entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    static QByteArray bytes(const QString &caminho)
    {
        QFile f(caminho);
        // Opened without text mode, so the CR LF line ends stay as written. A file that cannot be
        // opened gives an empty array, the same as an empty file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace tarvo::receivables::testing
