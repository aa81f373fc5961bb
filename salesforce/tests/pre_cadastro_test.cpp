/*
 * Posts small XML files of pre-registered customers and addresses, then reads back which rows
 * reached the tables. The record builders return plain text, the fixture wraps that text in one
 * file and runs ProcessaPreClientes on it, and rows that must already be pending are seeded before
 * the posting. The date test calls NormalizaDtHoraCad directly and needs no database.
 */
#include "salesforce/capture/pre_cadastro.h"

#include "documentos_captura_fixture.h"
#include "framework/core/errors.h"

namespace tarvo::salesforce::testing {
namespace {

using namespace Qt::StringLiterals;

// SINCRONIZADO is S in the record while the posting test expects N in the table, so the stored
// flag does not come from the file. DT_HORA_ALTER is already in the stored form, with two spaces
// before the time.
QByteArray cliente(int codigo, const QByteArray &cnpj, const QByteArray &dtHoraCad = "05/03/24 14:30")
{
    return "<Cliente_Interno><CODIGO>" + QByteArray::number(codigo) + "</CODIGO><CNPJ_CPF>" +
           cnpj + "</CNPJ_CPF><RAZAO_SOCIAL>MERCADO " + QByteArray::number(codigo) +
           "</RAZAO_SOCIAL><UF>SP</UF><DT_HORA_CAD>" + dtHoraCad +
           "</DT_HORA_CAD><DT_HORA_ALTER>05/03/2024  15:00</DT_HORA_ALTER><CPG>30</CPG>"
           "<SINCRONIZADO>S</SINCRONIZADO></Cliente_Interno>";
}

// The record carries no ATIVO element, so the S that a test reads back is set by the posting.
QByteArray endereco(int codigo, const QByteArray &cnpj, int numero)
{
    return "<Cliente_Interno_Enderecos><CODIGO>" + QByteArray::number(codigo) +
           "</CODIGO><CNPJ_CPF>" + cnpj + "</CNPJ_CPF><COD_ENDERECO>" +
           QByteArray::number(numero) +
           "</COD_ENDERECO><ENDERECO>RUA B</ENDERECO><TIPO>E</TIPO><PADRAO>S</PADRAO>"
           "<TEMPO_SERVICO>15</TEMPO_SERVICO><HORARIO_ENTREGA_INI_1>08:00"
           "</HORARIO_ENTREGA_INI_1></Cliente_Interno_Enderecos>";
}

struct PreCadastro : DocumentosCaptura {
    // An Error raised by the posting passes through to the caller; the refusal test depends on
    // that.
    void posta(const QByteArray &registros)
    {
        grava(u"XMLPRECLIENTES1.XML"_s, "<Clientes>" + registros + "</Clientes>");
        ProcessaPreClientes(db(), 1, dir(), u"XMLPRECLIENTES1.XML"_s, u"P1"_s);
    }
    void pendente(int empresa, int codCli, const QString &cnpj, const QString &sincronizado)
    {
        db().exec(u"INSERT INTO TCLIENTES_PRECADASTRO (COD_EMP, COD_CLI, CNPJ_CPF, SINCRONIZADO)"
                  " VALUES (?, ?, ?, ?)"_s,
                  {empresa, codCli, cnpj, sincronizado});
    }
};

TEST(NormalizaDtHoraCad, TheTwoFormsBecomeOneAndAnyOtherNamesTheField)
{
    // Accepted texts come out with a four-digit year, two spaces before the time and no seconds.
    // The refused ones cover missing zero padding, a trailing space, a missing time, a day not in
    // the calendar, hour 24, wrong separators and empty text.
    const struct {
        const char *texto;
        const char *esperado; // null: refused
    } casos[] = {
        {"05/03/24 14:30", "05/03/2024  14:30"},
        {"2024-03-05 14:30:00", "05/03/2024  14:30"},
        {"2024-03-05 14:30", "05/03/2024  14:30"},
        {"5/3/24 14:30", nullptr},
        {"05/03/24 14:30 ", nullptr},
        {"2024-03-05", nullptr},
        {"31/02/24 14:30", nullptr},
        {"2024-03-05 24:30:00", nullptr},
        {"2024/03/05 14:30", nullptr},
        {"", nullptr},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        if (c.esperado) {
            EXPECT_EQ(NormalizaDtHoraCad(QString::fromUtf8(c.texto)), QString::fromUtf8(c.esperado));
            continue;
        }
        // ADD_FAILURE records the failure without leaving the loop, so the remaining texts are
        // still tried.
        try {
            (void)NormalizaDtHoraCad(QString::fromUtf8(c.texto));
            ADD_FAILURE() << "accepted";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().contains(u"DT_HORA_CAD"_s)) << e.message().toStdString();
        }
    }
}

// A customer pending in this company is skipped with its addresses; one pending only in another
// company, or already synchronised here, is posted; an address follows its customer by the
// exact taxpayer text and is always active.
TEST_F(PreCadastro, PostsCustomersNotPendingHereWithTheirAddresses)
{
    // Customer 1 matches the pending 111 despite the spaces around its number and is skipped. 222
    // and 333 are posted and take codes 52 and 53, following the seeded 51. The address of 999 has
    // no customer, and "333 " with its trailing space differs from "333", so that address is
    // dropped although its customer is posted.
    pendente(1, 50, u"111"_s, u"N"_s);
    pendente(2, 50, u"222"_s, u"N"_s);
    pendente(1, 51, u"333"_s, u"S"_s);
    posta(cliente(1, " 111 ") + endereco(1, " 111 ", 1) + cliente(2, "222") +
          endereco(2, "222", 1) + endereco(2, "222", 2) + cliente(3, "333", "2024-03-05 14:30:00") +
          endereco(9, "999", 1) + endereco(3, "333 ", 1));
    // COD_CLI > 51 leaves out the seeded rows 50 and 51, so just the newly posted customers are
    // compared.
    EXPECT_EQ(textos(u"SELECT COD_CLI, CODIGO, CNPJ_CPF, COD_VEND, ID_PDA, DT_HORA_CAD,"
                     " DT_HORA_ALTER, SINCRONIZADO FROM TCLIENTES_PRECADASTRO"
                     " WHERE COD_EMP = 1 AND COD_CLI > 51 ORDER BY COD_CLI"_s),
              (QStringList{u"52|2|222|9|P1|05/03/2024  14:30|05/03/2024  15:00|N"_s,
                           u"53|3|333|9|P1|05/03/2024  14:30|05/03/2024  15:00|N"_s}));
    EXPECT_EQ(textos(u"SELECT COD_CLI, COD_ENDERECO, ATIVO, TEMPO_SERVICO, HORARIO_ENTREGA_INI_1"
                     " FROM TCLIENTES_PRECADASTRO_ENDERECOS ORDER BY COD_CLI, COD_ENDERECO"_s),
              (QStringList{u"52|1|S|15|08:00"_s, u"52|2|S|15|08:00"_s}));
}

TEST_F(PreCadastro, ARecordThatDoesNotReadPostsNothingOfTheFile)
{
    // A readable customer comes first in each case, so a count of zero shows that it was not kept
    // when the second one failed. The cases share one database, so a row left by one would also
    // fail the next.
    const struct {
        const char *caso;
        QByteArray registros;
        const char *causa;
    } casos[] = {
        {"third form of DT_HORA_CAD", cliente(1, "1") + cliente(2, "2", "05-03-2024 14:30"),
         "DT_HORA_CAD"},
        {"CPG not a number", cliente(1, "1") + cliente(2, "2").replace("<CPG>30", "<CPG>3x"),
         "Elemento CPG"},
        {"UF too long", cliente(1, "1") + cliente(2, "2").replace("<UF>SP", "<UF>SPX"),
         "Elemento UF"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        try {
            posta(c.registros);
            ADD_FAILURE() << "posted";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.causa)))
                << e.message().toStdString();
        }
        EXPECT_EQ(conta(u"SELECT COUNT(*) FROM TCLIENTES_PRECADASTRO"_s), 0);
    }
}

TEST_F(PreCadastro, AddressesWithoutCustomersPostNothing)
{
    // Addresses alone are not an error: the call has to return normally and simply leave the table
    // empty.
    posta(endereco(1, "111", 1));
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM TCLIENTES_PRECADASTRO_ENDERECOS"_s), 0);
}

} // namespace
} // namespace tarvo::salesforce::testing
