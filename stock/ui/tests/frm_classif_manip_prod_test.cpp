#include "stock/ui/frm_classif_manip_prod.h"

#include "barcode/barcode_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/window_opener.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "sales/sales_schema.h"
#include "stock/classification.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Tables of the fiscal-books and catalogue areas, which stock cannot link.
const QString kParametros = u"CREATE TABLE NF_PARAM_EFDPISCOFINS ("
                            " COD_EMP INTEGER NOT NULL, CONSIDERA_CLASS_MANIP_BLOCO_K VARCHAR(1));"
                            "CREATE TABLE LG_CODEBAR_PARAM ("
                            " COD_EMP INTEGER NOT NULL, COD_DIV INTEGER NOT NULL,"
                            " MANIPULACAO_PROD_ETIQUETA INTEGER, MODELO_ETIQUETA CHAR(2),"
                            " PRIMARY KEY (COD_EMP, COD_DIV));"
                            "CREATE TABLE CE_ESTOQUE_FILIAL_FISCAL (COD_EMP INTEGER NOT NULL,"
                            " COD_FIL INTEGER NOT NULL, COD_PROD INTEGER NOT NULL,"
                            " ESTOQUE NUMERIC(15,3), PRIMARY KEY (COD_EMP, COD_FIL, COD_PROD));"_s;

// Company 1 with branches 1 and 2; user 5 (ANA) holds the window's rights. Products: 10 a box
// ("CX", 200 in branch 1, 3 in branch 2), 11 and 12 units ("UN") and 13 a kilo ("KG"); 10 has
// the factor of "UN" to "CX" among its bar codes. Company 2 has control 7.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, invoicing::registerInvoicingSchema,
                    sales::registerSalesSchema, inventory::registerInventorySchema,
                    barcode::registerBarcodeSchema, registerStockSchema},
                   kParametros};
    ScriptedMessages boxes;
    QList<std::tuple<int, int, int>> correcoes;
    int escolhido = 0;

    explicit Fixture(bool blocoK = false)
    {
        db::Database &db = t.db();
        db.setFixedClock(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 5;
        user.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) VALUES ('Estoques', 2, 6, 'Classificação/Manipulação', 'S', 'S', 1)"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 5, 'Estoques', 2, 6, 'S', 'S', 'S')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ'),"
                " (1, 2, 'FILIAL DOIS'), (2, 1, 'OUTRA')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, VR_COMPRA,"
                " ESTOQUE, EST_FISCAL) VALUES (1, 10, 'CAIXA BISCOITO', 'CX', 24, 203, 0),"
                " (1, 11, 'BISCOITO UN', 'UN', 1, 0, 0), (1, 12, 'BISCOITO AVULSO', 'UN', 1, 0,"
                " 0), (1, 13, 'BISCOITO KG', 'KG', 10, 0, 0)"_s);
        db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, EST_FISCAL)"
                " VALUES (1, 1, 10, 200, 0), (1, 2, 10, 3, 0)"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS_COD_BARRAS (COD_EMP, COD_PROD, COD_BARRAS, FATOR, UNID)"
                " VALUES (1, 10, '10', 0.0833333333, 'UN')"_s);
        db.exec(u"INSERT INTO CE_PARAMETRO (TIPO_CALC_VR_VENDA, HAB_EMPENHO, TIPOMOV_CLASSMANIP)"
                " VALUES (0, 'N', 0)"_s);
        db.exec(u"INSERT INTO NF_PARAM_EFDPISCOFINS (COD_EMP, CONSIDERA_CLASS_MANIP_BLOCO_K)"
                " VALUES (1, ?)"_s,
                {blocoK ? u"S"_s : u"N"_s});
        db.exec(u"INSERT INTO CE_CONTROLE_CLASSIFICACAO (COD_EMP, COD_CONTROLE, COD_DIV,"
                " STATUS_MOV, TIPO_MOV, BLOCO_K) VALUES (2, 7, 1, 'N', 0, 'N')"_s);
    }
    ~Fixture() { db::TRyApplicationContext::SetConnections(nullptr); }
    db::Database &db() { return t.db(); }

    QPointer<TfrmClassifManipProd> janela()
    {
        QPointer<TfrmClassifManipProd> w = new TfrmClassifManipProd(db());
        w->setEscolheProduto([this] { return escolhido; });
        w->setAbreCorrecao([this](int company, int branch, int control) {
            correcoes << std::make_tuple(company, branch, control);
        });
        w->setMostraImpressao([](int, int) {});
        w->setImprimeEtiquetas([](const ControleClassificacao &) {});
        w->FormShow();
        return w;
    }
};

void escolheFilial(TfrmClassifManipProd &w, int branch)
{
    w.dblckcbbFilial->setCurrentIndex(w.dblckcbbFilial->findData(branch));
    w.adodtsClassifManipProdCOD_DIVChange();
}

