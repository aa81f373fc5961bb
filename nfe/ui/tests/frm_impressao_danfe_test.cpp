#include "nfe/ui/frm_impressao_danfe.h"

#include "framework/db/dataset.h"
#include "framework/report/page_dump.h"
#include "framework/report/page_painter.h"
#include "framework/report/ry_pdf.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/form_registry.h"
#include "nfe/ui/nfe_windows.h"
#include "nfe/ui/tests/nfe_ui_test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace tarvo::nfe::testing;
using namespace Qt::StringLiterals;

namespace {

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

struct Ambiente : AmbienteNFeUi {
    // A released note in the given NF-e state.
    int nota(int nf, const char *situacao, const char *protocolo, const char *tipoEmissao = "1")
    {
        FixtureInvoice inv;
        inv.nf = nf;
        inv.items = {FixtureItem{}};
        const int lanc = f.addInvoice(inv);
        exec("UPDATE NF_LANC SET NFE_SITUACAO = ?, NFE_PROTOCOLO_NFE = ?, NFE_TIPOEMISSAO = ?,"
             " NFE_CHAVEACESSO = ?, NFE_CODBARRA_CONT = ? WHERE COD_LANC = ?",
             {QString::fromLatin1(situacao), QString::fromLatin1(protocolo),
              QString::fromLatin1(tipoEmissao),
              u"3524051234567800019555001%1100000001"_s.arg(nf, 9, 10, QLatin1Char('0')).left(44),
              u"352405987654321000155100000001234567"_s, lanc});
        return lanc;
    }
    QString coluna(int lanc, const char *c)
    {
        return f.db()
            .scalar(u"SELECT %1 FROM NF_LANC WHERE COD_LANC = ?"_s.arg(QLatin1String(c)), {lanc})
            .toString()
            .trimmed();
    }
    void parametroNFe(const char *coluna, const QVariant &valor)
    {
        f.db().exec(
            u"UPDATE NFE_PARAMETROS SET %1 = ? WHERE NFE_COD_DIV = 1"_s.arg(QLatin1String(coluna)),
            {valor});
    }
    void multiplaTela()
    {
        if (f.db().scalar(u"SELECT 1 FROM NF_PARAMETROS WHERE COD_EMP = 1"_s).isNull())
            exec("INSERT INTO NF_PARAMETROS (COD_EMP, HAB_IMP_MULT_TELA) VALUES (1, 'S')");
        else
            exec("UPDATE NF_PARAMETROS SET HAB_IMP_MULT_TELA = 'S' WHERE COD_EMP = 1");
    }
};

struct Janela {
    QPointer<TfrmImpressaoDANFE> form;
    QStringList tela;       // documents shown on screen, as dumps
    QList<int> copias;      // copies sent to the printer
    QStringList impressora; // documents sent to the printer, as dumps
    explicit Janela(Ambiente &a) : form(new TfrmImpressaoDANFE(a.dm, a.status))
    {
        form->saidas.tela = [this](const report::Document &d, const QString &) {
            tela << report::dumpPages(d);
        };
        form->saidas.impressora = [this](const report::Document &d, const QString &, int n) {
            impressora << report::dumpPages(d);
            copias << n;
        };
        form->resize(1280, 720);
        form->show();
    }
    ~Janela() { delete form.data(); }
    TfrmImpressaoDANFE *operator->() const { return form.data(); }
    QList<int> notasListadas() const
    {
        QList<int> out;
        db::Dataset &d = form->adosp_ConsNotas;
        if (!d.Active())
            return out;
        d.First();
        while (!d.Eof()) {
            out << d.FieldByName(u"NF"_s).AsInteger();
            d.Next();
        }
        d.First();
        return out;
    }
    void vaiPara(int nf) { form->adosp_ConsNotas.Locate(u"NF"_s, nf); }
};

QStringList textosDasPaginas(const QString &pdf)
{
    QProcess p;
    p.start(QStandardPaths::findExecutable(u"pdftotext"_s), {pdf, u"-"_s});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {u"pdftotext falhou"_s};
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f');
    pages.removeLast();
    return pages;
}

} // namespace

