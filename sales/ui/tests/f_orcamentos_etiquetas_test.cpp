// The label entries of the order list's print menu: "Imprime Etiquetas Volumes" and
// "Etiqueta GS1-128", driven offscreen with scripted input boxes and questions.

#include "sales/ui/f_orcamentos.h"
#include "sales/ui/tests/pedido_janela_fixture.h"

#include <QAction>
#include <QCoreApplication>

using namespace tarvo;
using namespace tarvo::sales;
using namespace tarvo::sales::testing;
using namespace Qt::StringLiterals;

namespace {

// Automated picking with volume labels. Order 40 is open with 2 volumes, 41 finalised with a
// thousand, 42 finalised with 2. Customer 7 takes GS1-128 labels.
class EtiquetasListaTest : public PedidoJanelaTest {
protected:
    QList<report::Document> impressas;
    TF_orcamentos *list = nullptr;

    EtiquetasListaTest()
    {
        db.exec(u"UPDATE VD_PARAMETRO SET HAB_SEPARAUTOMAT = 'S', HAB_ETIQUETAS_VOLUME = 'S'"_s);
        db.exec(u"UPDATE TCLIENTES SET IMP_ETIQUETA_GS1_128 = 'S' WHERE COD_CLI = 7"_s);
        order(40, "D", 10, 0);
        order(41, "D", 10, 0);
        order(42, "D", 10, 0);
        db.exec(u"UPDATE PV_PEDIDO SET VOLUME = '2'"_s);
        db.exec(u"UPDATE PV_PEDIDO SET SITUACAO = 'F' WHERE COD_PED IN (41, 42)"_s);
        db.exec(u"UPDATE PV_PEDIDO SET VOLUME = '1000' WHERE COD_PED = 41"_s);
        // The bar-code tables the GS1-128 labels read, with the columns they read.
        db.exec(u"CREATE TABLE LG_CODEBAR_PARAM (COD_EMP INTEGER, COD_DIV INTEGER,"
                " SEQUENCIA_PROCESSADORES INTEGER)"_s);
        db.exec(u"CREATE TABLE LG_CODEBAR_ETIQUETA (COD_EMP INTEGER, COD_ETIQUETA VARCHAR(60))"_s);
        db.exec(u"CREATE TABLE LG_CODEBAR_ETIQUETA_GS1_128 (COD_EMP INTEGER,"
                " COD_ETIQUETA_CODEBAR VARCHAR(60), SSCC VARCHAR(18))"_s);
    }
    ~EtiquetasListaTest() override
    {
        if (list)
            list->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void abre()
    {
        list = new TF_orcamentos;
        list->saidaEtiquetas = [this](const report::Document &d, const QString &) {
            impressas << d;
        };
        list->show();
    }
    void direitoGs1()
    {
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) VALUES ('Vendas', 2, 16, 'Etiqueta GS1-128', 'S', 'S', 1)"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM)"
                " VALUES (1, 1, 'Vendas', 2, 16)"_s);
    }
};

TEST_F(EtiquetasListaTest, TheVolumeEntryAsksForTheOrderAndSaysWhatStopsIt)
{
    abre();
    ASSERT_TRUE(list->Etique1->isVisible());
    const struct {
        const char *digitado;
        QString mensagem; // empty: none
        int etiquetas;
    } casos[] = {
        {"40", u"Pedido de Venda não Finalizado."_s, 0},
        {"41", u"máximo 999"_s, 0},
        {"42", QString(), 2},
    };
    for (const auto &c : casos) {
        boxes.clear();
        impressas.clear();
        boxes.type(QString::fromLatin1(c.digitado));
        list->Etique1->trigger();
        ASSERT_EQ(boxes.asked().size(), 1) << c.digitado;
        EXPECT_EQ(boxes.asked().first().caption, u"Numero do orçamento"_s);
        EXPECT_EQ(boxes.asked().first().prompt, u"Pesquisa"_s);
        EXPECT_TRUE(boxes.asked().first().integer); // digits only
        if (c.mensagem.isEmpty()) {
            EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u" | "_s).toStdString();
        } else {
            ASSERT_EQ(boxes.count(), 1) << c.digitado;
            EXPECT_TRUE(boxes.last().text.contains(c.mensagem))
                << boxes.last().text.toStdString();
        }
        EXPECT_EQ(impressas.size(), c.etiquetas) << c.digitado;
    }
    // Cancelled: nothing.
    boxes.clear();
    boxes.cancelInput();
    list->Etique1->trigger();
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(EtiquetasListaTest, TheEntriesCheckTheParameterAndTheRightAgainAndChainToEachOther)
{
    direitoGs1();
    abre();
    ASSERT_TRUE(list->EtiquetaGS1->isVisible());
    // After the volume labels, the GS1-128 labels are offered; No prints no more.
    boxes.type(u"42"_s).answerNo();
    list->Etique1->trigger();
    EXPECT_EQ(impressas.size(), 2);
    EXPECT_EQ(boxes.texts(),
              QStringList{u"ANA SOUZA, deseja realizar a impressão das etiquetas GS1-128 para este "
                          "pedido?"_s});
    // And the other way round; the order has no boxes checked with GS1 licence.
    boxes.clear();
    impressas.clear();
    boxes.type(u"42"_s).answerYes();
    list->EtiquetaGS1->trigger();
    ASSERT_EQ(boxes.asked().size(), 1);
    EXPECT_EQ(boxes.asked().first().caption, u"Número do pedido de venda"_s);
    EXPECT_EQ(boxes.texts(),
              (QStringList{u"Não há itens com licença GS1 cadastrada e/ou conferidos via ZodeZev no "
                           "pedido 42 para impressão de etiquetas GS1-128!"_s,
                           u"ANA SOUZA, deseja realizar a impressão das etiquetas de volume para "
                           "este pedido?"_s}));
    EXPECT_EQ(impressas.size(), 2);

    // The right taken away and the parameter turned off while the list is open: the entries
    // still shown do nothing.
    db.exec(u"DELETE FROM TUSUARIOS_MENU WHERE ITEM = 16"_s);
    db.exec(u"UPDATE VD_PARAMETRO SET HAB_ETIQUETAS_VOLUME = 'N'"_s);
    boxes.clear();
    impressas.clear();
    list->EtiquetaGS1->trigger();
    list->Etique1->trigger();
    EXPECT_TRUE(boxes.asked().isEmpty());
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_TRUE(impressas.isEmpty());
}

} // namespace