void adiciona(Fixture &f, TfrmClassifManipProd &w, bool negative, int product)
{
    f.escolhido = product;
    negative ? w.btnAddProdNegativaClick() : w.btnAddProdPositivaClick();
}

// Types a quantity (or factor) into the current row of a grid and leaves the column.
void digita(TfrmClassifManipProd &w, bool negative, int row, const QString &text,
            int column = TfrmClassifManipProd::ColQuantidade)
{
    QTableWidget *grid = negative ? w.wwdbgNegativaEstoque : w.wwdbgPositivaEstoque;
    grid->setCurrentCell(row, column);
    grid->item(row, column)->setText(text);
    negative ? w.wwdbgNegativaEstoqueColExit() : w.wwdbgPositivaEstoqueColExit();
}

void filialDoItem(TfrmClassifManipProd &w, bool negative, int row, int branch)
{
    QTableWidget *grid = negative ? w.wwdbgNegativaEstoque : w.wwdbgPositivaEstoque;
    auto *combo = qobject_cast<QComboBox *>(grid->cellWidget(row, TfrmClassifManipProd::ColFilial));
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(combo->findData(branch));
    Q_EMIT combo->activated(combo->currentIndex());
}

QList<int> controles(TfrmClassifManipProd &w)
{
    QList<int> codes;
    db::Dataset &l = w.lista();
    for (l.First(); !l.Eof(); l.Next())
        codes << l.FieldByName(u"COD_CONTROLE"_s).AsInteger();
    l.First();
    return codes;
}

void insereControle(Fixture &f, int control, const QString &status, const QDate &created,
                    const QString &blocoK = u"N"_s)
{
    f.db().exec(u"INSERT INTO CE_CONTROLE_CLASSIFICACAO (COD_EMP, COD_CONTROLE, COD_DIV,"
                " STATUS_MOV, TIPO_MOV, BLOCO_K, USUARIO_CAD, DATA_CAD) VALUES"
                " (1, ?, 1, ?, 0, ?, 'ANA', ?)"_s,
                {control, status, blocoK, QDateTime(created, QTime(9, 0))});
}

} // namespace

TEST(FrmClassifManipProd, ShowsTheLayoutAndTheCompanysControls)
{
    Fixture f;
    insereControle(f, 3, u"N"_s, QDate(2026, 3, 1));
    QPointer<TfrmClassifManipProd> w = f.janela();
    EXPECT_EQ(w->windowTitle(), u":: Classificação/Manipulação de Produtos :: "_s);
    EXPECT_EQ(ui::instanciaUnica(u"TfrmClassifManipProd"_s), w.data());
    EXPECT_EQ(w->sistema(), u"Estoques"_s);
    EXPECT_EQ(w->menu(), 2);
    EXPECT_EQ(w->item(), 6);
    EXPECT_EQ(controles(*w), QList<int>({3})); // company 2's control is not listed
    EXPECT_EQ(w->rdbOpc1->text(), u"Data"_s);
    EXPECT_EQ(w->rdbOpc2->text(), u"Controle"_s);
    EXPECT_EQ(w->rdbOpc3->text(), u"Status"_s);
    EXPECT_EQ(w->wwrdgStatus->currentText(), u"Não Processado"_s);
    EXPECT_EQ(w->dtpInicio->date(), QDate::currentDate());
    EXPECT_EQ(w->lblSaldo->text(), u"0,000"_s);
    EXPECT_EQ(w->wwdbgPositivaEstoque->horizontalHeaderItem(TfrmClassifManipProd::ColFator)->text(),
              u"Fator Conv."_s);
    // Free mode: no help button, no K270 button, no label controls.
    EXPECT_EQ(w->blocoK(), u"N"_s);
    EXPECT_TRUE(w->btnAjudaClassificacao->isHidden());
    EXPECT_TRUE(w->cxbtnK270->isHidden());
    EXPECT_TRUE(w->edtProCodBar->isHidden());
    EXPECT_TRUE(w->btnImprimir->isHidden());
    EXPECT_FALSE(w->btnAddProdNegativa->isEnabled());
    delete w;
    EXPECT_EQ(ui::instanciaUnica(u"TfrmClassifManipProd"_s), nullptr);
}

