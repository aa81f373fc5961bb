#include "sales/ui/frm_sep_aut_ped_vda.h"

#include "barcode/barcode_schema.h"
#include "framework/app/usage_log.h"
#include "framework/core/errors.h"
#include "framework/core/password_hash.h"
#include "framework/core/scale.h"
#include "framework/db/dataset_model.h"
#include "framework/db/schema.h"
#include "framework/report/page_dump.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/layout_check.h"
#include "framework/ui/window_opener.h"
#include "framework/testing/simulated_scale.h"
#include "framework/testing/failing_table.h"
#include "payables/payables_schema.h"
#include "payables/verba_comercial.h"
#include "sales/senhas_liberacao.h"
#include "logistics/impressao_etiquetas.h"
#include "sales/ui/frm_ped_desbloqueio_geral.h"
#include "sales/ui/tests/desbloqueio_geral_roteirizado.h"
#include "sales/ui/tests/pedido_janela_fixture.h"
#include "sales/ui/variantes_pedido.h"

#include <QFile>
#include <QHeaderView>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTimer>

namespace tarvo::sales::testing {

namespace {

// Order 50 in process for customer 7: milk on two lines (10 and 2), coffee (4) and cheese
// weighed at its stock place (1,5 KG). Milk also sells in boxes of 12 under its own code.
class SepAutTest : public PedidoJanelaTest {
protected:
    PasswordHashLimits limites = passwordHashLimits();
    DesbloqueioGeralRoteirizado senhas;

    SepAutTest()
    {
        // The scale register the station looks its scale up in, and the allowance postings of
        // the finalisation.
        barcode::registerBarcodeSchema();
        payables::registerPayablesSchema();
        db::applySchema(db);
        setPasswordHashLimits(minimumPasswordHashLimits());
        app::registerUsageLogRoutines();
        SenhasLiberacao::instancia().esqueceRecusas();
        DefineSenhaLiberacao(db, SenhaLiberacao::LimparSeparacao, u"limpa 2"_s);
        DefineSenhaLiberacao(db, SenhaLiberacao::QtdConferidaSeparacao, u"conf 1"_s);
        db.exec(u"INSERT INTO CE_PARAMETRO (HAB_CUSTOPORFILIAL, HAB_EMPENHO) VALUES ('N', 'N')"_s);
        db.exec(u"INSERT INTO CE_UNIDADES (COD_EMP, COD_UNID, DESCRICAO, EXIGE_VASILHAME) VALUES"
                " (1, 'UN', 'UNIDADE', 'N'), (1, 'KG', 'QUILO', 'N')"_s);
        db.exec(u"INSERT INTO CE_LOCAL (COD_EMP, COD_LOCAL, HAB_CAPTPESO_SEPAUT) VALUES"
                " (1, 4, 'S')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, PROCODBAR, DESCRICAO, UNID, LOCALIZA,"
                " PERC_TOLERANCIA_FC) VALUES"
                " (1, 5, '7891000000011', 'LEITE INTEGRAL 1L', 'UN', NULL, 0),"
                " (1, 6, '7891000000028', 'CAFE TORRADO 500G', 'UN', NULL, 10),"
                " (1, 8, '7891000000035', 'QUEIJO MUSSARELA', 'KG', 4, 0)"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS_COD_BARRAS (COD_EMP, COD_PROD, COD_BARRAS, FATOR, UNID)"
                " VALUES (1, 5, '17891000000018', 12, 'CX')"_s);
        order(50, "D", 100, 0);
        db.exec(u"UPDATE PV_PEDIDO SET SITUACAO = 'P', COD_PAGTO = 10, DT_ENTREGA = ?"
                " WHERE COD_PED = 50"_s,
                {QDateTime(QDate(2026, 12, 21), QTime(0, 0))});
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO, TIPO_VENCIMENTO) VALUES"
                " (1, 10, '30 DIAS', 0)"_s);
        db.exec(u"INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, INTERVALO) VALUES"
                " (1, 10, 1, 30)"_s);
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD,"
                " QTD_SOLIC, VR_UNIT, VR_TOTAL, CANCELADO) VALUES"
                " (1, 50, 1, 5, 'UN', 10, 10, 4.5, 45, 'N'),"
                " (1, 50, 2, 6, 'UN', 4, 4, 17.5, 70, 'N'),"
                " (1, 50, 3, 5, 'UN', 2, 2, 4.5, 9, 'N'),"
                " (1, 50, 4, 8, 'KG', 1.5, 1.5, 30, 45, 'N')"_s);
    }
    ~SepAutTest() override
    {
        installScaleDriver(nullptr);
        SenhasLiberacao::instancia().esqueceRecusas();
        setPasswordHashLimits(limites);
    }

    void parametro(const char *coluna, const QVariant &valor)
    {
        // The column comes from the test's own fixed names.
        db.exec(u"UPDATE VD_PARAMETRO SET "_s + QString::fromLatin1(coluna) + u" = ?"_s, {valor});
    }
    std::unique_ptr<TfrmSepAutPedVda> abre(Tdm_venda &dm, FakeLista &lista)
    {
        openExisting(dm, 50);
        auto w = std::make_unique<TfrmSepAutPedVda>(dm, lista);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->esperaBalanca = [](int) {};
        w->show();
        return w;
    }
    static void le(TfrmSepAutPedVda &w, const QString &codigo)
    {
        w.edtCodBarras->setText(codigo);
        QTest::keyClick(w.edtCodBarras, Qt::Key_Return);
    }
    static double contagem(Tdm_venda &dm, int item)
    {
        db::Dataset &i = dm.tbPed_item;
        for (int r = 0; r < i.viewRowCount(); ++r)
            if (i.valueAt(r, i.FieldByName(u"ITEM"_s)).toInt() == item)
                return i.valueAt(r, i.FieldByName(u"QTDCONF_FAT"_s)).toDouble();
        return -1;
    }
    static void vaiParaItem(Tdm_venda &dm, int item)
    {
        ASSERT_TRUE(dm.tbPed_item.Locate(u"ITEM"_s, item));
    }
    double gravado(const char *coluna, int item)
    {
        return db
            .scalar(u"SELECT "_s + QString::fromLatin1(coluna) +
                        u" FROM PV_PED_ITEM WHERE COD_PED = 50 AND ITEM = ?"_s,
                    {item})
            .toDouble();
    }
    static QColor verde() { return TfrmSepAutPedVda::Verde(); }
    static QColor vermelho() { return TfrmSepAutPedVda::Vermelho(); }
    static QColor azul() { return TfrmSepAutPedVda::Azul(); }
    static QColor amarelo() { return TfrmSepAutPedVda::Amarelo(); }
    int auditorias()
    {
        return db.scalar(u"SELECT COUNT(*) FROM PV_PED_ITEM_AUDITORIA WHERE COD_PED = 50"_s)
            .toInt();
    }
};

