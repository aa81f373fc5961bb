// The tax-obligations menu, the EFD processing window and the inventory-account window, driven
// offscreen with the scripted message double over the real schema.

#include "framework/app/usage_log.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/window_opener.h"
#include "taxbooks/obligations_menu.h"
#include "taxbooks/tests/efd_processing_fixture.h"
#include "taxbooks/ui/frm_conta_inventario.h"
#include "taxbooks/ui/frm_mnu_obrig_acessorias.h"
#include "taxbooks/ui/frm_processa_efd_piscofins.h"
#include "taxbooks/ui/taxbooks_windows.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>

using namespace tarvo;
using namespace tarvo::taxbooks;
using namespace Qt::StringLiterals;

namespace {

struct EfdWindows : taxbooks::testing::EfdFixture {
    tarvo::testing::ScriptedMessages boxes;
    ui::WindowOpener opener;

    EfdWindows()
    {
        app::registerUsageLogRoutines();
        registerTaxbooksWindows();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 1;
        user.name = u"FISCAL"_s;
        db::TRyApplicationContext::SetUserData(user);
        seedObrigAcessoriasMenu(db);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) SELECT 1, 1, SISTEMA, MENU, ITEM, 'S', 'S', 'S'"
                " FROM TMENU"_s);
        ui::installWindowOpener(&opener);
    }
    ~EfdWindows() override
    {
        for (const QString &name : ClassesMenuObrigAcessorias())
            opener.closeAll(name);
        opener.closeAll(u"TfrmContaInventario"_s);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ui::installWindowOpener(nullptr);
        db::TRyApplicationContext::ResetForTesting();
    }
    static void marca(TfrmProcessaEFDPISCOFINS &w, int filial)
    {
        for (int i = 0; i < w.chklstFilial->count(); ++i)
            if (w.chklstFilial->item(i)->data(Qt::UserRole).toInt() == filial)
                w.chklstFilial->item(i)->setCheckState(Qt::Checked);
    }
    static void periodo(TfrmProcessaEFDPISCOFINS &w)
    {
        w.mskDtIni->setText(u"01/03/26"_s);
        w.mskDtFim->setText(u"31/03/26"_s);
    }
};

// A window standing for a class the other half of the tax books registers.
class Stand : public QWidget {
public:
    explicit Stand(const QString &name) { setObjectName(name); }
};

bool escolhe(ui::ModuleMenuWindow &menu, const QString &caption)
{
    for (QTreeWidgetItemIterator it(menu.menu()); *it; ++it)
        if ((*it)->text(0) == caption) {
            menu.menu()->setCurrentItem(*it);
            menu.menuClick();
            return true;
        }
    return false;
}

TEST_F(EfdWindows, TheInventoryAccountSparesItemTypes789AndProductsWithAnAccount)
{
    db.exec(u"INSERT INTO TS_CONTARESULTADO (COD_EMP, COD_CONTA, COD_REDUZIDO, DESCRICAO, APELIDO,"
            " EFD, COD_CONTA_EFD) VALUES (1, '1', 14, 'Estoques de mercadorias', 'Estoques', 'S',"
            " '1.1.4')"_s);
    const struct {
        int produto;
        const char *tipo;
        const char *conta;
        const char *esperada;
    } casos[] = {{40, "00", nullptr, "1.1.4"}, {41, "07", nullptr, ""}, {42, "8", nullptr, ""},
                 {43, "09", nullptr, ""},      {44, "00", "9.9", "9.9"}, {45, nullptr, "", "1.1.4"}};
    for (const auto &c : casos)
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, TIPO_ITEM, COD_CTCONT_INVENTARIO)"
                " VALUES (1, ?, ?, ?)"_s,
                {c.produto, c.tipo ? QVariant(QString::fromLatin1(c.tipo)) : QVariant(),
                 c.conta ? QVariant(QString::fromLatin1(c.conta)) : QVariant()});
    QPointer<TfrmContaInventario> w = new TfrmContaInventario;
    w->show();
    EXPECT_EQ(w->cbbConta->currentText(), u"Estoques"_s);
    boxes.answerYes();
    w->btnCopiar->click();
    for (const auto &c : casos)
        EXPECT_EQ(db.scalar(u"SELECT COALESCE(COD_CTCONT_INVENTARIO, '') FROM CE_PRODUTOS"
                            " WHERE COD_EMP = 1 AND COD_PROD = ?"_s,
                            {c.produto})
                      .toString(),
                  QString::fromLatin1(c.esperada))
            << c.produto;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