TEST(FrmClassifManipProd, SearchOptionsShowTheirControlsAndFilter)
{
    Fixture f;
    const QDate today = QDate::currentDate();
    insereControle(f, 3, u"N"_s, today.addDays(-10));
    insereControle(f, 13, u"P"_s, today);
    insereControle(f, 21, u"N"_s, today);
    QPointer<TfrmClassifManipProd> w = f.janela();
    EXPECT_EQ(controles(*w), QList<int>({3, 13, 21}));

    // "Data": today's creations only.
    w->rdbOpc1->setChecked(true);
    w->rdbOpc1Click();
    EXPECT_FALSE(w->dtpInicio->isHidden());
    EXPECT_TRUE(w->edtTxtPesquisa->isHidden());
    EXPECT_FALSE(w->ckbPorSemelhanca->isEnabled());
    EXPECT_EQ(controles(*w), QList<int>({13, 21}));

    // "Controle": likeness first, then equality.
    w->rdbOpc2->setChecked(true);
    w->rdbOpc2Click();
    EXPECT_FALSE(w->edtTxtPesquisa->isHidden());
    EXPECT_TRUE(w->dtpInicio->isHidden());
    EXPECT_EQ(w->edtTxtPesquisa->width(), 437);
    EXPECT_TRUE(w->ckbPorSemelhanca->isEnabled());
    w->edtTxtPesquisa->setText(u"3"_s);
    w->edtTxtPesquisaKeyUp(Qt::Key_3);
    EXPECT_EQ(controles(*w), QList<int>({3, 13}));
    w->ckbPorSemelhanca->setChecked(false);
    w->edtTxtPesquisaKeyUp(Qt::Key_3);
    EXPECT_EQ(controles(*w), QList<int>({3}));
    EXPECT_FALSE(TfrmClassifManipProd::edtTxtPesquisaKeyPress(u'a'));
    EXPECT_TRUE(TfrmClassifManipProd::edtTxtPesquisaKeyPress(u'7'));

    // "Status": "Não Processado" preselected, then "Processado", ordered by status.
    w->rdbOpc3->setChecked(true);
    w->rdbOpc3Click();
    EXPECT_FALSE(w->wwrdgStatus->isHidden());
    EXPECT_EQ(w->wwrdgStatus->width(), 210);
    EXPECT_EQ(controles(*w), QList<int>({3, 21}));
    w->wwrdgStatus->setCurrentIndex(0);
    w->wwrdgStatusChange();
    EXPECT_EQ(controles(*w), QList<int>({13}));

    // "Todos os registros" lists everything and locks the options.
    w->ckbTodosRegistros->setChecked(true);
    w->ckbTodosRegistrosClick();
    EXPECT_FALSE(w->rdbOpc1->isEnabled());
    EXPECT_FALSE(w->wwrdgStatus->isEnabled());
    EXPECT_FALSE(w->sbtPesqPorData->isEnabled());
    EXPECT_EQ(controles(*w), QList<int>({3, 21, 13})); // still in status order
    w->ckbTodosRegistros->setChecked(false);
    w->ckbTodosRegistrosClick();
    EXPECT_TRUE(w->rdbOpc1->isEnabled());
    EXPECT_EQ(controles(*w), QList<int>({13}));
    delete w;
}

TEST(FrmClassifManipProd, BlockKAddChecksAndTheFactor)
{
    Fixture f(true);
    QPointer<TfrmClassifManipProd> w = f.janela();
    EXPECT_FALSE(w->cxbtnK270->isHidden());
    EXPECT_FALSE(w->btnAjudaClassificacao->isHidden());
    w->actNovoExecute();
    ASSERT_TRUE(w->editando());
    EXPECT_EQ(w->atual().blocoK, u"S"_s);

    // The branch first.
    adiciona(f, *w, true, 10);
    EXPECT_EQ(f.boxes.last().text, u"Informe a filial antes de informar os produtos!"_s);
    EXPECT_TRUE(w->atual().negativos.isEmpty());
    escolheFilial(*w, 1);
    // The positive side needs a negative item.
    adiciona(f, *w, false, 11);
    EXPECT_EQ(
        f.boxes.last().text,
        u"Adicionar Produto(s) a Negativar antes de adicionar o(s) Produto(s) a Positivar!"_s);

    f.boxes.clear();
    adiciona(f, *w, true, 10);
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    ASSERT_EQ(w->atual().negativos.size(), 1);
    EXPECT_EQ(w->atual().negativos[0].codDiv, 1); // the control's branch
    EXPECT_EQ(w->atual().negativos[0].unid, u"CX"_s);
    EXPECT_FALSE(w->dblckcbbFilial->isEnabled());
    EXPECT_EQ(w->wwdbgNegativaEstoque->item(0, TfrmClassifManipProd::ColFilial)->text(),
              u"001-MATRIZ"_s);
    EXPECT_EQ(w->wwdbgNegativaEstoque->item(0, TfrmClassifManipProd::ColEstoque)->text(),
              u"200,000"_s);

    // A second negative product is refused.
    adiciona(f, *w, true, 12);
    EXPECT_EQ(f.boxes.last().text,
              u"Só é possível negativar um produto por vez para que a Classificação/Manipulação"
              " seja considerada no Bloco K - SPED Fiscal"_s);
    EXPECT_EQ(w->atual().negativos.size(), 1);
    // The same product on both sides is refused.
    adiciona(f, *w, false, 10);
    EXPECT_EQ(f.boxes.last().text,
              u"Os produtos a negativar e a positivar não podem ser iguais para que a"
              " Classificação/Manipulação seja considerada no Bloco K - SPED Fiscal"_s);
    // Another unit without a factor is refused; with one, the factor is taken.
    adiciona(f, *w, false, 13);
    EXPECT_EQ(f.boxes.last().text,
              u"A unidade do produto a negativar não pode ser convertida para a unidade do"
              " produto selecionado para ser positivado!"_s);
    EXPECT_TRUE(w->atual().positivos.isEmpty());
    f.boxes.clear();
    adiciona(f, *w, false, 11);
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    ASSERT_EQ(w->atual().positivos.size(), 1);
    ASSERT_TRUE(w->atual().positivos[0].fator.has_value());
    EXPECT_NEAR(*w->atual().positivos[0].fator, 0.0833333333, 1e-12);
    EXPECT_EQ(w->atual().positivos[0].codDiv, 1);

    // 2 boxes against 24 units: a hair below 2, the balance rounds to 0.
    digita(*w, true, 0, u"2"_s);
    digita(*w, false, 0, u"24"_s);
    EXPECT_EQ(w->lblSaldo->text(), u"0,000"_s);

    // Nothing chosen in the lookup adds nothing.
    f.escolhido = 0;
    w->btnAddProdPositivaClick();
    EXPECT_EQ(w->atual().positivos.size(), 1);

    // The help button's text.
    w->btnAjudaClassificacaoClick();
    EXPECT_TRUE(f.boxes.last().text.startsWith(
        u"Os produtos a negativar e a positivar devem possuir a mesma unidade de venda."_s));
    w->actCancelarExecute();
    EXPECT_FALSE(w->editando());
    delete w;
}