const QString leite = u"7891000000011"_s;
const QString leiteCaixa = u"17891000000018"_s;
const QString cafe = u"7891000000028"_s;
const QString queijo = u"7891000000035"_s;

// Each read adds the code's factor to the first line of its product that is not full yet; a
// quantity typed with F11 multiplies the next read; unknown or refused codes book nothing.
TEST_F(SepAutTest, ReadingCodesBooksCounts)
{
    struct Leitura {
        QString codigo;
        QString quantidade; // typed with F11 before the read; empty: none
    };
    struct Caso {
        const char *nome;
        const char *obrigaTamanho; // OBRIGA_CODBARRAS_PROD_SPAUT
        QList<Leitura> leituras;
        QList<double> contagens; // items 1 to 3
        QStringList mensagens;
    };
    QList<Leitura> onzeLeites;
    for (int i = 0; i < 11; ++i)
        onzeLeites.append({leite, {}});
    QList<Leitura> treze = onzeLeites;
    treze.append({leite, {}});
    treze.append({leite, {}});
    const QList<Caso> casos = {
        {"one read", "N", {{leite, {}}}, {1, 0, 0}, {}},
        {"box code counts its factor", "N", {{leiteCaixa, {}}}, {12, 0, 0}, {}},
        {"typed quantity multiplies", "N", {{cafe, u"3"_s}}, {0, 3, 0}, {}},
        {"first line full, then the second", "N", onzeLeites, {10, 0, 1}, {}},
        {"both full: back on the first", "N", treze, {11, 0, 2}, {}},
        {"unknown code",
         "N",
         {{u"999"_s, {}}},
         {0, 0, 0},
         {u"Produto não relacionado no pedido"_s}},
        {"length refused",
         "S",
         {{u"123"_s, {}}},
         {0, 0, 0},
         {u"Código informado não configura um código de barras válido!"_s}},
    };
    parametro("TAM_COD_BARRAS_SEP_AUTO", u"13,14"_s);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        parametro("OBRIGA_CODBARRAS_PROD_SPAUT", QString::fromLatin1(c.obrigaTamanho));
        Tdm_venda dm(db);
        FakeLista lista(db);
        auto w = abre(dm, lista);
        for (const Leitura &l : c.leituras) {
            if (!l.quantidade.isEmpty()) {
                QTest::keyClick(w->edtCodBarras, Qt::Key_F11);
                EXPECT_FALSE(w->edtCodBarras->isEnabled());
                EXPECT_FALSE(w->edtQuantidade->isHidden());
                w->edtQuantidade->setText(l.quantidade);
                QTest::keyClick(w->edtQuantidade, Qt::Key_F11);
                EXPECT_TRUE(w->edtCodBarras->isEnabled());
                EXPECT_EQ(w->edtQuantidade->text(), l.quantidade + u",000"_s);
            }
            le(*w, l.codigo);
        }
        for (int item = 1; item <= 3; ++item)
            EXPECT_DOUBLE_EQ(contagem(dm, item), c.contagens[item - 1]) << "item " << item;
        EXPECT_EQ(boxes.texts(), c.mensagens);
        EXPECT_TRUE(w->edtQuantidade->isHidden());
        EXPECT_TRUE(w->edtCodBarras->text().isEmpty());
        // The kit-composition guard is armed again after each booking.
        EXPECT_EQ(dm.tbPed_item.Tag(), 15);
        // Nothing reaches the database before the save.
        EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM PV_PED_ITEM WHERE QTDCONF_FAT > 0"_s).toInt(),
                  0);
        boxes.clear();
        dm.tbPedido.Cancel();
    }
}