TEST(TfrmImpressaoDANFE, OpensFromItsClassWithTheNotesToPrint)
{
    Ambiente a;
    a.nota(31, "5", "135240000000031");
    a.nota(32, "5", "");
    a.multiplaTela();
    a.exec("INSERT INTO PARAM_INTEGRADORES (COD_EMP, COD_DIV, COD_ORIGEM, NOME_PARAM, VALOR_PARAM)"
           " VALUES (1, 0, 2, 'INTEGRADOR_ATIVO', 'S')");
    registerNfeWindows([&a] { return AmbienteNFe{&a.dm, &a.status}; });
    QPointer<QWidget> w = CriaFormPorNome(u"TfrmImpressaoDANFE"_s);
    auto *form = qobject_cast<TfrmImpressaoDANFE *>(w.data());
    ASSERT_NE(form, nullptr);
    form->show();
    EXPECT_TRUE(a.caixas.empty()) << a.caixas.texts().join(u'\n').toStdString();
    EXPECT_EQ(form->windowTitle(), s(":: Impressão DANFE ::"));
    EXPECT_EQ(form->empresaSelecionada(), 1);
    EXPECT_EQ(form->filialSelecionada(), 1);
    EXPECT_TRUE(form->rdbImpressao->isChecked());
    EXPECT_EQ(form->edtTotalNotas->text(), u"2"_s);
    EXPECT_TRUE(form->chkImpMultiplaTela->isEnabled());
    EXPECT_FALSE(form->btnEnviarAPI->isHidden());
    QStringList titulos;
    for (int c = 0; c < form->wwdbgrdDANFE->model()->columnCount(); ++c)
        titulos << form->wwdbgrdDANFE->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos, (QStringList{u"NF"_s, u"Cliente"_s, s("Data Emissão"), u"Valor Total"_s,
                                    u"CFOP"_s, u"Protocolo NFe"_s, s("Tipo Emissão")}));
    EXPECT_EQ(form->btnImprimir->toolTip(), u"Imprimir na Impressora"_s);
    tarvo::testing::expectFitsClerkScreens(form, u"impressao_danfe"_s);
    delete w.data();
}

TEST(TfrmImpressaoDANFE, FilterChecksInTheirOrder)
{
    Ambiente a;
    Janela w(a);
    const struct Caso {
        const char *inicial, *final, *serie;
        const char *mensagem; // nullptr: passes
    } casos[] = {
        {"", "", "", nullptr},
        {"10", "", "1", "Número de NF final deve ser informado!"},
        {"", "10", "1", "Número de NF inicial deve ser informado!"},
        {"0", "10", "1", "Número de NF inicial deve ser diferente de 0!"},
        {"10", "0", "1", "Número de NF final deve ser diferente de 0!"},
        {"10", "12", "", "Informe a série!"},
        {"10", "12", "1", nullptr},
    };
    for (const Caso &c : casos) {
        a.caixas.clear();
        w->edtNFInicial->setText(QString::fromLatin1(c.inicial));
        w->edtNFFinal->setText(QString::fromLatin1(c.final));
        w->edtSerie->setText(QString::fromLatin1(c.serie));
        EXPECT_EQ(w->ValidaFiltros(), c.mensagem == nullptr) << c.inicial << "-" << c.final;
        EXPECT_EQ(a.caixas.texts(), c.mensagem ? QStringList{s(c.mensagem)} : QStringList{});
    }
    // Typing the first number copies it to the last.
    w->edtNFInicial->clear();
    w->edtNFFinal->clear();
    w->edtNFInicial->setFocus();
    QTest::keyClicks(w->edtNFInicial, u"4a2"_s);
    EXPECT_EQ(w->edtNFInicial->text(), u"42"_s);
    EXPECT_EQ(w->edtNFFinal->text(), u"42"_s);
    w->actLimparFiltros->trigger();
    EXPECT_EQ(w->edtNFInicial->text(), QString());
}