TEST(FrmClassifManipProd, BalanceTextAndColour)
{
    Fixture f;
    QPointer<TfrmClassifManipProd> w = f.janela();
    const QColor plain = w->palette().color(QPalette::WindowText);
    w->actNovoExecute();
    escolheFilial(*w, 1);
    adiciona(f, *w, true, 10);
    filialDoItem(*w, true, 0, 1);
    adiciona(f, *w, false, 11);
    filialDoItem(*w, false, 0, 1);
    ASSERT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    struct Case {
        const char16_t *negative;
        const char16_t *positive;
        const char16_t *text;
        QColor colour;
    };
    const QList<Case> cases{
        {u"1,001", u"1", u"0,001", QColor(0, 128, 0)},
        {u"1", u"1,001", u"-0,001", QColor(Qt::red)},
        {u"5", u"5", u"0,000", plain},
        {u"150", u"10", u"140,000", QColor(0, 128, 0)}, // no thousands separator
    };
    for (const Case &c : cases) {
        digita(*w, true, 0, QString::fromUtf16(c.negative));
        digita(*w, false, 0, QString::fromUtf16(c.positive));
        EXPECT_EQ(w->lblSaldo->text(), QString::fromUtf16(c.text));
        EXPECT_EQ(w->lblSaldo->palette().color(QPalette::WindowText), c.colour)
            << QString::fromUtf16(c.text).toStdString();
    }
    // Cancel: "0,000" in the window text colour.
    digita(*w, true, 0, u"3"_s);
    w->actCancelarExecute();
    EXPECT_EQ(w->lblSaldo->text(), u"0,000"_s);
    EXPECT_EQ(w->lblSaldo->palette().color(QPalette::WindowText), plain);
    delete w;
}

TEST(FrmClassifManipProd, LeavingTheQuantityAboveTheStock)
{
    Fixture f;
    QPointer<TfrmClassifManipProd> w = f.janela();
    w->actNovoExecute();
    adiciona(f, *w, true, 10);
    filialDoItem(*w, true, 0, 2); // 3 in stock there
    digita(*w, true, 0, u"5"_s);
    EXPECT_EQ(f.boxes.last().text,
              u"Quantidade a ser movimentada não pode ser maior que o saldo em estoque!"_s);
    EXPECT_EQ(f.boxes.last().icon, MessageIcon::Error);
    ASSERT_EQ(w->atual().negativos.size(), 1);
    EXPECT_EQ(w->atual().negativos[0].qtd, 0);
    EXPECT_EQ(w->wwdbgNegativaEstoque->item(0, TfrmClassifManipProd::ColQuantidade)->text(),
              u"0,000"_s);
    digita(*w, true, 0, u"3"_s);
    EXPECT_EQ(w->atual().negativos[0].qtd, 3);
    EXPECT_EQ(w->lblSaldo->text(), u"3,000"_s);

    // A product without stock in the branch is removed.
    f.boxes.clear();
    adiciona(f, *w, true, 12);
    filialDoItem(*w, true, 1, 1);
    EXPECT_EQ(f.boxes.last().text,
              u"Produto não possui saldo de estoque na filial indicada, impossível continuar!"_s);
    EXPECT_EQ(w->atual().negativos.size(), 1);
    // Only digits and the comma in the quantity column.
    w->wwdbgNegativaEstoque->setCurrentCell(0, TfrmClassifManipProd::ColQuantidade);
    EXPECT_TRUE(w->wwdbgNegativaEstoqueKeyPress(u','));
    EXPECT_TRUE(w->wwdbgNegativaEstoqueKeyPress(u'9'));
    EXPECT_FALSE(w->wwdbgNegativaEstoqueKeyPress(u'x'));
    EXPECT_FALSE(w->wwdbgNegativaEstoqueKeyPress(u'-'));
    delete w;
}