// A weighed product waits for the scale: F12 shows the notice and disables the window until
// the timer reads the simulated scale; Enter books the weight, added or replacing the count.
TEST_F(SepAutTest, TheWeightComesFromTheScale)
{
    struct Caso {
        const char *acumula;
        double depoisDaSegunda;
    };
    const Caso casos[] = {{"S", 1.734}, {"N", 0.5}};
    parametro("TIPO_BALSEPARAUTOMT", u"0"_s);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.acumula);
        parametro("LEITURA_PESO_ACUM", QString::fromLatin1(c.acumula));
        auto balanca = std::make_unique<tarvo::testing::SimulatedScale>();
        tarvo::testing::SimulatedScale *escala = balanca.get();
        installScaleDriver(std::move(balanca));
        Tdm_venda dm(db);
        FakeLista lista(db);
        auto w = abre(dm, lista);
        for (const int gramas : {1234, 500}) {
            escala->peso = gramas;
            le(*w, queijo);
            ASSERT_TRUE(w->PesagemPendente());
            EXPECT_FALSE(w->edtCodBarras->isEnabled());
            EXPECT_FALSE(w->edtQuantidade->isHidden());
            EXPECT_EQ(dm.tbPed_item.FieldByName(u"ITEM"_s).AsInteger(), 4);
            QTest::keyClick(w->edtQuantidade, Qt::Key_F12);
            EXPECT_FALSE(w->isEnabled());
            EXPECT_FALSE(w->lblAguarde->isHidden());
            EXPECT_EQ(w->lblAguarde->text(), u"Aguarde, capturando informações da balança..."_s);
            ASSERT_TRUE(w->tmrBalanca->isActive());
            w->tmrBalanca->stop();
            w->tmrBalancaTimer();
            EXPECT_TRUE(w->isEnabled());
            EXPECT_TRUE(w->lblAguarde->isHidden());
            EXPECT_EQ(w->edtQuantidade->text(), gramas == 1234 ? u"1,234"_s : u"0,500"_s);
            QTest::keyClick(w->edtQuantidade, Qt::Key_Return);
            EXPECT_FALSE(w->PesagemPendente());
            EXPECT_TRUE(w->edtCodBarras->isEnabled());
            EXPECT_TRUE(w->edtQuantidade->isHidden());
            if (gramas == 1234) {
                EXPECT_DOUBLE_EQ(contagem(dm, 4), 1.234);
            }
        }
        EXPECT_NEAR(contagem(dm, 4), c.depoisDaSegunda, 1e-9);
        EXPECT_EQ(w->dbeQtdConfFat->text(), c.acumula[0] == 'S' ? u"1,734"_s : u"0,500"_s);
        EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
        dm.tbPedido.Cancel();
    }
}

// The register's scale takes precedence over the driver kind; with weight labels on, the
// label of the weighed item goes to a PDF file when the user has no label printer.
TEST_F(SepAutTest, TheRegisteredScaleWeighsAndTheLabelIsPrinted)
{
    parametro("TIPO_BALSEPARAUTOMT", u"1"_s);
    parametro("HAB_ETIQUETAS_PESOITEM", u"S"_s);
    // The branch's weight layout, designed as the screen report's own design.
    db.exec(u"INSERT INTO VD_LAYOUT_ETIQUETAS (COD_EMP, COD_DIV, COD_LAYOUT, NOME_LAYOUT,"
            " TIPO_ETIQUETA, TEMPLATE) VALUES (1, 1, 1, 'PESO', 0, ?)"_s,
            {logistics::TextoDesignEtiqueta(
                 logistics::DesignPadraoEtiqueta(logistics::RelatorioEtiqueta::Etiqueta), 0)
                 .toUtf8()});
    Tdm_venda dm(db);
    FakeLista lista(db);
    auto w = abre(dm, lista);
    auto balanca = std::make_unique<tarvo::testing::SimulatedScale>();
    balanca->peso = 2750;
    w->DefineBalancaCadastrada(std::move(balanca));
    w->pastaEtiquetas = home.path();
    le(*w, queijo);
    w->btnF12->click();
    w->tmrBalanca->stop();
    w->tmrBalancaTimer();
    EXPECT_EQ(w->edtQuantidade->text(), u"2,750"_s);
    QFile pdf(QDir(home.path()).filePath(u"etiqueta-peso-50-4.pdf"_s));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(pdf.read(4) == "%PDF");
    QTest::keyClick(w->edtQuantidade, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(contagem(dm, 4), 2.75);
    // The label names the product and the weight on the layout's design.
    QString pagina;
    logistics::DestinosEtiqueta tela;
    tela.tela = [&pagina](const report::Document &d, const QString &) {
        pagina = report::dumpPages(d);
    };
    logistics::ImprimeEtiquetaPesoItem(db, 1, 50, 0, u"T"_s, 2.75, 4, tela);
    for (const QString &t :
         {u"text Produto :"_s, u"text QUEIJO MUSSARELA"_s, u"text Peso :"_s, u"text 2,750"_s})
        EXPECT_TRUE(pagina.contains(t)) << t.toStdString() << "\n" << pagina.toStdString();
    // Another branch has no weight layout.
    EXPECT_THROW(logistics::ImprimeEtiquetaPesoItem(db, 10, 50, 0, u"T"_s, 1, 4, tela),
                 tarvo::Error);

    // A scale that weighs nothing says why and prints no label.
    auto vazia = std::make_unique<tarvo::testing::SimulatedScale>();
    vazia->erro = u"SEM PESO"_s;
    w->DefineBalancaCadastrada(std::move(vazia));
    pdf.close();
    QFile::remove(pdf.fileName());
    le(*w, queijo);
    w->btnF12->click();
    w->tmrBalanca->stop();
    w->tmrBalancaTimer();
    EXPECT_EQ(w->edtQuantidade->text(), u"0.000"_s);
    EXPECT_FALSE(QFile::exists(pdf.fileName()));
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.texts().first().contains(u"Coloque o produto sobre a balança!"_s))
        << boxes.texts().first().toStdString();
    dm.tbPedido.Cancel();
}

