/*
 * Checks how a handheld's visits without a sale go from an XML file into PV_NAOVENDA. `visita`
 * builds the element of one visit, `posta` wraps the elements in a root, writes the file and runs
 * ProcessaNaoVenda on it, and the tests then query the table. `posta` uses one fixed file name, so
 * a second call within a test stands for the same file sent again.
 */
#include "salesforce/capture/nao_venda.h"

#include "documentos_captura_fixture.h"
#include "framework/core/errors.h"

namespace tarvo::salesforce::testing {
namespace {

using namespace Qt::StringLiterals;

// The synchronisation date defaults to the day after the visit, so a mix-up of the two shows. Some
// tests alter the result with `replace`, which relies on texts such as 17:31 appearing once.
QByteArray visita(int numero, const QByteArray &extra, const QByteArray &dataSinc = "2024-11-17",
                  const QByteArray &cliente = "501")
{
    return "<MotNVendaInterno><COD_MOTNVENDA_PDA>" + QByteArray::number(numero) +
           "</COD_MOTNVENDA_PDA><COD_MOTIVO>2</COD_MOTIVO><COD_CLI>" + cliente +
           "</COD_CLI><DATA_NVENDA>2024-11-16</DATA_NVENDA><S_HORACAD>16:02</S_HORACAD>"
           "<GERADO_SINC>S</GERADO_SINC><OBS>Loja fechada</OBS>"
           "<S_DATA_NVENDA>16/11/2024</S_DATA_NVENDA><DESCRICAO>FECHADO</DESCRICAO>"
           "<GPS_ENDERECO>Rua A, 10</GPS_ENDERECO><DATA_SINC>" +
           dataSinc + "</DATA_SINC><S_HORASINC>17:31</S_HORASINC>" + extra +
           "</MotNVendaInterno>";
}

struct NaoVenda : DocumentosCaptura {
    void posta(const QByteArray &visitas, const QString &pda = u"P1"_s)
    {
        grava(u"XMLMOTNVENDA1.XML"_s, "<DataSet>" + visitas + "</DataSet>");
        ProcessaNaoVenda(db(), 1, dir(), u"XMLMOTNVENDA1.XML"_s, pda, 2);
    }
};

// The synchronisation moment joins DATA_SINC and S_HORASINC; S_HORASINC itself goes as null;
// "0.0" or absent coordinates go as null, others unchanged.
TEST_F(NaoVenda, PostsEachVisitWithItsSynchronisationMoment)
{
    posta(visita(1, "<LATITUDE>0.0</LATITUDE><LONGITUDE>0.0</LONGITUDE>") + visita(2, "") +
          visita(3, "<LATITUDE>-23.55</LATITUDE><LONGITUDE>-46.63</LONGITUDE>"));
    EXPECT_EQ(textos(u"SELECT COD_MOTNVENDA_PDA, COD_DIV, COD_CLI, COD_VEND, ID_PDA, COD_MOTIVO,"
                     " LATITUDE, LONGITUDE, S_HORASINC, S_HORACAD, OBS, GPS_ENDERECO"
                     " FROM PV_NAOVENDA ORDER BY COD_MOTNVENDA_PDA"_s),
              (QStringList{u"1|2|501|9|P1|2|<null>|<null>|<null>|16:02|Loja fechada|Rua A, 10"_s,
                           u"2|2|501|9|P1|2|<null>|<null>|<null>|16:02|Loja fechada|Rua A, 10"_s,
                           u"3|2|501|9|P1|2|-23.55|-46.63|<null>|16:02|Loja fechada|Rua A, 10"_s}));
    QSqlQuery q = db().exec(u"SELECT DATA_SINC, DATA_NVENDA, S_DATA_NVENDA, DATA_CAPTURA"
                            " FROM PV_NAOVENDA WHERE COD_MOTNVENDA_PDA = 1"_s);
    ASSERT_TRUE(q.next());
    // Date from DATA_SINC, time from S_HORASINC. The visit's own hour, 16:02, must not end up
    // here.
    EXPECT_EQ(q.value(0).toDateTime(), QDateTime(QDate(2024, 11, 17), QTime(17, 31)));
    EXPECT_EQ(q.value(1).toDateTime().date(), QDate(2024, 11, 16));
    // The XML carries this one as 16/11/2024 and DATA_NVENDA as 2024-11-16; both must be read as
    // the same day.
    EXPECT_EQ(q.value(2).toDateTime().date(), QDate(2024, 11, 16));
    // No element of the XML gives the capture moment, so the posting itself has to fill it.
    EXPECT_FALSE(q.value(3).isNull());
}

TEST_F(NaoVenda, TheHandheldIdIsPostedWithoutBlanks)
{
    // The registered id has blanks around it too, and this row names no seller, so the visit is
    // posted with seller 0 where P1's have 9.
    db().exec(u"INSERT INTO PDAS_PDA (COD_EMP, ID_PDA, MODELO, TIPO_SO) VALUES (1, ' P2 ', 'WIN',"
              " 'W')"_s);
    posta(visita(1, ""), u" P2 "_s);
    EXPECT_EQ(textos(u"SELECT ID_PDA, COD_VEND FROM PV_NAOVENDA"_s), QStringList{u"P2|0"_s});
}

// A visit that cannot be read fails the file at it, and the visits before it go too.
TEST_F(NaoVenda, AFailingVisitRollsTheWholeFileBack)
{
    // The first visit is valid in each case, so an empty table afterwards means it was undone and
    // not merely never reached. A latitude with too many digits is an error; it is not rounded to
    // fit.
    const struct {
        const char *caso;
        QByteArray segunda;
        const char *causa;
    } casos[] = {
        {"empty DATA_SINC", visita(2, "", ""), "Elemento DATA_SINC"},
        {"customer not a number", visita(2, "", "2024-11-17", "X1"), "Elemento COD_CLI"},
        {"latitude too long", visita(2, "<LATITUDE>-23.5505199000000000001</LATITUDE>"),
         "LATITUDE"},
        {"time of synchronisation", visita(2, "").replace("17:31", "25:99"), "S_HORASINC"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        try {
            posta(visita(1, "") + c.segunda);
            ADD_FAILURE() << "posted";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.causa)))
                << e.message().toStdString();
        }
        EXPECT_EQ(conta(u"SELECT COUNT(*) FROM PV_NAOVENDA"_s), 0);
        // The file stays in its folder after a failure, so its visits are not lost.
        EXPECT_TRUE(existe(u"XMLMOTNVENDA1.XML"_s));
    }
}