TEST(FrmClassifManipProd, FreeModeRefusesTheSameProductTwiceInOneBranch)
{
    Fixture f;
    QPointer<TfrmClassifManipProd> w = f.janela();
    w->actNovoExecute();
    adiciona(f, *w, true, 10);
    filialDoItem(*w, true, 0, 1);
    adiciona(f, *w, true, 10);
    filialDoItem(*w, true, 1, 2); // another branch: accepted
    EXPECT_EQ(w->atual().negativos.size(), 2);
    adiciona(f, *w, false, 10);
    filialDoItem(*w, false, 0, 1);
    EXPECT_TRUE(f.boxes.last().text.startsWith(u"Produto 10 em duplicidade!"_s))
        << f.boxes.last().text.toStdString();
    EXPECT_TRUE(w->atual().positivos.isEmpty());
    delete w;
}

namespace {

// Records whether the control was already committed as processed when the success box showed.
class CommitWatch : public MessagePresenter {
public:
    CommitWatch(ScriptedMessages &boxes, Fixture &f) : boxes_(boxes), f_(f)
    {
        installMessagePresenter(this);
    }
    ~CommitWatch() override { installMessagePresenter(&boxes_); }
    MessageButton present(const MessageRequest &request) override
    {
        if (request.text == u"Produtos atualizados com sucesso!"_s) {
            auto other = f_.t.openAnother(u"watch"_s);
            statusAtSuccess = other
                                  ->scalar(u"SELECT STATUS_MOV FROM CE_CONTROLE_CLASSIFICACAO"
                                           " WHERE COD_EMP = 1 AND COD_CONTROLE = 8"_s)
                                  .toString();
            movesAtSuccess = other->scalar(u"SELECT COUNT(*) FROM CE_MOVIMENTO_ESTOQUE"_s).toInt();
        }
        return boxes_.present(request);
    }
    QString statusAtSuccess;
    int movesAtSuccess = -1;

private:
    ScriptedMessages &boxes_;
    Fixture &f_;
};

} // namespace