// "Limpar" under release control asks the password; only the right one clears the count and
// leaves an audit row for the save.
TEST_F(SepAutTest, ClearingACountUnderReleaseControl)
{
    struct Caso {
        const char *bloqueio;
        std::optional<QString> senha; // nothing: the dialog is cancelled
        bool limpa;
        QStringList mensagens;
    };
    const Caso casos[] = {
        {"S", u"limpa 2"_s, true, {}},
        {"S", u"errada"_s, false, {u"Senha inválida!"_s}},
        {"S", std::nullopt, false, {}},
        {"N", std::nullopt, true, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.bloqueio) + " " + c.senha.value_or(u"-"_s).toStdString());
        SenhasLiberacao::instancia().esqueceRecusas();
        parametro("BLOQ_BOTAO_LIMPAR_SEPAUT", QString::fromLatin1(c.bloqueio));
        Tdm_venda dm(db);
        FakeLista lista(db);
        auto w = abre(dm, lista);
        le(*w, cafe);
        le(*w, cafe);
        vaiParaItem(dm, 2);
        if (c.bloqueio[0] == 'S') {
            if (c.senha)
                senhas.digita(*c.senha);
            else
                senhas.cancela();
        }
        const qsizetype pedidosAntes = senhas.pedidos().size();
        w->btnLimpar->click();
        EXPECT_DOUBLE_EQ(contagem(dm, 2), c.limpa ? 0 : 2);
        EXPECT_EQ(w->AuditoriaPendente().size(), c.limpa ? 1 : 0);
        EXPECT_EQ(boxes.texts(), c.mensagens);
        if (c.bloqueio[0] == 'S') {
            ASSERT_EQ(senhas.pedidos().size(), pedidosAntes + 1);
            EXPECT_EQ(senhas.pedidos().last().caption, u":: Desbloquear limpeza do item ::"_s);
            EXPECT_EQ(senhas.pedidos().last().motivo,
                      u"Senha para desbloqueio da limpeza do item"_s);
        }
        if (c.limpa) {
            const AuditoriaItemSeparacao &a = w->AuditoriaPendente().first();
            EXPECT_EQ(a.ITEM, 2);
            EXPECT_EQ(a.ACAO, u"Limpar Item"_s);
            EXPECT_DOUBLE_EQ(a.QTDCONF_FAT_ANT, 2);
            EXPECT_DOUBLE_EQ(a.QTDCONF_FAT_ATUAL, 0);
            EXPECT_EQ(dm.tbPed_item.RecNo(), 1);
        }
        boxes.clear();
        dm.tbPedido.Cancel();
    }
}