TEST(TfrmImpressaoDANFE, ProtocolOfNormalEmissionHasFifteenCharacters)
{
    Ambiente a;
    a.nota(40, "5", "13524000000004");   // 14
    a.nota(41, "5", "1352400000000411"); // 16
    a.nota(42, "4", "", "2");            // contingency, no protocol yet
    Janela w(a);
    ASSERT_EQ(w.notasListadas(), (QList<int>{40, 41, 42}));
    const struct Caso {
        int nf;
        const char *mensagem;
    } casos[] = {
        {40, "Protocolo da NFe está menor que o exigido de acordo com o manual de integração da "
             "NFe, exigido 15 caracteres."},
        {41, "Protocolo da NFe está maior que o exigido de acordo com o manual de integração da "
             "NFe, exigido 15 caracteres."},
    };
    for (const Caso &c : casos) {
        a.caixas.clear();
        w.vaiPara(c.nf);
        w->actImprimirTela->trigger();
        EXPECT_EQ(a.caixas.texts(), QStringList{s(c.mensagem)});
    }
    EXPECT_TRUE(w.tela.isEmpty());

    a.caixas.clear();
    w.vaiPara(42);
    w->actImprimirTela->trigger();
    EXPECT_TRUE(a.caixas.empty()) << a.caixas.texts().join(u'\n').toStdString();
    ASSERT_EQ(w.tela.size(), 1);
    EXPECT_TRUE(w.tela[0].contains(u"DADOS DA NF-e"_s));
    EXPECT_FALSE(w.tela[0].contains(s("PROTOCOLO DE AUTORIZAÇÃO DE USO")));
    EXPECT_TRUE(w.tela[0].contains(u"352405987654321000155100000001234567"_s));
    EXPECT_TRUE(w.tela[0].contains(u"barcode"_s));
}

TEST(TfrmImpressaoDANFE, ImpressaoMarksAndSearchesAgainReimpressaoNever)
{
    Ambiente a;
    const int lanc = a.nota(50, "5", "135240000000050");
    a.nota(51, "5", "135240000000051");
    Janela w(a);
    w.vaiPara(50);
    w->actImprimirTela->trigger();
    EXPECT_EQ(w.tela.size(), 1);
    EXPECT_EQ(a.coluna(lanc, "NFE_DANFE_IMPRESSO"), u"S"_s);
    EXPECT_EQ(a.coluna(lanc, "NFE_SITUACAO"), u"7"_s);
    EXPECT_EQ(w.notasListadas(), QList<int>{51});

    w->rdbReimpressao->click();
    EXPECT_FALSE(w->adosp_ConsNotas.Active()) << "a change of type closes the search";
    w->actPesquisarExecute();
    ASSERT_EQ(w.notasListadas(), QList<int>{50});
    a.exec("UPDATE NF_LANC SET NFE_DANFE_IMPRESSO = 'S', NFE_SITUACAO = '9' WHERE COD_LANC = ?",
           {lanc});
    w->actPesquisarExecute();
    w->actImprimirTela->trigger();
    EXPECT_EQ(w.tela.size(), 2);
    EXPECT_EQ(a.coluna(lanc, "NFE_SITUACAO"), u"9"_s) << "a reprint marks nothing";
}

TEST(TfrmImpressaoDANFE, PrinterRunAsksPerNoteOnlyWhenTheBranchWantsIt)
{
    for (const char *automatica : {"S", "N"}) {
        SCOPED_TRACE(automatica);
        Ambiente a;
        const int l1 = a.nota(60, "5", "135240000000060");
        const int l2 = a.nota(61, "5", "135240000000061");
        a.nota(62, "5", "1352"); // skipped; a short protocol is reported even in this run
        a.parametroNFe("HAB_IMP_AUTOMATICA_DANFE", QString::fromLatin1(automatica));
        a.parametroNFe("QTD_VIAS_DANFE", 2);
        Janela w(a);
        const bool pergunta = QLatin1String(automatica) == QLatin1String("N");
        a.caixas.answerYes(); // every note?
        if (pergunta)
            a.caixas.answerYes().answerNo().answerNo().answerYes(); // 60 ok; 61 not, no reprint,
                                                                    // go on
        w->actImprimir->trigger();
        QStringList esperado{s("Deseja realmente imprimir TODOS os DANFEs?")};
        if (pergunta)
            esperado << s("DANFE para a nota fiscal 60 foi impresso corretamente?")
                     << s("DANFE para a nota fiscal 61 foi impresso corretamente?")
                     << s("Deseja imprimir o DANFE da nota fiscal 61 novamente?")
                     << s("Deseja continuar com o processo de impressão de DANFE para as outras "
                          "notas fiscais?");
        esperado << s("Protocolo da NFe está menor que o exigido de acordo com o manual de "
                      "integração da NFe, exigido 15 caracteres.");
        EXPECT_EQ(a.caixas.texts(), esperado);
        EXPECT_EQ(w.impressora.size(), 2);
        EXPECT_EQ(w.copias, (QList<int>{2, 2}));
        EXPECT_EQ(a.coluna(l1, "NFE_DANFE_IMPRESSO"), u"S"_s);
        EXPECT_EQ(a.coluna(l2, "NFE_DANFE_IMPRESSO"), pergunta ? QString() : u"S"_s);
    }
}