TEST_F(EfdWindows, AnEmptyChartRefusesTheCopyAndNoKeepsTheWindow)
{
    db.exec(u"INSERT INTO TS_CONTARESULTADO (COD_EMP, COD_CONTA, DESCRICAO, EFD, COD_CONTA_EFD)"
            " VALUES (2, '1', 'De outra empresa', 'S', '1.1.4')"_s);
    db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, TIPO_ITEM) VALUES (1, 40, '00')"_s);
    TfrmContaInventario w;
    w.show();
    EXPECT_EQ(w.cbbConta->count(), 0); // another company's chart is not this one's
    w.btnCopiar->click();
    EXPECT_EQ(boxes.texts(), QStringList{u"Selecione a conta contábil"_s});
    EXPECT_TRUE(db.scalar(u"SELECT COD_CTCONT_INVENTARIO FROM CE_PRODUTOS WHERE COD_PROD = 40"_s)
                    .isNull());

    db.exec(u"INSERT INTO TS_CONTARESULTADO (COD_EMP, COD_CONTA, DESCRICAO, EFD, COD_CONTA_EFD)"
            " VALUES (1, '2', 'Estoques', 'S', '1.1.4')"_s); // codes are unique over companies
    w.FormActivate();
    boxes.answerNo();
    w.btnCopiar->click();
    EXPECT_TRUE(db.scalar(u"SELECT COD_CTCONT_INVENTARIO FROM CE_PRODUTOS WHERE COD_PROD = 40"_s)
                    .isNull());
    EXPECT_TRUE(w.isVisible());
    tarvo::testing::expectFitsClerkScreens(&w, w.objectName());
}

} // namespace

TEST_F(EfdWindows, TheObligationsMenuListsItsRoutinesAndOpensThemByClass)
{
    registerFormClass(u"TfrmAjusteRegistrosEFDPISCOFINS"_s,
                      [] { return new Stand(u"TfrmAjusteRegistrosEFDPISCOFINS"_s); });
    auto menu = std::make_unique<TfrmMnuObrigAcessorias>();
    EXPECT_EQ(menu->windowTitle(), u":: Obrig Acessórias ::"_s);
    for (const app::LinhaMenuModulo &row : TabelaMenuObrigAcessorias()) {
        const auto found =
            menu->menu()->findItems(row.caption, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1) << row.caption.toStdString();
        EXPECT_NE(found.first()->parent(), nullptr) << row.caption.toStdString();
    }
    const struct {
        const char16_t *caption;
        const char16_t *classe;
    } casos[] = {{u"Processamento", u"TfrmProcessaEFDPISCOFINS"},
                 {u"Parâmetros da Geração", u"TfrmParamEFDPISCOFINS"},
                 {u"Ajuste de Registros", u"TfrmAjusteRegistrosEFDPISCOFINS"}};
    for (const auto &c : casos) {
        const QString caption = QString::fromUtf16(c.caption);
        ASSERT_TRUE(escolhe(*menu, caption)) << caption.toStdString();
        EXPECT_TRUE(opener.isOpen(QString::fromUtf16(c.classe))) << caption.toStdString();
        EXPECT_EQ(
            db.scalar(u"SELECT COUNT(*) FROM TAUDITORIA_USUARIOS WHERE ROTINA = ?"_s, {caption})
                .toInt(),
            1);
    }
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();

    menu->show();
    tarvo::testing::expectFitsClerkScreens(menu.get(), menu->objectName());
    for (const QString &falta :
         tarvo::testing::problemasNaTela(menu.get(), tarvo::testing::kTela1280))
        ADD_FAILURE() << falta.toStdString();
}

TEST_F(EfdWindows, ProcessingRefusesARunWithoutBranches)
{
    nota(1, 1, 10, taxbooks::testing::dia(3));
    QPointer<TfrmProcessaEFDPISCOFINS> w = new TfrmProcessaEFDPISCOFINS;
    w->show();
    EXPECT_EQ(w->chklstFilial->count(), 5);
    EXPECT_EQ(w->chklstFilial->item(0)->text(), u"1 - Filial 1"_s);
    periodo(*w);
    w->actProcessar->trigger();
    EXPECT_EQ(boxes.texts(), QStringList{u"Filial não selecionada!"_s});
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM NF_C100"_s), 0);
    // Every activation lists the branches afresh, without their checks.
    marca(*w, 3);
    ASSERT_EQ(w->filiaisMarcadas(), QList<int>{3});
    QEvent ativa(QEvent::WindowActivate);
    QCoreApplication::sendEvent(w, &ativa);
    EXPECT_TRUE(w->filiaisMarcadas().isEmpty());
    for (const QString &falta : tarvo::testing::problemasNaTela(w, tarvo::testing::kTela1280))
        ADD_FAILURE() << falta.toStdString();
    delete w.data();
}