// Finalising with divergent items asks; No stops with the order unchanged and not complete,
// Yes marks the picking complete and writes the counts into the quantities.
TEST_F(SepAutTest, FinalisingWithDivergences)
{
    for (const bool continua : {false, true}) {
        SCOPED_TRACE(continua);
        Tdm_venda dm(db);
        FakeLista lista(db);
        auto w = abre(dm, lista);
        le(*w, cafe);
        le(*w, cafe);
        le(*w, cafe);
        boxes.answer(continua ? MessageButton::Yes : MessageButton::No);
        w->bbFinaliza->click();
        ASSERT_GE(boxes.count(), 1);
        EXPECT_EQ(boxes.shown().first().text,
                  u"Existem produtos com quantidades divergentes deseja continuar ?"_s);
        if (!continua) {
            EXPECT_EQ(boxes.count(), 1);
            EXPECT_EQ(dm.tbPedido.FieldByName(u"SP_PED_CPLT"_s).AsString(), u"N"_s);
            EXPECT_DOUBLE_EQ(gravado("QTD", 2), 4);
            dm.tbPedido.Cancel();
        } else {
            EXPECT_EQ(
                db.scalar(u"SELECT SP_PED_CPLT FROM PV_PEDIDO WHERE COD_PED = 50"_s).toString(),
                u"S"_s)
                << boxes.texts().join(u" | "_s).toStdString();
            EXPECT_DOUBLE_EQ(gravado("QTD", 2), 3);
            EXPECT_DOUBLE_EQ(gravado("QTDCONF_FAT", 2), 3);
            // Uncounted items keep their quantities.
            EXPECT_DOUBLE_EQ(gravado("QTD", 1), 10);
        }
        boxes.clear();
    }
}

// Finalising counts the volumes from the boxes-and-pallets text; with volume labels on, a
// volume of 0 stops it and sends the picker to the volume.
TEST_F(SepAutTest, FinalisingTakesTheVolumesFromTheBoxesAndPallets)
{
    parametro("CALCAUTVOLUME_CXAPALET", u"S"_s);
    parametro("HAB_ETIQUETAS_VOLUME", u"S"_s);
    struct Caso {
        const char *cxapal;
        const char *volume;
        bool finaliza;
    };
    const Caso casos[] = {{"CX1/ CX2 /PL1", "3", true}, {"PALETE", "1", true}, {"", "0", false}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.cxapal);
        db.exec(u"UPDATE PV_PEDIDO SET CXAPAL = ?, VOLUME = NULL, SITUACAO = 'P' WHERE"
                " COD_PED = 50"_s,
                {QString::fromLatin1(c.cxapal)});
        Tdm_venda dm(db);
        FakeLista lista(db);
        auto w = abre(dm, lista);
        EXPECT_EQ(w->spnVolume->value(), 0);
        // The volume takes digits only.
        QTest::keyClicks(w->spnVolume, u"a"_s);
        EXPECT_EQ(w->spnVolume->value(), 0);
        boxes.answerYes();
        w->bbFinaliza->click();
        EXPECT_EQ(w->spnVolume->value(), QString::fromLatin1(c.volume).toInt());
        if (c.finaliza) {
            EXPECT_EQ(db.scalar(u"SELECT VOLUME FROM PV_PEDIDO WHERE COD_PED = 50"_s).toString(),
                      QString::fromLatin1(c.volume))
                << boxes.texts().join(u" | "_s).toStdString();
        } else {
            EXPECT_EQ(boxes.texts().last(), u"Informe a Quantidade de Volumes"_s);
            EXPECT_EQ(boxes.last().icon, MessageIcon::Error);
            dm.tbPedido.Cancel();
        }
        boxes.clear();
    }
}

// Esc in the bar-code edit ends the product entry and enables "&Volume", which focuses the
// volume; the "F11" button opens and closes the quantity entry like the key.
TEST_F(SepAutTest, EscEnablesTheVolumeAndF11TogglesTheQuantity)
{
    Tdm_venda dm(db);
    FakeLista lista(db);
    auto w = abre(dm, lista);
    EXPECT_FALSE(w->btnVolume->isEnabled());
    QTest::keyClick(w->edtCodBarras, Qt::Key_Escape);
    EXPECT_TRUE(w->btnVolume->isEnabled());
    w->btnVolume->click();
    EXPECT_EQ(w->focusWidget(), w->spnVolume);
    w->btnF11->click();
    EXPECT_FALSE(w->edtQuantidade->isHidden());
    EXPECT_EQ(w->edtQuantidade->text(), u"0,000"_s);
    EXPECT_FALSE(w->edtCodBarras->isEnabled());
    w->edtQuantidade->setText(u"2,5"_s);
    w->btnF11->click();
    EXPECT_EQ(w->edtQuantidade->text(), u"2,500"_s);
    EXPECT_TRUE(w->edtCodBarras->isEnabled());
    le(*w, leiteCaixa);
    EXPECT_DOUBLE_EQ(contagem(dm, 1), 30);
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    dm.tbPedido.Cancel();
}

