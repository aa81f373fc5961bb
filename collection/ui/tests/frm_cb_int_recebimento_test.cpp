/*
 * Checks the window that imports a collector's receipts file: opening it from the menu, its access
 * right, the inputs it requires, and the log and rows an import leaves. The fixture seeds one
 * seller, one branch and the menu row, and writes the files to a temporary folder. The right is
 * checked and the lists are filled when the window is shown, so concede() has to come before
 * janela().
 */
#include "collection/ui/frm_cb_int_recebimento.h"

#include "collection/ui/cobrebem_windows.h"
#include "collection/ui/tests/janela_cobranca_fixture.h"
#include "framework/testing/layout_check.h"
#include "framework/ui/file_picker.h"
#include "framework/ui/window_opener.h"
#include "receivables/menus_financeiros.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::collection;
using namespace Qt::StringLiterals;

namespace {

// Seller 3 "JOSE" and branch 1 "MATRIZ" of company 1; user 7 may import when granted.
struct IntFixture : tarvo::collection::testing::JanelaCobrancaFixture {
    QTemporaryDir dir;

    IntFixture()
    {
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME) VALUES (1, 3, 'JOSE')"_s);
        // Adds the branch only if the base fixture hasn't already, which avoids a duplicate key.
        if (count(u"SELECT COUNT(*) FROM TDIVISAO WHERE COD_EMP = 1 AND COD_DIV = 1"_s) == 0)
            db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1,"
                    " 'MATRIZ')"_s);
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) VALUES ('Cobrança', 1, 4, 'Recebimentos - Integração', 'S', 'S',"
                " 1)"_s);
    }
    // Uses the same system, menu and item as the TMENU row above: 'Cobrança', 1, 4. The two must
    // change together.
    void concede()
    {
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'Cobrança', 1, 4, 'S', 'S', 'S')"_s);
    }
    // Writes the content under a fixed name, so a second call in the same test replaces the first
    // file. The temporary folder removes it with the fixture.
    QString arquivo(const QByteArray &conteudo)
    {
        const QString caminho = dir.filePath(u"cobrador.txt"_s);
        QFile f(caminho);
        f.open(QIODevice::WriteOnly);
        f.write(conteudo);
        return caminho;
    }
    // Builds the window directly, without the opener. The caller owns it, so deletion on close is
    // switched off.
    std::unique_ptr<TfrmCBIntRecebimento> janela()
    {
        auto w = std::make_unique<TfrmCBIntRecebimento>();
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
    // Index 0 is the only seller and the only branch. Neither is chosen on opening, so an import
    // without this step is refused.
    static void escolhe(TfrmCBIntRecebimento &w)
    {
        w.cbbVendedor->setCurrentIndex(0);
        w.cbbFilial->setCurrentIndex(0);
    }
    static QStringList log(TfrmCBIntRecebimento &w)
    {
        return w.mmLog->toPlainText().split(u'\n');
    }
};

TEST(FrmCBIntRecebimento, OpensFromTheCollectionMenuRowWithItsListsAndFits)
{
    IntFixture f;
    f.concede();
    registerCobreBemWindows();
    // The class name to open is taken from the menu row, so the test also covers the link between
    // the caption and the window.
    const auto *linha =
        app::LinhaPorCaption(receivables::TabelaMenuCobranca(), u"Recebimentos - Integração"_s);
    ASSERT_NE(linha, nullptr);
    auto *w = qobject_cast<TfrmCBIntRecebimento *>(
        ui::windowOpener().open(linha->classe, ui::ModoAbertura()));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), u" :: Recebimentos ::"_s);
    EXPECT_EQ(w->cbbVendedor->count(), 1);
    // Takes the part before the first '-' and converts it; toInt() ignores surrounding blanks, so
    // the code's padding doesn't matter.
    EXPECT_EQ(w->cbbVendedor->itemText(0).section(u'-', 0, 0).toInt(), 3);
    EXPECT_TRUE(w->cbbVendedor->itemText(0).endsWith(u"JOSE"_s));
    EXPECT_EQ(w->cbbFilial->count(), 1);
    EXPECT_EQ(w->cbbFilial->itemText(0).section(u'-', 0, 0).toInt(), 1);
    EXPECT_TRUE(w->edtArquivo->text().isEmpty());
    // Has to exist before the button is clicked, since it supplies the file and records the
    // request.
    ui::ScriptedFilePicker picker;
    picker.choose(f.arquivo("1,10/1/NF,x,y,100,050324,100\n"));
    w->btnArquivo->click();
    ASSERT_EQ(picker.pedidos().size(), 1);
    EXPECT_EQ(picker.pedidos().first().titulo, u"Selecione o arquivo para integração"_s);
    EXPECT_EQ(w->edtArquivo->text(), f.dir.filePath(u"cobrador.txt"_s));
    tarvo::testing::expectFitsClerkScreens(w, u"TfrmCBIntRecebimento"_s);
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u" | "_s).toStdString();
    w->close();
}