TEST(FrmClassifManipProd, SavesThenProcessesOnceAndRefusesChangesAfterwards)
{
    Fixture f;
    QPointer<TfrmClassifManipProd> w = f.janela();
    w->ckbTodosRegistros->setChecked(true);
    w->ckbTodosRegistrosClick();
    w->actNovoExecute();
    adiciona(f, *w, true, 10);
    filialDoItem(*w, true, 0, 1);
    digita(*w, true, 0, u"2"_s);
    adiciona(f, *w, false, 11);
    filialDoItem(*w, false, 0, 1);
    digita(*w, false, 0, u"1,5"_s);
    adiciona(f, *w, false, 12);
    filialDoItem(*w, false, 1, 1);
    digita(*w, false, 1, u"0,5"_s);
    ASSERT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(w->lblSaldo->text(), u"0,000"_s);

    // Printing is refused while editing.
    w->actImprimirExecute();
    EXPECT_EQ(f.boxes.last().text, u"É necessário salvar o registro antes de imprimir!"_s);
    f.boxes.clear();

    w->actSalvarExecute();
    EXPECT_FALSE(w->editando());
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    // The number follows the largest of the whole table (company 2's 7).
    EXPECT_EQ(controles(*w), QList<int>({8}));
    EXPECT_EQ(f.db()
                  .scalar(u"SELECT STATUS_MOV FROM CE_CONTROLE_CLASSIFICACAO WHERE COD_EMP = 1"
                          " AND COD_CONTROLE = 8"_s)
                  .toString(),
              u"N"_s);
    EXPECT_EQ(f.db()
                  .scalar(u"SELECT COUNT(*) FROM CE_CONTROLE_CLASS_POSITIVA WHERE COD_EMP = 1"
                          " AND COD_CONTROLE = 8"_s)
                  .toInt(),
              2);
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM CE_MOVIMENTO_ESTOQUE"_s).toInt(), 0);

    // Alter, then process: one exit and two entries, status 'P', success after the commit.
    w->actAlterarExecute();
    ASSERT_TRUE(w->editando());
    EXPECT_EQ(w->atual().negativos.size(), 1);
    EXPECT_EQ(w->atual().positivos.size(), 2);
    {
        CommitWatch watch(f.boxes, f);
        f.boxes.answerYes();
        w->btnProcessarClick();
        EXPECT_EQ(f.boxes.texts(),
                  QStringList({u"ANA, deseja mesmo realizar o processamento? Depois de efetuado,"
                               " o cadastro será salvo e NÃO será possível retornar ao estado"
                               " atual."_s,
                               u"Produtos atualizados com sucesso!"_s}));
        EXPECT_EQ(watch.statusAtSuccess, u"P"_s);
        EXPECT_EQ(watch.movesAtSuccess, 3);
    }
    EXPECT_FALSE(w->editando());
    EXPECT_EQ(f.db()
                  .scalar(u"SELECT COUNT(*) FROM CE_MOVIMENTO_ESTOQUE WHERE TIPO_MOVTO = 'S'"_s)
                  .toInt(),
              1);
    EXPECT_EQ(f.db()
                  .scalar(u"SELECT COUNT(*) FROM CE_MOVIMENTO_ESTOQUE WHERE TIPO_MOVTO = 'E'"_s)
                  .toInt(),
              2);
    EXPECT_EQ(w->atual().statusMov, u"P"_s);
    EXPECT_EQ(w->edtStatus->text(), u"Processado"_s);

    // A processed control can be neither altered nor deleted.
    f.boxes.clear();
    w->actAlterarExecute();
    EXPECT_EQ(f.boxes.last().text, u"Não é possível alterar um movimento já processado!"_s);
    EXPECT_EQ(f.boxes.last().icon, MessageIcon::Information);
    EXPECT_FALSE(w->editando());
    w->actExcluirExecute();
    EXPECT_EQ(f.boxes.last().text, u"Não é possível excluir um movimento já processado!"_s);
    EXPECT_EQ(f.db()
                  .scalar(u"SELECT COUNT(*) FROM CE_CONTROLE_CLASSIFICACAO WHERE COD_EMP = 1"_s)
                  .toInt(),
              1);
    delete w;
}

TEST(FrmClassifManipProd, ProcessingAnsweredNoOrRefusedChangesNothing)
{
    Fixture f;
    QPointer<TfrmClassifManipProd> w = f.janela();
    w->actNovoExecute();
    adiciona(f, *w, true, 10);
    filialDoItem(*w, true, 0, 1);
    digita(*w, true, 0, u"2"_s);
    f.boxes.answerNo();
    w->btnProcessarClick();
    EXPECT_EQ(f.boxes.count(), 1);
    EXPECT_TRUE(w->editando());

    // No positive item.
    f.boxes.answerYes();
    w->btnProcessarClick();
    EXPECT_EQ(f.boxes.last().text, u"Informe pelo menos um produto para positivar o estoque!"_s);
    EXPECT_TRUE(w->statusText().isEmpty());
    EXPECT_TRUE(w->editando());
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM CE_MOVIMENTO_ESTOQUE"_s).toInt(), 0);
    EXPECT_EQ(f.db()
                  .scalar(u"SELECT COUNT(*) FROM CE_CONTROLE_CLASSIFICACAO WHERE COD_EMP = 1"_s)
                  .toInt(),
              0);

    // A positive balance is asked about at the save; No keeps editing.
    f.boxes.answerNo();
    w->actSalvarExecute();
    EXPECT_EQ(f.boxes.last().text, u"Saldo a movimentar está positivo, deseja continuar?"_s);
    EXPECT_TRUE(w->editando());
    delete w;
}

TEST(FrmClassifManipProd, DeletesAControlNotProcessed)
{
    Fixture f;
    insereControle(f, 3, u"N"_s, QDate(2026, 3, 1));
    f.db().exec(u"INSERT INTO CE_CONTROLE_CLASS_NEGATIVA (COD_EMP, COD_CONTROLE, ITEM, COD_PROD,"
                " COD_DIV, QTD, UNID, VR_UNIT) VALUES (1, 3, 1, 10, 1, 2, 'CX', 24)"_s);
    QPointer<TfrmClassifManipProd> w = f.janela();
    f.boxes.answerYes();
    w->actExcluirExecute();
    EXPECT_EQ(f.boxes.last().text, u"Deseja realmente excluir este registro?"_s);
    EXPECT_TRUE(controles(*w).isEmpty());
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM CE_CONTROLE_CLASS_NEGATIVA"_s).toInt(), 0);
    delete w;
}

