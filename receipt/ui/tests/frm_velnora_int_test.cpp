#include "receipt/ui/frm_velnora_int.h"

#include "framework/testing/layout_check.h"
#include "framework/xml/xml_loader.h"
#include "receipt/entrada/nfe_entrada.h"
#include "receipt/entrada/velnora_recebimento.h"
#include "receipt/tests/nfe_entrada_fixture.h"
#include "receipt/tests/velnora_recebimento_fixture.h"
#include "receipt/ui/frm_nfe_entrada.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receipt;
using namespace Qt::StringLiterals;
using tarvo::receipt::testing::documentoVelnora;
using tarvo::receipt::testing::kChaveVelnora;
using tarvo::receipt::testing::MundoVelnora;

namespace {

// What the window showed when the script answered it.
struct Visto {
    bool abriu = false;
    QString titulo, quantidade, rotulo, status;
};

std::unique_ptr<NFeEntrada> recebido(MundoVelnora &m, int filial)
{
    auto r = std::make_unique<NFeEntrada>(m.db());
    r->XMLDocument = xml::loadXml(documentoVelnora());
    r->documentoCarregado = true;
    r->filial = filial;
    return r;
}

TEST(JanelaVelnora, NoAfterTheSaveLeavesAPendingRowThatTheNextOpeningOffers)
{
    MundoVelnora m;
    auto r = recebido(m, 1);
    auto v = std::make_shared<Visto>();
    TfrmVelnoraInt::setEsperaFechamento(20);
    QTimer::singleShot(0, [v] {
        auto *j = qobject_cast<TfrmVelnoraInt *>(QApplication::activeModalWidget());
        if (!j)
            return;
        v->abriu = true;
        v->titulo = j->windowTitle();
        v->quantidade = j->lblMensQtd->text();
        v->rotulo = j->lblTitulo->text();
        tarvo::testing::expectFitsClerkScreens(j, u"frm_velnora_int"_s);
        j->btnNao->click();
        v->status = j->stbVelnora->currentMessage();
    });
    PostaVelnoraRecebimento(nullptr, *r, 41);
    ASSERT_TRUE(v->abriu);
    EXPECT_EQ(v->titulo, u":: Velnora ::"_s);
    EXPECT_EQ(v->quantidade, u"   Envio Individual"_s);
    EXPECT_EQ(v->rotulo, u"Integração Velnora"_s);
    EXPECT_EQ(v->status, u"Finalizando..."_s);
    EXPECT_EQ(m.portal.requisicoes(), 0);
    EXPECT_EQ(ContaPendentesVelnora(m.db()), 1);
    QFile copia(ArquivoCopiaVelnora(kChaveVelnora));
    ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
    EXPECT_EQ(copia.readAll(), documentoVelnora());
    copia.close();

    auto p = std::make_shared<Visto>();
    QTimer::singleShot(0, [p] {
        auto *j = qobject_cast<TfrmVelnoraInt *>(QApplication::activeModalWidget());
        if (!j)
            return;
        p->abriu = true;
        p->quantidade = j->lblMensQtd->text();
        p->rotulo = j->lblTitulo->text();
        j->btnSim->click();
    });
    OfereceVelnoraPendentes(nullptr, m.db());
    ASSERT_TRUE(p->abriu);
    EXPECT_EQ(p->quantidade, u"Existe(m) 1 NFe(s) para envio."_s);
    EXPECT_TRUE(p->rotulo.startsWith(u"Integração Velnora\n"_s));
    EXPECT_EQ(m.portal.requisicoes(), 1);
    EXPECT_EQ(ContaPendentesVelnora(m.db()), 0);
    EXPECT_FALSE(QFile::exists(ArquivoCopiaVelnora(kChaveVelnora)));
    EXPECT_TRUE(m.caixas.texts().isEmpty()) << m.caixas.texts().join(u'|').toStdString();
}

TEST(JanelaVelnora, NoWindowForABranchWithoutThePortalOrWithNothingPending)
{
    MundoVelnora m;
    bool abriu = false;
    const auto vigia = [&abriu] {
        if (auto *j = qobject_cast<TfrmVelnoraInt *>(QApplication::activeModalWidget())) {
            abriu = true;
            j->reject();
        }
    };
    QTimer::singleShot(0, vigia);
    PostaVelnoraRecebimento(nullptr, *recebido(m, 2), 41);
    QTimer::singleShot(0, vigia);
    OfereceVelnoraPendentes(nullptr, m.db());
    QApplication::processEvents();
    EXPECT_FALSE(abriu);
    EXPECT_EQ(m.db().scalar(u"SELECT COUNT(*) FROM NF_VELNORA"_s).toInt(), 0);
}

TEST(JanelaVelnora, TheIncomingWindowOffersTheCompanysPendingDocumentsWhenItOpens)
{
    tarvo::receipt::testing::MundoNFeEntrada m;
    m.exec("INSERT INTO NF_VELNORA (COD_INTEGRACAO, COD_EMP, COD_DIV, TIPO_OPER, INTEGRADO, NF)"
           " VALUES (1, 1, 1, '0', 'N', 10), (2, 2, 1, '0', 'N', 11), (3, 1, 1, '0', 'S', 12)");
    TfrmVelnoraInt::setEsperaFechamento(20);
    QStringList vistos;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&vistos] {
        if (auto *j = qobject_cast<TfrmVelnoraInt *>(QApplication::activeModalWidget())) {
            if (j->btnNao->isEnabled()) {
                vistos << j->lblMensQtd->text();
                j->btnNao->click();
            }
        }
    });
    vigia.start(20);
    auto *janela = new TfrmNFeEntrada(m.db());
    janela->show();
    // Up to ten seconds for the offer the window makes a moment after it is up.
    for (int i = 0; i < 500 && vistos.isEmpty(); ++i)
        QTest::qWait(20);
    QTest::qWait(100);
    delete janela;
    EXPECT_EQ(vistos, QStringList{u"Existe(m) 1 NFe(s) para envio."_s});
    // "Não" in the pending mode leaves the rows as they were.
    EXPECT_EQ(m.db().scalar(u"SELECT COUNT(*) FROM NF_VELNORA WHERE INTEGRADO = 'N'"_s).toInt(), 2);
}

} // namespace