TEST(FrmCBIntRecebimento, WithoutTheRightItIsRefusedOnOpening)
{
    IntFixture f;
    auto w = f.janela();
    ASSERT_EQ(f.boxes.count(), 1);
    EXPECT_EQ(f.boxes.last().icon, MessageIcon::Error);
    // A refused window stays empty: seller 3 exists in the table but isn't loaded.
    EXPECT_EQ(w->cbbVendedor->count(), 0);
}

TEST(FrmCBIntRecebimento, AsksForSellerBranchAndFile)
{
    IntFixture f;
    f.concede();
    auto w = f.janela();
    // Each click has one more input filled in than the last, so the messages come singly, in the
    // order seller, branch, file.
    w->btnSalvar->click();
    w->cbbVendedor->setCurrentIndex(0);
    w->btnSalvar->click();
    w->cbbFilial->setCurrentIndex(0);
    w->edtArquivo->setText(f.dir.filePath(u"nada.txt"_s));
    w->btnSalvar->click();
    EXPECT_EQ(f.boxes.texts(),
              (QStringList{u"Favor selecionar um vendedor"_s, u"Favor selecionar uma filial"_s,
                           u"Arquivo não encontrado!"_s}));
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_ROMANEIO"_s), 0);
}

// A good file logs its steps and ends in green; a bad line logs the error in red, naming the
// line, and leaves nothing.
TEST(FrmCBIntRecebimento, LogsTheImportAndRollsBackABadFile)
{
    const struct {
        const char *conteudo;
        bool ok;
        const char *ultima;
        int rotas;
    } cases[] = {
        {"1,10/1/NF,x,y,100,050324,100\n2,11/1/NF,x,y,100,050324,\"99,90\"\n", true,
         "Integração realizada com sucesso!", 1},
        {"1,10/1/NF,x,y,100,050324,100\n2,11/1/NF,x,y,100,050324,noventa\n", false,
         "Erro na integração: Linha 2: Valor pago inválido: \"noventa\"", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ultima);
        // A new database for each case, so the counts below start from zero.
        IntFixture f;
        f.concede();
        auto w = f.janela();
        IntFixture::escolhe(*w);
        const QString caminho = f.arquivo(c.conteudo);
        w->edtArquivo->setText(caminho);
        w->btnSalvar->click();
        const QStringList log = IntFixture::log(*w);
        ASSERT_GE(log.size(), 4);
        EXPECT_EQ(log.at(0), u"Iniciando integração do arquivo "_s + caminho + u"..."_s);
        EXPECT_EQ(log.at(1), u"Aguarde realizando integração..."_s);
        EXPECT_EQ(log.last(), QString::fromUtf8(c.ultima));
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_ROMANEIO"_s), c.rotas);
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_ROMANEIO_PARCELAS"_s), c.ok ? 2 : 0);
        // The last line's colour.
        QTextCursor fim(w->mmLog->document());
        // At the end of the document, charFormat() describes the last character written, which
        // belongs to the final log line.
        fim.movePosition(QTextCursor::End);
        EXPECT_EQ(fim.charFormat().foreground().color(), c.ok ? QColor(Qt::darkGreen)
                                                              : QColor(Qt::red));
        // The choices stay for another file.
        EXPECT_EQ(w->edtArquivo->text(), caminho);
        EXPECT_EQ(w->cbbVendedor->currentIndex(), 0);
        EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u" | "_s).toStdString();
    }
}

} // namespace
