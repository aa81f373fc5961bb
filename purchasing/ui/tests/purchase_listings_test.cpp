#include "framework/report/page_dump.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/painted_texts.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/form_registry.h"
#include "purchasing/listagens_compras.h"
#include "purchasing/tests/purchasing_fixture.h"
#include "purchasing/ui/frm_listagens_compras.h"
#include "purchasing/ui/purchasing_windows.h"

#include <QCheckBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace tarvo;
using namespace tarvo::purchasing;
using namespace Qt::StringLiterals;

namespace {

struct Listagens : tarvo::purchasing::testing::PurchasingFixture {
    tarvo::testing::ScriptedMessages boxes;
    Listagens() { db::TRyApplicationContext::SetConnections(&db); }
    ~Listagens() { db::TRyApplicationContext::SetConnections(nullptr); }

    void cotacao(int empresa, int numero, const QDate &data)
    {
        db.exec(u"INSERT INTO CC_COTACAO (COD_EMP, COD_COTACAO, DATA, DESCRICAO, SITUACAO, "
                "FLAG) VALUES (?, ?, ?, ?, 'A', 0)"_s,
                {empresa, numero, QDateTime(data, QTime(0, 0)), u"COTACAO %1"_s.arg(numero)});
    }
    void pedido(int empresa, int numero, int fornecedor, const QString &situacao = u"A"_s)
    {
        db.exec(u"INSERT INTO CC_PEDIDO (COD_EMP, COD_PED, DATA, VALOR, COD_FORN, SITUACAO) "
                "VALUES (?, ?, ?, 1234.5, ?, ?)"_s,
                {empresa, numero, QDateTime(QDate(2026, 12, 10), QTime(9, 0)), fornecedor,
                 situacao});
    }
};

// The dump's lines of one page.
QStringList pagina(const QString &dump, int numero)
{
    QStringList linhas;
    for (const QString &l : dump.split(u'\n'))
        if (l.startsWith(QString::number(numero) + u' '))
            linhas << l;
    return linhas;
}

int linhasDeCotacao(const QStringList &linhas)
{
    return int(std::count_if(linhas.begin(), linhas.end(), [](const QString &l) {
        return l.contains(u" text COTACAO "_s);
    }));
}

TEST(PurchaseListings, QuotationsSixtyTwoLinesAPageUnderTheRepeatedHeader)
{
    Listagens f;
    for (int n = 1; n <= 63; ++n)
        f.cotacao(1, n, QDate(2026, 12, 1 + n % 20));
    f.cotacao(2, 500, QDate(2026, 12, 5)); // another company's
    f.cotacao(1, 600, QDate(2026, 11, 30)); // before the period
    const QString dump =
        report::dumpPages(ImprimeSituacaoCotacoes(f.db, 1, QDate(2026, 12, 1), QDate(2026, 12, 31)));
    const QStringList p1 = pagina(dump, 1);
    const QStringList p2 = pagina(dump, 2);
    EXPECT_TRUE(pagina(dump, 3).isEmpty());
    EXPECT_EQ(linhasDeCotacao(p1), 62);
    EXPECT_EQ(linhasDeCotacao(p2), 1);
    for (const QStringList &p : {p1, p2}) {
        EXPECT_TRUE(p.filter(u"text Posição das Cotações"_s).size() == 1);
        for (const QString &cabeca : {u"CÓDIGO"_s, u"DATA"_s, u"DESCRIÇÃO"_s, u"SIT."_s})
            EXPECT_EQ(p.filter(u" text "_s + cabeca).size(), 1) << cabeca.toStdString();
    }
    EXPECT_TRUE(p1.contains(u"1 0.0 20.0 line 210.0x0.0"_s)) << p1.join(u'\n').toStdString();
    EXPECT_EQ(p2.filter(u"text Página: 2"_s).size(), 1);
    // Line 1 at 24 mm, line 62 at 268 mm; the 63rd opens page 2 at 24 mm.
    EXPECT_TRUE(p1.contains(u"1 55.0 20.0 text COTACAO 1"_s)) << p1.join(u'\n').toStdString();
    EXPECT_TRUE(p1.contains(u"1 55.0 264.0 text COTACAO 62"_s));
    EXPECT_TRUE(p2.contains(u"2 55.0 20.0 text COTACAO 63"_s));
    EXPECT_TRUE(p2.contains(u"2 165.0 20.0 text A"_s));
    EXPECT_EQ(p2.filter(u"text Total de Registros: 63"_s).size(), 1);
    EXPECT_FALSE(dump.contains(u"COTACAO 500"_s));
    EXPECT_FALSE(dump.contains(u"COTACAO 600"_s));
}

TEST(PurchaseListings, OpenOrdersWithAndWithoutTheirLines)
{
    Listagens f;
    f.pedido(1, 30, 10);
    f.pedido(1, 31, 77); // supplier not registered in company 1
    f.pedido(1, 32, 10, u"F"_s);
    f.pedido(2, 40, 10);
    for (int item : {1, 2})
        f.db.exec(u"INSERT INTO CC_PED_ITEM (COD_EMP, COD_PED, ITEM, DESCRICAO, QTD) VALUES "
                  "(1, 30, ?, ?, 1500)"_s,
                  {item, u"LINHA %1"_s.arg(item)});
    const QString sem = report::dumpPages(ImprimePedidosEmAberto(f.db, 1, false));
    EXPECT_TRUE(sem.contains(u"text Total de Registros: 2"_s)) << sem.toStdString();
    EXPECT_TRUE(sem.contains(u"text FORNECEDOR\n"_s));
    EXPECT_TRUE(sem.contains(u" text 1.234,50"_s));
    EXPECT_FALSE(sem.contains(u"LINHA 1"_s));
    EXPECT_FALSE(sem.contains(u" text 40\n"_s));
    EXPECT_FALSE(sem.contains(u" text 32\n"_s));
    const QString com = report::dumpPages(ImprimePedidosEmAberto(f.db, 1, true));
    // Order 30, its two lines and its rule; order 31 and its rule.
    EXPECT_TRUE(com.contains(u"text Total de Registros: 6"_s)) << com.toStdString();
    EXPECT_TRUE(com.contains(u"1 30.0 24.0 text LINHA 1"_s));
    EXPECT_TRUE(com.contains(u"1 30.0 28.0 text LINHA 2"_s));
    EXPECT_TRUE(com.contains(u"1 10.0 34.5 line 190.0x0.0"_s));
    // The order whose supplier is missing prints an empty name: nothing at 55 mm on its line.
    EXPECT_TRUE(com.contains(u"1 0.0 36.0 text 31"_s)) << com.toStdString();
    EXPECT_FALSE(com.contains(u"1 55.0 36.0 text"_s));
}

TEST(PurchaseListingWindows, OpenFromTheirMenuRowsAndPrint)
{
    Listagens f;
    f.cotacao(1, 1, QDate(2026, 12, 5));
    registerPurchasingWindows();
    for (const auto &[classe, titulo] :
         {std::pair{u"TR_sit_cot"_s, u"Situação das cotações"_s},
          std::pair{u"TR_pedaberto"_s, u"Pedido em aberto"_s}}) {
        std::unique_ptr<QWidget> form(CriaFormPorNome(classe));
        ASSERT_NE(form, nullptr) << classe.toStdString();
        EXPECT_EQ(form->windowTitle(), titulo);
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        form->show();
        tarvo::testing::expectFitsClerkScreens(form.get(), classe);
    }
    TR_sit_cot w(f.db);
    w.edtDe->setText(u"01/12/26"_s);
    EXPECT_FALSE(w.BitBtn1Click(false));
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Informe um período válido!"_s});
    w.edtAte->setText(u"31/12/26"_s);
    const auto d = w.BitBtn1Click(false);
    ASSERT_TRUE(d);
    EXPECT_TRUE(report::dumpPages(*d).contains(u"text Total de Registros: 1"_s));
    TR_pedaberto p(f.db);
    p.ckbItens->setChecked(true);
    EXPECT_TRUE(report::dumpPages(p.BitBtn1Click(false)).contains(u"Total de Registros: 0"_s));
}

// Both listings paint every text of their lines clear of the next one (the date once ran into
// the description and the supplier).
TEST(PurchaseListings, TheDatesArePaintedClearOfTheTextAfterThem)
{
    Listagens f;
    f.cotacao(1, 1, QDate(2026, 12, 5));
    f.pedido(1, 30, 10);
    for (const report::Document &d :
         {ImprimeSituacaoCotacoes(f.db, 1, QDate(2026, 12, 1), QDate(2026, 12, 31)),
          ImprimePedidosEmAberto(f.db, 1, false)}) {
        ASSERT_FALSE(d.pages.empty());
        const std::vector<tarvo::testing::PaintedText> textos =
            tarvo::testing::paintedTexts(d.pages[0]);
        EXPECT_TRUE(tarvo::testing::textsStandClear(textos, {.minGapMm = 1.0}));
        // The dates with a text after them on their line.
        int datas = 0;
        for (const tarvo::testing::PaintedText &data : textos)
            datas += data.text.count(u'/') == 2 &&
                     std::any_of(textos.begin(), textos.end(), [&data](const auto &t) {
                         return std::abs(t.topMm - data.topMm) <= 0.1 && t.startMm > data.startMm;
                     });
        EXPECT_EQ(datas, 1);
    }
}

} // namespace