TEST(FrmClassifManipProd, K270ButtonFollowsTheProcessedControl)
{
    Fixture f(true);
    insereControle(f, 3, u"N"_s, QDate(2026, 3, 1), u"S"_s);
    insereControle(f, 4, u"P"_s, QDate(2026, 3, 2), u"S"_s);
    QPointer<TfrmClassifManipProd> w = f.janela();
    w->rdbOpc2->setChecked(true);
    w->rdbOpc2Click();
    ASSERT_EQ(controles(*w), QList<int>({3, 4}));

    w->pgcPrincipal->setCurrentWidget(w->tbsDetalhe); // control 3, not processed
    EXPECT_FALSE(w->cxbtnK270->isHidden());
    EXPECT_FALSE(w->cxbtnK270->isEnabled());
    w->pgcPrincipal->setCurrentWidget(w->tbsPesquisa);
    w->lista().Next();
    w->pgcPrincipal->setCurrentWidget(w->tbsDetalhe); // control 4, processed
    EXPECT_TRUE(w->cxbtnK270->isEnabled());
    w->cxbtnK270Click();
    ASSERT_EQ(f.correcoes.size(), 1);
    EXPECT_EQ(f.correcoes[0], std::make_tuple(1, 1, 4));

    // Never while a control is being created.
    w->pgcPrincipal->setCurrentWidget(w->tbsPesquisa);
    w->actNovoExecute();
    EXPECT_FALSE(w->cxbtnK270->isEnabled());
    w->actCancelarExecute();
    delete w;
}

TEST(FrmClassifManipProd, ReadsALabelThroughTheBox)
{
    Fixture f(true);
    f.db().exec(u"INSERT INTO LG_CODEBAR_PARAM (COD_EMP, COD_DIV, MANIPULACAO_PROD_ETIQUETA,"
                " MODELO_ETIQUETA) VALUES (1, 1, 1, '01')"_s);
    // Company 1, branch 1, batch 000000123, item 001, sequence 0001, product 0000010,
    // quantity 0002000 (2,000), validity 2026-12-31.
    const QString code = u"11000000123001000100000100002000261231"_s;
    ASSERT_EQ(code.size(), 38);
    f.db().exec(u"INSERT INTO LG_CODEBAR_ETIQUETA (COD_EMP, COD_DIV, COD_LOTE, ITEM, SEQ,"
                " COD_PROD, UNID, COD_ETIQUETA, QTD, PESO, SITUACAO, TIPO_ETIQUETA,"
                " MOV_EST_FISCFISIC, DT_VALIDADE) VALUES (1, 1, '000000123', 1, 1, 10, 'CX', ?,"
                " 2, 2, 'A', 'UF', 0, ?)"_s,
                {code, QDateTime(QDate(2026, 12, 31), QTime(0, 0))});
    QPointer<TfrmClassifManipProd> w = f.janela();
    w->show();
    w->actNovoExecute();
    EXPECT_TRUE(w->edtProCodBar->isHidden()); // a new control starts without labels
    escolheFilial(*w, 1);
    EXPECT_TRUE(w->modoEtiqueta());
    EXPECT_FALSE(w->edtProCodBar->isHidden());
    EXPECT_FALSE(w->btnImprimir->isHidden());

    // 37 characters.
    w->edtProCodBar->setText(code.left(37));
    w->edtProCodBarKeyDown(Qt::Key_Return);
    EXPECT_EQ(f.boxes.last().text, u"Código de Barras inválido.\rObrigatório 38 dígitos."_s);
    EXPECT_TRUE(w->edtProCodBar->text().isEmpty());

    f.boxes.clear();
    w->edtProCodBar->setText(code);
    w->edtProCodBarKeyDown(Qt::Key_Return);
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    ASSERT_EQ(w->atual().negativos.size(), 1);
    EXPECT_EQ(w->atual().negativos[0].codProd, 10);
    EXPECT_DOUBLE_EQ(w->atual().negativos[0].qtd, 2);
    ASSERT_EQ(w->atual().etiquetasNegativas.size(), 1);
    EXPECT_EQ(w->atual().etiquetasNegativas[0].codBarras, code);
    EXPECT_FALSE(w->dblckcbbFilial->isEnabled());
    EXPECT_TRUE(w->edtProCodBar->text().isEmpty());
    EXPECT_EQ(w->lblSaldo->text(), u"2,000"_s);
    // The item's labels in the expanded sub-grid.
    w->btnExpandNegBeforeExpand();
    EXPECT_EQ(w->wwdbgEtiquetasNegativas->rowCount(), 1);
    EXPECT_EQ(w->wwdbgEtiquetasNegativas->item(0, 4)->text(), code);

    // The same code again.
    w->edtProCodBar->setText(code);
    w->edtProCodBarKeyDown(Qt::Key_Return);
    EXPECT_EQ(f.boxes.last().text,
              u"Duplicidade de leitura.\rCódigo de barras lido e adicionado anteriormente."_s);
    EXPECT_EQ(w->atual().etiquetasNegativas.size(), 1);

    // Removing the item empties the labels read and frees the branch.
    w->btnRemoveProdNegativaClick();
    EXPECT_TRUE(w->atual().negativos.isEmpty());
    EXPECT_TRUE(w->atual().etiquetasNegativas.isEmpty());
    EXPECT_TRUE(w->dblckcbbFilial->isEnabled());
    w->actCancelarExecute();
    w->close();
    delete w;
}