TEST(TfrmImpressaoDANFE, DesignByTheBranchParameterPortraitForUnknownValues)
{
    for (const QVariant &tipo : {QVariant(), QVariant(0), QVariant(2), QVariant(12)}) {
        Ambiente a;
        a.nota(70, "5", "135240000000070");
        a.parametroNFe("TIPO_IMP_DANFE", tipo);
        Janela w(a);
        w->actImprimirTela->trigger();
        ASSERT_EQ(w.tela.size(), 1);
        const bool paisagem = tipo.toInt() == 2;
        EXPECT_EQ(w.tela[0].contains(u"INDICADA AO LADO"_s), paisagem) << tipo.toInt();
        EXPECT_EQ(w.tela[0].contains(u"INDICADA ABAIXO"_s), !paisagem) << tipo.toInt();
    }
}

class MergedRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
            GTEST_SKIP() << "pdftotext is not installed";
        report::TRyPDF::setOpener([this](const QUrl &url) {
            abertos << url.toLocalFile();
            return true;
        });
        a.multiplaTela();
        for (int nf : {80, 81, 82})
            lancs << a.nota(nf, "5", u"1352400000000%1"_s.arg(nf).toLatin1().constData());
    }
    void TearDown() override { report::TRyPDF::setOpener({}); }
    void executa(Janela &w)
    {
        w->chkImpMultiplaTela->setChecked(true);
        a.caixas.answerYes();
        w->actImprimirTela->trigger();
    }
    QStringList marcadas()
    {
        QStringList out;
        for (int l : lancs)
            out << a.coluna(l, "NFE_DANFE_IMPRESSO");
        return out;
    }

    Ambiente a;
    QList<int> lancs;
    QStringList abertos;
    QTemporaryDir destino;
};

TEST_F(MergedRun, ThreeNotesIntoOnePdfMarkedOnlyOnceItIsWritten)
{
    Janela w(a);
    QStringList marcasAntes;
    w->saidas.escolheArquivoUnico = [&](const QString &proposto) {
        EXPECT_TRUE(proposto.startsWith(u"DANFEs_"_s)) << proposto.toStdString();
        marcasAntes = marcadas();
        return destino.filePath(u"todas.pdf"_s);
    };
    executa(w);
    EXPECT_EQ(a.caixas.texts(),
              QStringList{s("Deseja imprimir TODOS os DANFEs em um único arquivo?")});
    EXPECT_EQ(marcasAntes, (QStringList{QString(), QString(), QString()}));
    EXPECT_EQ(marcadas(), (QStringList{u"S"_s, u"S"_s, u"S"_s}));
    ASSERT_EQ(w->ListaArquivosPDF().size(), 3);
    EXPECT_TRUE(w->ListaArquivosPDF()[0].endsWith(u"/DANFE_80_1.PDF"_s));
    const QStringList paginas = textosDasPaginas(destino.filePath(u"todas.pdf"_s));
    ASSERT_EQ(paginas.size(), 3);
    EXPECT_TRUE(paginas[0].contains(u"000.000.080"_s));
    EXPECT_TRUE(paginas[2].contains(u"000.000.082"_s));
    EXPECT_EQ(abertos, QStringList{destino.filePath(u"todas.pdf"_s)});
    EXPECT_FALSE(QDir(w->pastaArquivosPDF()).exists()) << "the parts go once merged";
    EXPECT_TRUE(w.notasListadas().isEmpty());
}