// Opened at the size its layout asks for, the processing window shows a branch's whole name,
// however long the company's name.
TEST_F(EfdWindows, ProcessingShowsLongBranchNamesWhole)
{
    db.exec(u"UPDATE TDIVISAO SET RAZAO_SOCIAL = 'DISTRIBUIDORA DE ALIMENTOS E BEBIDAS"
            " DEMONSTRACAO - MATRIZ' WHERE COD_EMP = 1 AND COD_DIV = 1"_s);
    QPointer<TfrmProcessaEFDPISCOFINS> w = new TfrmProcessaEFDPISCOFINS;
    w->show();
    QCoreApplication::processEvents();
    ASSERT_GT(w->chklstFilial->count(), 0);
    w->resize(w->sizeHint().expandedTo(w->minimumSizeHint()));
    QCoreApplication::processEvents();
    EXPECT_GE(w->chklstFilial->viewport()->width(), w->chklstFilial->sizeHintForColumn(0))
        << w->chklstFilial->item(0)->text().toStdString();
    for (const QString &falta : tarvo::testing::problemasNaTela(w, tarvo::testing::kTela1280))
        ADD_FAILURE() << falta.toStdString();
    delete w.data();
}

TEST_F(EfdWindows, ProcessingAsksBeforeCleaningAndReportsTheRun)
{
    nota(1, 1, 10, taxbooks::testing::dia(3));
    db.exec(u"INSERT INTO NF_D100 (COD_EMP, COD_DIV, ID_D100, DT_A_P) VALUES (1, 1, 900, ?)"_s,
            {taxbooks::testing::dia(2)});
    db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, TIPO_ITEM) VALUES (1, 30, '00')"_s);
    QPointer<TfrmProcessaEFDPISCOFINS> w = new TfrmProcessaEFDPISCOFINS;
    w->show();
    marca(*w, 1);
    periodo(*w);
    boxes.answerYes().answerNo();
    w->actProcessar->trigger();
    EXPECT_EQ(boxes.texts(),
              (QStringList{u"Período com notas de saídas já processadas. Deseja reprocessar ?"_s,
                           u"SPED processado com sucesso!"_s,
                           u"Existem produtos sem a indicação de Conta Contábil para o"
                           " Inventário. Deseja realizar uma indicação padrão de conta?"_s}));
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM NF_D100"_s), 0);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM NF_C100"_s), 1);

    // Answering No to the question writes nothing and says nothing more.
    boxes.clear();
    db.exec(u"DELETE FROM CE_PRODUTOS WHERE COD_PROD = 30"_s);
    boxes.answerNo();
    w->actProcessar->trigger();
    EXPECT_EQ(boxes.texts(),
              QStringList{u"Período com notas de saídas já processadas. Deseja reprocessar ?"_s});
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM NF_C100"_s), 1);

    boxes.clear();
    w->btnProcessa1601->click();
    if (!isFormClassRegistered(u"TfrmProcessamento1601"_s)) {
        EXPECT_EQ(boxes.texts(), QStringList{u"Rotina ainda não disponível"_s});
    }
    delete w.data();
}

TEST_F(EfdWindows, CopyingTheInventoryAccountFillsOnlyThisCompanysProducts)
{
    db.exec(u"INSERT INTO TS_CONTARESULTADO (COD_EMP, COD_CONTA, DESCRICAO, EFD, COD_CONTA_EFD)"
            " VALUES (1, '1', 'Estoques', 'S', '1.1.4'), (1, '2', 'Outra', 'N', '9.9')"_s);
    for (const auto &[emp, prod, tipo] :
         {std::tuple{1, 40, "00"}, std::tuple{1, 41, "08"}, std::tuple{2, 40, "00"}})
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, TIPO_ITEM) VALUES (?, ?, ?)"_s,
                {emp, prod, QString::fromLatin1(tipo)});
    QPointer<TfrmContaInventario> w = new TfrmContaInventario;
    w->show();
    ASSERT_EQ(w->cbbConta->count(), 1);
    boxes.answerYes();
    w->btnCopiar->click();
    EXPECT_EQ(boxes.texts(),
              (QStringList{u"Deseja realmente indicar conta de inventário aos produtos não"
                           " vinculados ?"_s,
                           u"Finalizado processo de vínculo de conta contábil de inventário ao"
                           " produtos!"_s}));
    const auto conta = [this](int emp, int prod) {
        return db
            .scalar(u"SELECT COD_CTCONT_INVENTARIO FROM CE_PRODUTOS WHERE COD_EMP = ?"
                    " AND COD_PROD = ?"_s,
                    {emp, prod})
            .toString();
    };
    EXPECT_EQ(conta(1, 40), u"1.1.4"_s);
    EXPECT_EQ(conta(1, 41), QString());
    EXPECT_EQ(conta(2, 40), QString());
    EXPECT_EQ(conta(1, 1), u"1.1.3"_s);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}
