#pragma once

// The clerk's day test's month's end, each step from its menu row: the day's invoices on a
// delivery load with its MDF-e authorised by the loopback authority and its DAMDFE, the load
// conferred and received back; the fiscal books of the month; the EFD processing, then SPED
// Fiscal, EFD Contribuições and SINTEGRA of the month compared byte for byte with their golden
// copies under data/ (TARVO_REGRAVA_DIA=1 writes them again). Included by clerk_day_test.cpp
// alone.

#include "clerk_day_fixture.h"

#include "framework/report/ui/report_preview.h"
#include "invoicing/ui/frm_relatorio_fiscal.h"
#include "shell/demo_tax_files_data.h"
#include "stock/ui/frm_atualiza_fiscal.h"
#include "taxbooks/ui/frm_conv5795_sint.h"
#include "taxbooks/ui/frm_geracao_efd_piscofins.h"
#include "taxbooks/ui/frm_geracao_sped_fiscal.h"
#include "taxbooks/ui/frm_mnu_obrig_acessorias.h"
#include "taxbooks/ui/frm_processa_efd_piscofins.h"

#include <QAction>
#include <QButtonGroup>
#include <QDateEdit>
#include <QListWidget>
#include <QTabWidget>

#include <functional>

namespace tarvo::shell::testing {
namespace {

// A tax file of the month with what differs from one run to the next masked: each NF-e access
// key becomes its order of first appearance ("CHAVE-1" …), and every date of the month, in the
// file's forms (DDMMAAAA in the pipe files, AAAAMMDD in SINTEGRA), becomes the form's letters,
// so that the file is the same whichever day of the month the day runs on.
inline QByteArray mascaraArquivoDoMes(const QByteArray &arquivo, const QDate &diaDoMes)
{
    using namespace Qt::StringLiterals;
    QString texto = QString::fromLatin1(arquivo);
    static const QRegularExpression chave(u"(?<!\\d)\\d{44}(?!\\d)"_s);
    QStringList chaves;
    for (auto it = chave.globalMatch(texto); it.hasNext();) {
        const QString c = it.next().captured(0);
        if (!chaves.contains(c))
            chaves << c;
    }
    for (int i = 0; i < chaves.size(); ++i)
        texto.replace(chaves[i], u"CHAVE-%1"_s.arg(i + 1));
    const QDate inicio(diaDoMes.year(), diaDoMes.month(), 1);
    for (QDate d = inicio; d.month() == inicio.month(); d = d.addDays(1)) {
        texto.replace(d.toString(u"ddMMyyyy"_s), u"DDMMAAAA"_s);
        texto.replace(d.toString(u"yyyyMMdd"_s), u"AAAAMMDD"_s);
    }
    texto.replace(u"|"_s + inicio.toString(u"MMyyyy"_s) + u"|"_s, u"|MMAAAA|"_s);
    return texto.toLatin1();
}

class ClerkMonthFixture : public ClerkDayFixture {
protected:
    // The routine windows closed and the main window the active one again, as after a modal
    // dialog the clerk closed.
    void fechaJanelas()
    {
        window->mdiArea()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        boxes.clear();
        QApplication::setActiveWindow(window.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // From a clean main area: `chegaAoMenu` opens the module's menu window `Menu`, whose row
    // `rotina` opens `Janela`, which is then held to the clerk's screens as `foto`. Null (with
    // the failure recorded) when either does not open.
    template <class Menu, class Janela>
    Janela *abreRotina(const std::function<void()> &chegaAoMenu, const QString &rotina,
                       const QString &foto)
    {
        fechaJanelas();
        chegaAoMenu();
        auto *menu = aberta<Menu>();
        EXPECT_NE(menu, nullptr) << said().toStdString();
        if (!menu)
            return nullptr;
        linhaModulo(menu->menu(), rotina);
        auto *janela = aberta<Janela>();
        EXPECT_NE(janela, nullptr) << said().toStdString();
        if (janela)
            tarvo::testing::expectFitsClerkScreens(janela, foto);
        return janela;
    }

    // A header of the main tree that opens its area's menu window, clicked.
    void cabecalhoPrincipal(const QString &area)
    {
        QTreeWidget *tree = window->menuTree();
        QTreeWidgetItem *header = linha(tree, area);
        ASSERT_NE(header, nullptr) << area.toStdString();
        clica(tree, header);
    }
    // A field clicked, its text typed over and left with Tab.
    static void digita(QLineEdit *edit, const QString &texto)
    {
        QTest::mouseClick(edit, Qt::LeftButton);
        EXPECT_EQ(QApplication::focusWidget(), edit) << edit->objectName().toStdString();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, texto);
        QTest::keyClick(edit, Qt::Key_Tab);
    }
    // The button of the window's toolbars that carries the action, clicked.
    static void aciona(QWidget *janela, QAction *acao)
    {
        for (QToolBar *barra : janela->findChildren<QToolBar *>())
            if (QWidget *botao = barra->widgetForAction(acao); botao && botao->isVisible()) {
                ASSERT_TRUE(botao->isEnabled()) << acao->objectName().toStdString();
                QTest::mouseClick(botao, Qt::LeftButton);
                return;
            }
        for (QToolButton *botao : janela->findChildren<QToolButton *>())
            if (botao->defaultAction() == acao && botao->isVisible()) {
                QTest::mouseClick(botao, Qt::LeftButton);
                return;
            }
        ADD_FAILURE() << "no button for " << acao->objectName().toStdString();
    }
    // A choice of a combo by the start of its text, as the clerk picks it from the list.
    static void escolhe(QComboBox *combo, const QString &inicio)
    {
        const int i = combo->findText(inicio, Qt::MatchStartsWith);
        ASSERT_GE(i, 0) << combo->objectName().toStdString() << ": " << inicio.toStdString();
        combo->setCurrentIndex(i);
        Q_EMIT combo->activated(i);
    }
    // The rows of a check list whose text starts with one of `inicios` ticked, the others not,
    // as the clerk clicks their boxes (an empty start ticks every row).
    static void marcaLista(QListWidget *lista, const QStringList &inicios)
    {
        for (int i = 0; i < lista->count(); ++i) {
            QListWidgetItem *item = lista->item(i);
            const bool quer = std::any_of(inicios.begin(), inicios.end(), [item](const QString &s) {
                return item->text().startsWith(s);
            });
            if ((item->checkState() == Qt::Checked) != quer)
                item->setCheckState(quer ? Qt::Checked : Qt::Unchecked);
        }
    }

    // The errors log a refused generation left in the tax files' folder.
    static QString logDeErros(const QString &nome)
    {
        QFile f(QDir(demoTaxFilesFolder()).filePath(nome));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

    // The day's date and its month.
    QDate hoje() { return db().serverDateTime().date(); }
    QDate inicioDoMes() { return QDate(hoje().year(), hoje().month(), 1); }
    QDate fimDoMes() { return inicioDoMes().addMonths(1).addDays(-1); }

    // The file, masked, against its golden copy under data/ (written again, masked, under
    // TARVO_REGRAVA_DIA=1); the first line that differs names the failure.
    void confereComGolden(const QString &arquivo, const QString &nome)
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo.toStdString();
        const QByteArray obtido = mascaraArquivoDoMes(f.readAll(), hoje());
        const QString caminho = QStringLiteral(TARVO_TEST_DATA "/") + nome;
        if (qEnvironmentVariableIsSet("TARVO_REGRAVA_DIA")) {
            QFile g(caminho);
            ASSERT_TRUE(g.open(QIODevice::WriteOnly | QIODevice::Truncate)) << caminho.toStdString();
            ASSERT_EQ(g.write(obtido), obtido.size());
        }
        QFile g(caminho);
        ASSERT_TRUE(g.open(QIODevice::ReadOnly))
            << caminho.toStdString() << " (TARVO_REGRAVA_DIA=1 writes it)";
        const QByteArray esperado = g.readAll();
        if (obtido == esperado)
            return;
        const QList<QByteArray> a = obtido.split('\n'), b = esperado.split('\n');
        qsizetype n = 0;
        while (n < a.size() && n < b.size() && a[n] == b[n])
            ++n;
        ADD_FAILURE() << nome.toStdString() << " line " << n + 1 << ": "
                      << a.value(n).toStdString() << " | golden: " << b.value(n).toStdString();
    }

    // "Fiscal" → "Notas Fiscais" → "Livros e Fechamentos": the entries book composed with the
    // month's entries, then each book of the month printed to the screen; each lists the
    // documents of its side.
    void livrosFiscais(const QStringList &saidas, const QStringList &entradas)
    {
        auto *compo = abreRotina<TF_nf, stock::TfrmAtualizaFiscal>(
            [&] { linhaPrincipal(u"Fiscal"_s, u"Notas Fiscais"_s); },
            u"Composição Livro de Entradas"_s, u"composicao_livro_entradas"_s);
        ASSERT_NE(compo, nullptr);
        digita(compo->mskDtIni, inicioDoMes().toString(u"ddMMyy"_s));
        digita(compo->mskDtFim, fimDoMes().toString(u"ddMMyy"_s));
        QTest::mouseClick(compo->spbPesquisar, Qt::LeftButton);
        if (compo->notasDisponiveis().RecordCount() > 0)
            QTest::mouseClick(compo->spbTdsBaixo, Qt::LeftButton);
        EXPECT_EQ(compo->notasDisponiveis().RecordCount(), 0) << said().toStdString();
        EXPECT_GE(compo->notasSelecionadas().RecordCount(), entradas.size()) << said().toStdString();
        EXPECT_NE(compo->lblTotalContabil->text(), u"0,00"_s);

        const struct {
            const char16_t *rotina, *foto;
            const QStringList &documentos;
        } livros[] = {
            {u"Livro de Saidas", u"livro_saidas", saidas},
            {u"Livro de Entradas", u"livro_entradas", entradas},
            {u"Livro de Saidas II", u"livro_saidas_ii", saidas},
            {u"Livro de Entradas II", u"livro_entradas_ii", entradas},
        };
        for (const auto &l : livros) {
            const QString rotina = QString::fromUtf16(l.rotina);
            SCOPED_TRACE(rotina.toStdString());
            auto *w = abreRotina<TF_nf, invoicing::TfrmRelatorioFiscal>(
                [&] { linhaPrincipal(u"Fiscal"_s, u"Notas Fiscais"_s); }, rotina,
                QString::fromUtf16(l.foto));
            ASSERT_NE(w, nullptr);
            w->wwdtpIni->setDate(inicioDoMes());
            w->wwdtpFim->setDate(fimDoMes());
            QStringList mostrados;
            report::setPreviewHook([&mostrados](const report::Document &d, const QString &) {
                mostrados << report::dumpPages(d);
            });
            aciona(w, w->actImprimir);
            report::setPreviewHook({});
            EXPECT_TRUE(boxes.empty()) << said().toStdString();
            ASSERT_EQ(mostrados.size(), 1) << said().toStdString();
            for (const QString &doc : l.documentos)
                EXPECT_TRUE(mostrados.first().contains(doc))
                    << doc.toStdString() << " not in\n" << mostrados.first().toStdString();
        }
    }

    // "Fiscal" → "Obrigações Acessórias" → "SPED" → "Processamento": the month's documents of
    // both branches processed for the SPED files.
    void processaSped()
    {
        auto *w = abreRotina<taxbooks::TfrmMnuObrigAcessorias, taxbooks::TfrmProcessaEFDPISCOFINS>(
            [&] { linhaPrincipal(u"Fiscal"_s, u"Obrigações Acessórias"_s); }, u"Processamento"_s,
            u"processamento_sped"_s);
        ASSERT_NE(w, nullptr);
        QCoreApplication::processEvents();
        ASSERT_EQ(w->chklstFilial->count(), 2);
        marcaLista(w->chklstFilial, {QString()});
        digita(w->mskDtIni, inicioDoMes().toString(u"ddMMyy"_s));
        digita(w->mskDtFim, fimDoMes().toString(u"ddMMyy"_s));
        boxes.answerNo(); // no default inventory account for the products
        aciona(w, w->actProcessar);
        EXPECT_TRUE(boxes.texts().contains(u"SPED processado com sucesso!"_s)) << said().toStdString();
        boxes.clear();
    }

    // "… " → "SPED Fiscal": the head office's file of the month, without the inventory.
    void geraSpedFiscal()
    {
        auto *w = abreRotina<taxbooks::TfrmMnuObrigAcessorias, taxbooks::TfrmGeracaoSPEDFISCAL>(
            [&] { linhaPrincipal(u"Fiscal"_s, u"Obrigações Acessórias"_s); }, u"SPED Fiscal"_s,
            u"geracao_sped_fiscal"_s);
        ASSERT_NE(w, nullptr);
        escolhe(w->cbbFilial, u"001"_s);
        EXPECT_EQ(w->cbbContabilista->currentText(), QString::fromUtf16(DemoAccountantName));
        EXPECT_EQ(w->edtPathArqSaida->text(), demoTaxFilesFolder());
        w->wwdtpIni->setDate(inicioDoMes());
        w->wwdtpFim->setDate(fimDoMes());
        if (w->marcado(u"H005"_s))
            for (int i = 0; i < w->chklstRegistros->count(); ++i)
                if (w->chklstRegistros->item(i)->text().startsWith(u"H005"_s))
                    w->chklstRegistros->item(i)->setCheckState(Qt::Unchecked);
        EXPECT_FALSE(w->marcado(u"H005"_s));
        QTest::mouseClick(w->btnGerar, Qt::LeftButton);
        EXPECT_EQ(boxes.texts(), QStringList{u"Arquivo Gerado com Sucesso! Verifique os arquivos"
                                             " de saída em "_s +
                                             demoTaxFilesFolder()})
            << logDeErros(u"ERRO.txt"_s).toStdString();
        boxes.clear();
        confereComGolden(QDir(demoTaxFilesFolder()).filePath(u"SPED.TXT"_s),
                         u"dia_sped_fiscal.txt"_s);
    }

    // "… " → "EFD Contribuições": both branches' file of the month.
    void geraEfdContribuicoes()
    {
        auto *w = abreRotina<taxbooks::TfrmMnuObrigAcessorias, taxbooks::TfrmGeracaoEFDPISCOFINS>(
            [&] { linhaPrincipal(u"Fiscal"_s, u"Obrigações Acessórias"_s); },
            u"EFD Contribuições"_s, u"geracao_efd_contribuicoes"_s);
        ASSERT_NE(w, nullptr);
        QCoreApplication::processEvents();
        ASSERT_EQ(w->chklstFilial->count(), 2);
        marcaLista(w->chklstFilial, {QString()});
        escolhe(w->cbbContabilista, QString::fromUtf16(DemoAccountantName));
        digita(w->mskDtIni, inicioDoMes().toString(u"ddMMyy"_s));
        digita(w->mskDtFim, fimDoMes().toString(u"ddMMyy"_s));
        EXPECT_EQ(w->edtPathArqSaida->text(), demoTaxFilesFolder());
        aciona(w, w->actGerar);
        EXPECT_EQ(boxes.texts(),
                  QStringList{u"Verifique os arquivos de saída em "_s + demoTaxFilesFolder()});
        boxes.clear();
        confereComGolden(QDir(demoTaxFilesFolder()).filePath(u"SPEDContribuicoes.txt"_s),
                         u"dia_efd_contribuicoes.txt"_s);
    }

    // "Fiscal" → "Obrigações Acessórias" → "Sintegra" → "Conv. 57/95 - Sintegra": the head
    // office's file of the month, with its contact.
    void geraSintegra()
    {
        auto *w = abreRotina<taxbooks::TfrmMnuObrigAcessorias, taxbooks::TfrmConv5795Sint>(
            [&] { linhaPrincipal(u"Fiscal"_s, u"Obrigações Acessórias"_s); },
            u"Conv. 57/95 - Sintegra"_s, u"sintegra"_s);
        ASSERT_NE(w, nullptr);
        const QString arquivo = QDir(demoTaxFilesFolder()).filePath(u"SINTEGRA.TXT"_s);
        w->dtpDtIni->setDate(inicioDoMes());
        w->dtpDtFim->setDate(fimDoMes());
        escolhe(w->dblckFilial, u"001"_s);
        digita(w->edtArqSaida, arquivo);
        QTabWidget *paginas = w->pgcPrincipal;
        QTest::mouseClick(paginas->tabBar(), Qt::LeftButton, {}, paginas->tabBar()->tabRect(1).center());
        ASSERT_EQ(paginas->currentIndex(), 1);
        tarvo::testing::expectFitsClerkScreens(w, u"sintegra_registros"_s);
        digita(w->edtContato, u"CONTADORA DEMONSTRACAO"_s);
        aciona(w, w->actGerSin);
        EXPECT_TRUE(boxes.empty()) << said().toStdString();
        EXPECT_TRUE(QFile::exists(arquivo)) << w->retDesc->toPlainText().toStdString();
        confereComGolden(arquivo, u"dia_sintegra.txt"_s);
    }
};

} // namespace
} // namespace tarvo::shell::testing