TEST_F(MergedRun, ADamagedPartLeavesNoMergedFileAndNoMark)
{
    Janela w(a);
    w->saidas.escolheArquivoUnico = [&](const QString &) {
        QFile parte(w->ListaArquivosPDF()[1]);
        EXPECT_TRUE(parte.open(QIODevice::WriteOnly | QIODevice::Truncate));
        parte.write("isto não é um PDF");
        return destino.filePath(u"todas.pdf"_s);
    };
    executa(w);
    EXPECT_FALSE(QFile::exists(destino.filePath(u"todas.pdf"_s)));
    EXPECT_EQ(marcadas(), (QStringList{QString(), QString(), QString()}));
    ASSERT_EQ(a.caixas.count(), 2);
    EXPECT_TRUE(a.caixas.texts()[1].startsWith(s("Não foi possível gerar o arquivo único: ")));
    EXPECT_TRUE(a.caixas.texts()[1].contains(QDir::toNativeSeparators(w->pastaArquivosPDF())));
    for (const QString &parte : w->ListaArquivosPDF())
        EXPECT_TRUE(QFile::exists(parte)) << parte.toStdString();
    QDir(w->pastaArquivosPDF()).removeRecursively();
}

TEST_F(MergedRun, ACancelledFileDialogMergesNothingAndNamesTheFolder)
{
    Janela w(a);
    w->saidas.escolheArquivoUnico = [](const QString &) { return QString(); };
    executa(w);
    EXPECT_EQ(marcadas(), (QStringList{QString(), QString(), QString()}));
    ASSERT_EQ(a.caixas.count(), 2);
    EXPECT_EQ(a.caixas.texts()[1],
              s("Arquivo único não gerado. Os DANFEs de cada nota ficaram na pasta ") +
                  QDir::toNativeSeparators(w->pastaArquivosPDF()));
    EXPECT_EQ(QDir(w->pastaArquivosPDF()).entryList(QDir::Files).size(), 3);
    EXPECT_TRUE(abertos.isEmpty());
    QDir(w->pastaArquivosPDF()).removeRecursively();
}

// The merged run stops at a refused protocol: nothing merged, nothing marked.
TEST_F(MergedRun, ARefusedProtocolEndsTheRun)
{
    a.exec("UPDATE NF_LANC SET NFE_PROTOCOLO_NFE = '1' WHERE COD_LANC = ?", {lancs[1]});
    Janela w(a);
    bool perguntou = false;
    w->saidas.escolheArquivoUnico = [&](const QString &) {
        perguntou = true;
        return destino.filePath(u"todas.pdf"_s);
    };
    executa(w);
    EXPECT_FALSE(perguntou);
    EXPECT_EQ(marcadas(), (QStringList{QString(), QString(), QString()}));
    QDir(w->pastaArquivosPDF()).removeRecursively();
}

// The window and its DANFE as a clerk sees them (TARVO_PICTURES).
TEST(TfrmImpressaoDANFE, Pictures)
{
    Ambiente a;
    a.nota(90, "5", "135240000000090");
    Janela w(a);
    tarvo::testing::salvaFoto(w->grab().toImage(), u"impressao_danfe"_s);
    std::optional<DanfeMontado> m = montaDanfe(
        a.dm,
        NotaDanfe{1, 1, w->adosp_ConsNotas.FieldByName(u"COD_LANC"_s).AsInteger(), 90, u"1"_s}, {});
    ASSERT_TRUE(m.has_value());
    const report::Document d = imprimeDanfe(m->tipo, m->linhas, m->preparo, m->fontes);
    QImage img(int(d.setup.widthMm * 5), int(d.setup.heightMm * 5), QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        report::paintPage(p, d.pages[0], 5.0);
    }
    tarvo::testing::salvaFoto(img, u"danfe_nota_fixture"_s);
    EXPECT_TRUE(report::dumpPages(d).contains(u"Distribuidora Teste Ltda"_s));
}