// With the requested quantity as reference and saving under check, a count outside the
// tolerance needs the release password: cancelled or wrong stops the save, right saves it.
TEST_F(SepAutTest, CountsOutsideToleranceNeedTheRelease)
{
    parametro("BLOQ_QTD_CONF_DIF_SOLIC_SEPAUT", u"S"_s);
    parametro("BLOQ_QTD_CONF_DIF_ATUAL_SEPAUT", u"N"_s);
    parametro("SEP_AUT_VALIDA_QTD_SALVAR", u"S"_s);
    const QString motivo = u"Senha para desbloqueio qtd. conferida diferente da qtd. solicitada,"
                           " produto LEITE INTEGRAL 1L"_s;
    struct Caso {
        std::optional<QString> senha;
        QStringList mensagens;
        double qtdGravada;
    };
    const Caso casos[] = {
        {std::nullopt, {}, 10},
        {u"errada"_s, {u"Senha inválida, não é possível salvar o pedido de venda!"_s}, 10},
        {u"conf 1"_s, {}, 9},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.senha.value_or(u"-"_s).toStdString());
        SenhasLiberacao::instancia().esqueceRecusas();
        Tdm_venda dm(db);
        FakeLista lista(db);
        auto w = abre(dm, lista);
        for (int i = 0; i < 9; ++i)
            le(*w, leite);
        // Coffee 4 of 4 within 10 %, and its count stays without a question.
        for (int i = 0; i < 4; ++i)
            le(*w, cafe);
        if (c.senha)
            senhas.digita(*c.senha);
        else
            senhas.cancela();
        w->bbSalvar->click();
        ASSERT_FALSE(senhas.pedidos().isEmpty());
        EXPECT_EQ(senhas.pedidos().last().caption,
                  u":: Desbloquear divergência de quantidade ::"_s);
        EXPECT_EQ(senhas.pedidos().last().motivo, motivo);
        EXPECT_EQ(boxes.texts(), c.mensagens);
        EXPECT_DOUBLE_EQ(gravado("QTD", 1), c.qtdGravada);
        if (c.qtdGravada == 10)
            dm.tbPedido.Cancel();
        boxes.clear();
    }
}

// The audit rows of a picked order are written by its save once: a save stopped before it
// keeps them, the save that passes writes them, a later save of the order writes none again.
TEST_F(SepAutTest, APickedOrderSavedTwiceWritesEachAuditRowOnce)
{
    parametro("BLOQ_QTD_CONF_DIF_SOLIC_SEPAUT", u"S"_s);
    parametro("BLOQ_QTD_CONF_DIF_ATUAL_SEPAUT", u"S"_s);
    parametro("SEP_AUT_VALIDA_QTD_SALVAR", u"S"_s);
    {
        Tdm_venda dm(db);
        FakeLista lista(db);
        auto w = abre(dm, lista);
        le(*w, cafe);
        vaiParaItem(dm, 2);
        w->btnLimpar->click();
        le(*w, cafe);
        le(*w, cafe);
        ASSERT_EQ(w->AuditoriaPendente().size(), 1);
        senhas.cancela();
        w->bbSalvar->click();
        EXPECT_EQ(auditorias(), 0);
        EXPECT_EQ(w->AuditoriaPendente().size(), 1);
        senhas.digita(u"conf 1"_s);
        w->bbSalvar->click();
        EXPECT_EQ(auditorias(), 1) << boxes.texts().join(u" | "_s).toStdString();
        EXPECT_TRUE(w->AuditoriaPendente().isEmpty());
    }
    {
        Tdm_venda dm(db);
        FakeLista lista(db);
        auto w = abre(dm, lista);
        // The count is the quantity now: no release is asked.
        w->bbSalvar->click();
        EXPECT_EQ(auditorias(), 1) << boxes.texts().join(u" | "_s).toStdString();
        EXPECT_DOUBLE_EQ(gravado("QTD", 2), 2);
    }
    QSqlQuery q = db.exec(u"SELECT ITEM, QTDCONF_FAT_ANT, QTDCONF_FAT_ATUAL, ACAO, ROTINA, USUARIO"
                          " FROM PV_PED_ITEM_AUDITORIA"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 2);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 1);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 0);
    EXPECT_EQ(q.value(3).toString(), u"Limpar Item"_s);
    EXPECT_EQ(q.value(4).toString(), u"Pedidos - Separação Automatizada de Pedidos"_s);
    EXPECT_EQ(q.value(5).toString(), u"ANA SOUZA"_s);
}

// A finalisation that rolls back after writing the audit rows hands them back: the next one
// writes them, once.
TEST_F(SepAutTest, AuditRowsOfARolledBackSaveWaitForTheNextOne)
{
    Tdm_venda dm(db);
    FakeLista lista(db);
    auto w = abre(dm, lista);
    le(*w, cafe);
    vaiParaItem(dm, 2);
    w->btnLimpar->click();
    ASSERT_EQ(w->AuditoriaPendente().size(), 1);
    // The allowance posting fails: the order's earlier posting cannot be deleted.
    payables::CadastraVerbaBasica(db, 1);
    db.exec(u"INSERT INTO VD_VBEXTRATO (COD_EMP, SEQ, COD_VEND, COD_EVTO, TIPO, DATA, STATUS,"
            " ORIGEM, VLR_MOVTO, COD_PEDVDA, ITEM) VALUES"
            " (1, 101, 3, 1, 'E', ?, '0', '0', 4, 50, 1)"_s,
            {QDate(2026, 3, 2)});
    {
        tarvo::testing::FalhaAoGravar falha(db, u"VD_VBEXTRATO"_s, u"servidor ocupado"_s,
                                            tarvo::testing::FalhaAoGravar::Exclui);
        boxes.answerYes();
        w->bbFinaliza->click();
    }
    EXPECT_TRUE(boxes.texts().join(u" | "_s).contains(u"servidor ocupado"_s))
        << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(auditorias(), 0);
    EXPECT_EQ(w->AuditoriaPendente().size(), 1);
    boxes.clear();
    boxes.answerYes();
    w->bbFinaliza->click();
    EXPECT_EQ(auditorias(), 1) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(db.scalar(u"SELECT SITUACAO FROM PV_PEDIDO WHERE COD_PED = 50"_s).toString(), u"F"_s);
}