// A file sent again posts only the visits not yet posted: the handheld's visit number,
// customer and day tell a visit.
TEST_F(NaoVenda, AFileSentAgainPostsEachVisitOnce)
{
    posta(visita(1, "") + visita(2, ""));
    QByteArray outroDia = visita(2, "");
    outroDia.replace("<DATA_NVENDA>2024-11-16", "<DATA_NVENDA>2024-11-18");
    // Of these four, visit 1 is already posted and is skipped. Number 2 comes back with another
    // day and then with another customer, both new visits, and number 3 is new: 2 + 3 = 5 rows,
    // three of them with number 2.
    posta(visita(1, "") + outroDia + visita(2, "", "2024-11-17", "502") + visita(3, ""));
    EXPECT_EQ(textos(u"SELECT COD_MOTNVENDA_PDA, COD_CLI, DATA_NVENDA FROM PV_NAOVENDA"
                     " ORDER BY COD_MOTNVENDA_INT"_s)
                  .size(),
              5);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM PV_NAOVENDA WHERE COD_MOTNVENDA_PDA = 1"_s), 1);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM PV_NAOVENDA WHERE COD_MOTNVENDA_PDA = 2"_s), 3);
}

TEST_F(NaoVenda, AFileWithoutVisitsPostsNothing)
{
    // A root without visit elements is accepted quietly, not treated as an error.
    posta("<Outro/>");
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM PV_NAOVENDA"_s), 0);
}

} // namespace
} // namespace tarvo::salesforce::testing