TEST(FrmClassifManipProd, PrintsTheSavedControlInThePreview)
{
    Fixture f;
    insereControle(f, 3, u"N"_s, QDate(2026, 3, 1));
    f.db().exec(u"INSERT INTO CE_CONTROLE_CLASS_NEGATIVA (COD_EMP, COD_CONTROLE, ITEM, COD_PROD,"
                " COD_DIV, QTD, UNID, VR_UNIT) VALUES (1, 3, 1, 10, 1, 2, 'CX', 24)"_s);
    QStringList titles;
    QString pages;
    report::setPreviewHook([&](const report::Document &document, const QString &title) {
        titles << title;
        pages = report::dumpPages(document);
    });
    QPointer<TfrmClassifManipProd> w = new TfrmClassifManipProd(f.db());
    w->FormShow();
    w->actImprimirExecute();
    report::setPreviewHook({});
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(titles, QStringList({TfrmClassifManipProd::Caption()}));
    EXPECT_TRUE(pages.contains(u"Classificação/Manipulação de Produtos"_s));
    EXPECT_TRUE(pages.contains(u"CAIXA BISCOITO"_s)) << pages.toStdString();
    delete w;
}

TEST(FrmClassifManipProd, ProcessingExchangesTheLabelsReadAndOffersThemForPrinting)
{
    Fixture f(true);
    f.db().exec(u"INSERT INTO LG_CODEBAR_PARAM (COD_EMP, COD_DIV, MANIPULACAO_PROD_ETIQUETA,"
                " MODELO_ETIQUETA) VALUES (1, 1, 1, '01')"_s);
    f.db().exec(u"INSERT INTO LG_CODEBAR_RECEB_ITEM (COD_EMP, COD_DIV, COD_LOTE, ITEM, COD_PROD,"
                " UNID, SITUACAO) VALUES (1, 1, '000000123', 1, 10, 'CX', 'A')"_s);
    const QString code = u"11000000123001000100000100002000261231"_s;
    f.db().exec(u"INSERT INTO LG_CODEBAR_ETIQUETA (COD_EMP, COD_DIV, COD_LOTE, ITEM, SEQ,"
                " COD_PROD, UNID, COD_ETIQUETA, QTD, PESO, SITUACAO, MOV_EST_FISCFISIC,"
                " DT_VALIDADE) VALUES (1, 1, '000000123', 1, 1, 10, 'CX', ?, 2, 2, 'A', 0, ?)"_s,
                {code, QDateTime(QDate(2026, 12, 31), QTime(0, 0))});
    QPointer<TfrmClassifManipProd> w = f.janela();
    QList<ControleClassificacao> impressos;
    w->setImprimeEtiquetas(
        [&impressos](const ControleClassificacao &controle) { impressos << controle; });
    w->actNovoExecute();
    escolheFilial(*w, 1);
    w->edtProCodBar->setText(code);
    w->edtProCodBarKeyDown(Qt::Key_Return);
    adiciona(f, *w, false, 11);
    digita(*w, false, 0, u"24"_s);
    ASSERT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(w->lblSaldo->text(), u"0,000"_s);

    f.boxes.answerYes();
    w->btnProcessarClick();
    EXPECT_EQ(f.boxes.last().text, u"Produtos atualizados com sucesso!"_s)
        << f.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(
        f.db()
            .scalar(u"SELECT SITUACAO FROM LG_CODEBAR_ETIQUETA WHERE COD_ETIQUETA = ?"_s, {code})
            .toString(),
        u"C"_s);
    EXPECT_EQ(f.db()
                  .scalar(u"SELECT COUNT(*) FROM LG_CODEBAR_ETIQUETA WHERE COD_PROD = 11 AND"
                          " SITUACAO = 'A'"_s)
                  .toInt(),
              1);
    ASSERT_EQ(impressos.size(), 1);
    ASSERT_EQ(impressos[0].etiquetasPositivas.size(), 1);
    EXPECT_EQ(impressos[0].etiquetasPositivas[0].codProd, 11);
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM CE_CONTROLE_CLASS_ETIQUETA_POSITIVA"_s).toInt(),
              1);
    EXPECT_FALSE(w->editando());
    delete w;
}