// A failing audit row does not stop the save: its failure is shown once the save has closed
// its transaction (the guard fails a box that comes while it is open).
TEST_F(SepAutTest, AFailedAuditRowIsShownAfterTheSave)
{
    Tdm_venda dm(db);
    FakeLista lista(db);
    auto w = abre(dm, lista);
    le(*w, cafe);
    vaiParaItem(dm, 2);
    w->btnLimpar->click();
    ASSERT_EQ(w->AuditoriaPendente().size(), 1);
    {
        tarvo::testing::FalhaAoGravar falha(db, u"PV_PED_ITEM_AUDITORIA"_s, u"disco cheio"_s,
                                            tarvo::testing::FalhaAoGravar::Insere);
        w->bbSalvar->click();
    }
    const QStringList falhas = boxes.texts().filter(u"Erro ao inserir auditoria do produto "_s);
    ASSERT_EQ(falhas.size(), 1) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(falhas.first().startsWith(
        u"Erro ao inserir auditoria do produto CAFE TORRADO 500G. Msg.Orig.:"_s))
        << falhas.first().toStdString();
    EXPECT_TRUE(falhas.first().contains(u"disco cheio"_s)) << falhas.first().toStdString();
    EXPECT_EQ(auditorias(), 0);
}

// The list's "Separação" opens the picking window for an order in process only with the
// parameter on and the user's picking right; the window is found open under its class and
// keeps the data module's column hook while open.
TEST_F(SepAutTest, TheListOpensThePickingOnlyUnderItsConditions)
{
    struct Caso {
        const char *habilitado;
        bool direito;
        const char *situacao;
        bool abre;
    };
    const Caso casos[] = {
        {"S", true, "P", true},
        {"N", true, "P", false},
        {"S", false, "P", false},
        {"S", true, "A", false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.habilitado) + (c.direito ? " right " : " no right ") +
                     c.situacao);
        parametro("HAB_SEPARAUTOMAT", QString::fromLatin1(c.habilitado));
        db.exec(u"DELETE FROM TUSUARIOS_MENU"_s);
        if (c.direito)
            db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM)"
                    " VALUES (1, 1, 'Vendas', 1, 5)"_s);
        db.exec(u"UPDATE PV_PEDIDO SET SITUACAO = ? WHERE COD_PED = 50"_s,
                {QString::fromLatin1(c.situacao)});
        Tdm_venda dm(db);
        auto *list = new TF_orcamentos(&dm);
        list->show();
        EXPECT_EQ(list->HabSepAutomatizada(), c.direito);
        EXPECT_EQ(list->tbSeparacao->isEnabled(), c.abre);
        list->tbSeparacaoClick();
        auto *janela = qobject_cast<TfrmSepAutPedVda *>(JanelaPedidoAberta(u"TfrmSepAutPedVda"_s));
        EXPECT_EQ(janela != nullptr, c.abre);
        if (janela) {
            EXPECT_EQ(list->Pedido(), janela);
            EXPECT_TRUE(janela->isModal());
            EXPECT_EQ(janela->windowTitle(), u":: Separação Automatizada de Pedidos ::"_s);
            EXPECT_EQ(dm.tbPedido.State(), db::DatasetState::Edit);
            EXPECT_TRUE(static_cast<bool>(dm.SepAutPedVdaColumnResize));
            dm.SepAutPedVdaColumnResize(false);
            EXPECT_EQ(janela->DBGrid1->horizontalHeader()->sectionResizeMode(0),
                      QHeaderView::Fixed);
            EXPECT_EQ(db.scalar(u"SELECT STATUS_PED FROM PV_PEDIDO WHERE COD_PED = 50"_s)
                          .toString()
                          .trimmed(),
                      u"B"_s);
            EXPECT_TRUE(janela->close());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_FALSE(static_cast<bool>(dm.SepAutPedVdaColumnResize));
            EXPECT_EQ(JanelaPedidoAberta(u"TfrmSepAutPedVda"_s), nullptr);
        }
        EXPECT_TRUE(list->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
        boxes.clear();
    }
}

