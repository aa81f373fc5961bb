/*
 * Gives the boleto tests a database with one branch, one wallet and one boleto, and keeps the
 * queries on them open. The constructor inserts the rows first, then opens the branch and boleto
 * datasets and positions the wallet. A test changes the wallet through carteira or opcao, which
 * reposition it themselves; after changing BOLETO_TESTE directly it has to call abreBoleto.
 */
#pragma once

// A company with branch 1, customer 10 and a wallet 17 of bank 001, over the whole schema of
// the areas the boleto rules read; the boleto row is a row of BOLETO_TESTE.

#include "collection/collection_schema.h"
#include "collection/tdm_cobranca.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/dataset.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "receivables/receivables_schema.h"
#include "receivables/tdm_crp.h"

namespace boleto_fixture {

inline const char *const boletoTeste =
    "CREATE TABLE BOLETO_TESTE (EMPCOD INTEGER, COD_FIL INTEGER, CLICOD INTEGER,"
    " CLIRAZSOC VARCHAR(60), CLICPFCNPJ VARCHAR(14), CLIEND VARCHAR(60), CLINUM VARCHAR(10),"
    " CLIBAI VARCHAR(40), CLICID VARCHAR(40), CLIUF VARCHAR(2), CLICEP VARCHAR(8),"
    " CLICOMPLEMENTO VARCHAR(40), BOLDATEMI DATE, BOLDATVCT DATE, BOLVLR NUMERIC(9,2),"
    " NOSSONUMERO VARCHAR(20), NOSSONUMERO_DV VARCHAR(20), SEUNUMERO VARCHAR(20),"
    " PRCNUM INTEGER)";

struct BoletoFixture {
    // Declared first because db refers to the database it owns and the members after db are built
    // on that reference.
    tarvo::testing::TestDatabase t{{tarvo::app::registerAppSchema,
                                    tarvo::commercial::registerCommercialSchema,
                                    tarvo::receivables::registerReceivablesSchema,
                                    tarvo::invoicing::registerInvoicingSchema,
                                    tarvo::collection::registerCollectionSchema},
                                   QString::fromUtf8(boletoTeste)};
    tarvo::db::Database &db = t.db();
    tarvo::collection::TdmCobranca dm{db};
    tarvo::receivables::Tdm_crp crp{db};
    tarvo::db::Dataset boleto{db};
    tarvo::db::Dataset filiais{db};

    BoletoFixture()
    {
        // The street number is stored with blanks around it, ' 100 ', so an expected address has
        // to allow for them.
        db.exec(QStringLiteral(
            "INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, CNPJ, ENDERECO, NUMERO,"
            " COMPLEMENTO, BAIRRO, CIDADE, UF, CEP) VALUES (1, 1, 'DISTRIBUIDORA SUL LTDA',"
            " '11222333000181', 'RUA DAS FLORES', ' 100 ', 'SALA 2', 'CENTRO', 'CURITIBA', 'PR',"
            " '80010000')"));
        // The wallet's NOSSONUMERO is 300 and the boleto's is 250, so a result shows which of the
        // two was read.
        db.exec(QStringLiteral(
            "INSERT INTO CB_CARCOB (COD_EMP, COD_BAN, COD_CAR, TIPO_IMPRESSAO, AGENCIA,"
            " CONTACORRENTE, NOSSONUMERO, TEXTOINSTCAIXA) VALUES (1, '001', '17', 'ACBR', '1234',"
            " '56789', 300, 'Não receber após 30 dias')"));
        // NOSSONUMERO_DV is empty here, not null; a test that needs it filled updates the row and
        // reopens the dataset.
        db.exec(QStringLiteral(
            "INSERT INTO BOLETO_TESTE (EMPCOD, COD_FIL, CLICOD, CLIRAZSOC, CLICPFCNPJ, CLIEND,"
            " CLINUM, CLIBAI, CLICID, CLIUF, CLICEP, BOLDATEMI, BOLDATVCT, BOLVLR, NOSSONUMERO,"
            " NOSSONUMERO_DV, SEUNUMERO, PRCNUM) VALUES (1, 1, 10, 'MERCADO BOM PRECO',"
            " '11444777000161', 'AV BRASIL', '50', 'BATEL', 'CURITIBA', 'PR', '80020000',"
            " '2024-02-20', '2024-03-10', 150.00, '250', '', '250', 3)"));
        filiais.setSql(QStringLiteral("SELECT * FROM TDIVISAO WHERE COD_EMP = 1"));
        filiais.Open();
        abreBoleto();
        posiciona();
    }

    void abreBoleto()
    {
        // Closing first lets the same method serve the first opening and later ones after the row
        // has changed.
        boleto.Close();
        boleto.setSql(QStringLiteral("SELECT * FROM BOLETO_TESTE"));
        boleto.Open();
    }
    // The wallet query and its options opened again (after a change to the wallet).
    void posiciona(const QString &banco = QStringLiteral("001"),
                   const QString &carteira = QStringLiteral("17"))
    {
        tarvo::collection::PosicionaCarteira(dm, 1, banco, carteira);
    }
    // Takes the text of a SET clause and puts it into the statement as it is, so string values
    // need their own quotes, as in AGENCIA = '0001'. It ends by positioning on wallet 17 of bank
    // 001, even if the test had moved to another one.
    void carteira(const QString &set)
    {
        db.exec(QStringLiteral("UPDATE CB_CARCOB SET ") + set +
                QStringLiteral(" WHERE COD_EMP = 1 AND COD_BAN = '001' AND COD_CAR = '17'"));
        posiciona();
    }
    // Adds one option row per call, so options pile up within a test. The value is bound as a
    // parameter and needs no quotes, unlike the text given to carteira.
    void opcao(const QString &dado)
    {
        db.exec(QStringLiteral("INSERT INTO CB_CONFIG_ADIC (COD_EMP, COD_BAN, COD_CAR,"
                               " DADO_CONFIG) VALUES (1, '001', '17', ?)"),
                {dado});
        posiciona();
    }
};

} // namespace boleto_fixture