// The Status cell shows each item's progress: green complete, red missing, yellow a weighed
// count; with the server choosing the items to check, hand-counted items are blue throughout.
TEST_F(SepAutTest, TheGridColoursTheItemsByProgress)
{
    struct Caso {
        int paraConferir; // PROD_PARA_CONF
        int item;
        const char *classe;
        double contagem;
        QColor status;
        std::optional<QColor> descricao;
    };
    const Caso casos[] = {
        {0, 1, "", 10, SepAutTest::verde(), std::nullopt},
        {0, 1, "", 4, SepAutTest::vermelho(), std::nullopt},
        {0, 1, "C", 0, SepAutTest::azul(), std::nullopt},
        {0, 4, "", 0, SepAutTest::vermelho(), std::nullopt}, // weighed, not yet
        {0, 4, "", 0.7, SepAutTest::amarelo(), std::nullopt},
        {1, 2, "C", 0, SepAutTest::azul(), SepAutTest::azul()},
        {1, 2, "E", 4, SepAutTest::verde(), std::nullopt},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(::testing::Message() << c.paraConferir << " item " << c.item << " " << c.classe
                                          << " " << c.contagem);
        parametro("PROD_PARA_CONF", c.paraConferir);
        db.exec(u"UPDATE PV_PED_ITEM SET COD_SET_SEP = ?, QTDCONF_FAT = ? WHERE ITEM = ?"_s,
                {QString::fromLatin1(c.classe), c.contagem, c.item});
        // The server routine would classify the items again: the items refuse it here.
        tarvo::testing::FalhaAoGravar semClasses(db, u"PV_PED_ITEM"_s, u"sem classes"_s,
                                                 tarvo::testing::FalhaAoGravar::Altera);
        Tdm_venda dm(db);
        FakeLista lista(db);
        auto w = abre(dm, lista);
        vaiParaItem(dm, c.item);
        const int linha = dm.tbPed_item.RecNo() - 1;
        const auto coluna = [&](const char *campo) {
            return static_cast<db::DatasetModel *>(w->DBGrid1->model())
                ->columnOf(QString::fromLatin1(campo));
        };
        EXPECT_EQ(w->CorCelulaItem(linha, coluna("Status")), c.status);
        EXPECT_EQ(w->CorCelulaItem(linha, coluna("DESCRICAO")), c.descricao);
        bool negrito = false;
        w->CorCelulaItem(linha, coluna("QTDCONF_FAT"), &negrito);
        EXPECT_TRUE(negrito);
        dm.tbPedido.Cancel();
    }
}

// The release dialog itself: a blank password is refused, the typed one comes back trimmed
// and leaves the dialog, Cancel gives nothing.
TEST_F(SepAutTest, TheReleaseDialogHandsBackThePassword)
{
    TfrmPedDesbloqueioGeral d;
    EXPECT_EQ(d.windowTitle(), u":: Desbloquear ::"_s);
    EXPECT_EQ(d.edtSenha->echoMode(), QLineEdit::Password);
    d.DefineMotivo(u"Senha para desbloqueio da limpeza do item"_s);
    EXPECT_EQ(d.lblMotivo->text(), u"Senha para desbloqueio da limpeza do item"_s);
    d.show();
    d.edtSenha->setText(u"   "_s);
    d.btnConfirmar->click();
    EXPECT_EQ(boxes.texts(), QStringList{u"Informe a senha!"_s});
    EXPECT_TRUE(d.isVisible());
    d.edtSenha->setText(u" limpa 2 "_s);
    d.btnConfirmar->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(d.edtSenha->text().isEmpty());
    EXPECT_EQ(d.RetiraSenha(), u"limpa 2"_s);
    EXPECT_TRUE(d.RetiraSenha().isEmpty());
    d.show();
    d.edtSenha->setText(u"x"_s);
    d.btnCancelar->click();
    EXPECT_TRUE(d.RetiraSenha().isEmpty());
}

// How the picker sees the station at 1280x720 with some items counted; the picture is left
// beside the test program.
TEST_F(SepAutTest, Picture)
{
    parametro("HABVISVLRVENDA_SEPAUT", u"S"_s);
    Tdm_venda dm(db);
    FakeLista lista(db);
    auto w = abre(dm, lista);
    w->resize(1280, 720);
    for (int i = 0; i < 10; ++i)
        le(*w, leite);
    le(*w, cafe);
    QCoreApplication::processEvents();
    tarvo::testing::expectFitsClerkScreens(&*w, u"frm_sep_aut_ped_vda"_s);
    // Fitted as the opener fits it, within the room a 1280×720 screen leaves.
    const QSize sala = tarvo::testing::areaJanelas(tarvo::testing::kTela1280);
    tarvo::ui::fitsTheArea(&*w, QRect(QPoint(0, 0), sala));
    QCoreApplication::processEvents();
    const QImage shot = w->grab().toImage();
    EXPECT_EQ(shot.size(), sala);
    tarvo::testing::salvaFoto(shot, u"frm_sep_aut_ped_vda"_s);
    // Every title is a caption, never a column name.
    for (int c = 0; c < w->DBGrid1->model()->columnCount(); ++c) {
        if (w->DBGrid1->isColumnHidden(c))
            continue;
        const QString titulo = w->DBGrid1->model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_FALSE(titulo.contains(u'_')) << titulo.toStdString();
    }
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    dm.tbPedido.Cancel();
}

} // namespace

} // namespace tarvo::sales::testing
